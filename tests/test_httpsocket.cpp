// The HTTP/1.0 client against the loopback host: HttpExchange alone for the wire and the edge
// cases, then HTTPSocket on a window for the events and the dropping of old requests.
#include <QApplication>
#include <QFile>
#include <QTcpServer>
#include <QtTest>
#include <functional>
#include <memory>

#include "FixtureHost.h"
#include "Framework.h"
#include "HttpExchange.h"
#include "SocksRelay.h"
#include "TestPaths.h"
#include "TestSupport.h"

Q_DECLARE_METATYPE(SocksRelay::Answers)

namespace {

FixtureHost* gHost = nullptr;
SocksRelay* gSocks = nullptr;

constexpr const char* kListPath = "/files/brindlecot/ventList.txt";
const QByteArray kListUrl = "http://files.brindlecot.example/files/brindlecot/ventList.txt";

QByteArray Direct(const QString& path) {
  return "http://127.0.0.1:" + QByteArray::number(gHost->port()) + path.toUtf8();
}

// The routes an answer is read over: straight from the host, through it as an HTTP proxy, and
// through a SOCKS5 proxy that carries the connection to it. A table of answers adds each of its
// rows once for each route.
template <typename... Values>
void RowOverEachRoute(const char* name, const Values&... values) {
  for (const char* route : {"direct", "proxy", "socks"}) {
    ((QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(route, name))) << QString(route))
     << ... << values);
  }
}

// The URL of `path` on the host over `route`, the proxy setting made to take it there.
QByteArray UrlOver(const QString& route, const QString& path) {
  if (route == "direct") return Direct(path);
  if (route == "socks") {
    SetProxyVariables({"http_proxy=socks5h://127.0.0.1:PORT"},
                      {{"PORT", QByteArray::number(gSocks->port())}});
  }
  return "http://files.brindlecot.example" + path.toUtf8();
}

// The one request of a row reached the host by its route.
void VerifyRouteTaken(const QString& route) {
  const QList<QByteArray> requests = gHost->requests();
  QCOMPARE(requests.size(), 1);
  QVERIFY(requests.first().startsWith(route == "proxy" ? "GET http://files.brindlecot.example/"
                                                       : "GET /"));
  QCOMPARE(gSocks->targets(),
           route == "socks" ? QStringList{"name files.brindlecot.example:80"} : QStringList{});
}

// The peak resident size of this process so far, in bytes.
qint64 PeakResidentBytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
  }
  return 0;
}

// Everything one exchange reported, in order.
struct Outcome {
  QStringList events;
  int status = 0;
  HttpExchange::HeaderList headers;
  QByteArray body;
  int code = 0;
};

std::unique_ptr<HttpExchange> Watched(Outcome& outcome) {
  auto exchange = std::make_unique<HttpExchange>();
  QObject::connect(exchange.get(), &HttpExchange::connected,
                   [&outcome] { outcome.events << "connected"; });
  QObject::connect(
      exchange.get(), &HttpExchange::finished,
      [&outcome](int status, const HttpExchange::HeaderList& headers, const std::string& body) {
        outcome.events << QStringLiteral("finished %1").arg(status);
        outcome.status = status;
        outcome.headers = headers;
        outcome.body = QByteArray::fromStdString(body);
      });
  QObject::connect(exchange.get(), &HttpExchange::failed, [&outcome](int code) {
    outcome.events << QStringLiteral("failed %1").arg(code);
    outcome.code = code;
  });
  return exchange;
}

bool Ended(const Outcome& outcome) {
  return !outcome.events.isEmpty() && !outcome.events.last().startsWith("connected");
}

// What the socket of the test window raised, in order, and what a handler does next.
struct SocketLog {
  QStringList events;
  std::string url;
  int status = 0;
  InternetHeaders headers;
  std::string content;
  std::function<void()> onPage;
  std::function<void()> onError;
};
SocketLog gLog;

class SocketTestWindow : public Window {
 public:
  static constexpr const char* kClassName = "SocketTestWindow";

  void Socket1_Connected() { gLog.events << "Connected"; }
  void Socket1_PageReceived(const std::string& url, int status, const InternetHeaders& headers,
                            std::string content) {
    gLog.events
        << QStringLiteral("PageReceived %1 %2").arg(QString::fromStdString(url)).arg(status);
    gLog.url = url;
    gLog.status = status;
    gLog.headers = headers;
    gLog.content = content;
    if (auto next = std::exchange(gLog.onPage, nullptr)) next();
  }
  void Socket1_Error(int code) {
    gLog.events << QStringLiteral("Error %1").arg(code);
    if (auto next = std::exchange(gLog.onError, nullptr)) next();
  }

 protected:
  const WindowDeclaration& Declaration() const override {
    static const WindowDeclaration d{
        .properties = {{"Title", "Socket test"},
                       {"Width", 200},
                       {"Height", 100},
                       {"Visible", false}},
        .controls = {
            Declare<HTTPSocket>("Socket1", {{"Address", ""}, {"Port", 0}, {"yield", false}})
                .On("Connected", &SocketTestWindow::Socket1_Connected)
                .On("PageReceived", &SocketTestWindow::Socket1_PageReceived)
                .On("Error", &SocketTestWindow::Socket1_Error)}};
    return d;
  }
};

HTTPSocket& Socket() {
  return Implicit<SocketTestWindow>().Find<HTTPSocket>("Socket1");
}

}  // namespace

class TestHttpSocket : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    RestoreProxyVariables(gHost->proxyUrl());
    gSocks->setAnswers({});
    gSocks->clear();
    gHost->clearOverrides();
    gHost->clearRequests();
    gLog = SocketLog{};
    if (auto* window = ImplicitIfOpen<SocketTestWindow>()) window->Close();
    QTRY_COMPARE(gHost->openConnections(), 0);
  }

  void sendsExactlyTheRequestLineAndThreeHeaders_data() {
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray headers = "\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n";
    QTest::newRow("proxy: absolute URL") << kListUrl
                                         << "GET " + kListUrl +
                                                " HTTP/1.0\r\nHost: "
                                                "files.brindlecot.example" +
                                                headers;
    QTest::newRow("proxy: explicit port kept, even the default")
        << QByteArray("http://files.brindlecot.example:80/x.txt")
        << "GET http://files.brindlecot.example:80/x.txt HTTP/1.0\r\nHost: "
           "files.brindlecot.example:80" +
               headers;
    QTest::newRow("proxy: blanks encoded")
        << QByteArray(
               "http://files.brindlecot.example/files/brindlecot/Servers/Iron Lantern "
               "Guild/serverDetails.txt")
        << "GET http://files.brindlecot.example/files/brindlecot/Servers/Iron%20Lantern%20Guild/"
           "serverDetails.txt HTTP/1.0\r\nHost: files.brindlecot.example" +
               headers;
    QTest::newRow("proxy: no path asks for /")
        << QByteArray("http://www.google.com")
        << "GET http://www.google.com/ HTTP/1.0\r\nHost: www.google.com" + headers;
    QTest::newRow("proxy: everything else as given")
        << QByteArray("http://files.brindlecot.example/Servers/A#B&C?D/E%F/Caf\xc3\xa9.txt")
        << "GET http://files.brindlecot.example/Servers/A#B&C?D/E%F/Caf\xc3\xa9.txt HTTP/1.0\r\n"
           "Host: files.brindlecot.example" +
               headers;
    QTest::newRow("proxy: query right after the host")
        << QByteArray("HTTP://www.google.com?q=1")
        << "GET http://www.google.com/?q=1 HTTP/1.0\r\nHost: www.google.com" + headers;
    QTest::newRow("proxy: CR LF cannot start a header")
        << QByteArray("http://files.brindlecot.example/a\r\nX-Injected: 1")
        << "GET http://files.brindlecot.example/a%0D%0AX-Injected:%201 HTTP/1.0\r\nHost: "
           "files.brindlecot.example" +
               headers;
    QTest::newRow("direct: path only")
        << QByteArray("DIRECT/files/sparkle/1.0.9.txt")
        << "GET /files/sparkle/1.0.9.txt HTTP/1.0\r\nHost: HOST" + headers;
    QTest::newRow("direct: no path")
        << QByteArray("DIRECT") << "GET / HTTP/1.0\r\nHost: HOST" + headers;
  }
  void sendsExactlyTheRequestLineAndThreeHeaders() {
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, expected);
    // Loopback is never proxied, so the direct rows talk to the host by its address.
    const QByteArray direct = Direct("");
    url.replace("DIRECT", direct);
    expected.replace("HOST", direct.mid(7));

    Outcome outcome;
    auto exchange = Watched(outcome);
    exchange->start(url);
    QTRY_VERIFY(Ended(outcome));
    QCOMPARE(gHost->requests(), QList<QByteArray>{expected});
    QCOMPARE(outcome.events.first(), QStringLiteral("connected"));
  }

  void deliversWholeAnswers_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("raw");  // empty: the sample file
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QByteArray binary("\x00\xff\r\n\x00\x80\x7f\xfe", 8);
    RowOverEachRoute("sample file", kListPath, QByteArray(), 200, SampleFile(kListPath));
    RowOverEachRoute("binary, with length", "/bin",
                     "HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\n" + binary, 200, binary);
    RowOverEachRoute("binary, ends at the close", "/bin", "HTTP/1.0 200 OK\r\n\r\n" + binary, 200,
                     binary);
    RowOverEachRoute("404 with a body", "/missing",
                     QByteArray("HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"), 404,
                     QByteArray("gone"));
    RowOverEachRoute("500 with a body", "/broken",
                     QByteArray("HTTP/1.1 500 Internal Server Error\r\n\r\noops"), 500,
                     QByteArray("oops"));
    RowOverEachRoute("bare LF, no reason phrase", "/lf",
                     QByteArray("HTTP/1.0 200\nContent-Length: 2\n\nhi"), 200, QByteArray("hi"));
    RowOverEachRoute("bytes past Content-Length are not the body", "/extra",
                     QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef"), 200,
                     QByteArray("abc"));
    RowOverEachRoute("empty body", "/empty",
                     QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"), 200, QByteArray());
    RowOverEachRoute("204 has no body", "/none", QByteArray("HTTP/1.0 204 No Content\r\n\r\n"), 204,
                     QByteArray());
    RowOverEachRoute(
        "interim 100 Continue skipped", "/interim",
        QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi"),
        200, QByteArray("hi"));
    RowOverEachRoute("two interim answers, their headers dropped", "/interim",
                     QByteArray("HTTP/1.1 100 Continue\r\nContent-Length: 9\r\n\r\nHTTP/1.1 102 "
                                "Processing\n\nHTTP/1.0 404 Not Found\r\n\r\ngone"),
                     404, QByteArray("gone"));
    RowOverEachRoute("Transfer-Encoding identity is no coding", "/te",
                     QByteArray("HTTP/1.0 200 OK\r\nTransfer-Encoding: identity\r\n\r\nplain"), 200,
                     QByteArray("plain"));
    RowOverEachRoute("Content-Encoding identity is no coding", "/ce",
                     QByteArray("HTTP/1.0 200 OK\r\nContent-Encoding: Identity\r\n\r\nplain"), 200,
                     QByteArray("plain"));
    const QByteArray capHead = "HTTP/1.0 200 OK\r\nX-Fill: ";
    const QByteArray fill(HttpExchange::kMaxHeaderBytes - capHead.size() - 4, 'h');
    RowOverEachRoute("head of exactly the cap", "/cap", capHead + fill + "\r\n\r\nbody", 200,
                     QByteArray("body"));
  }
  void deliversWholeAnswers() {
    QFETCH(QString, route);
    QFETCH(QString, path);
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    if (!raw.isEmpty()) gHost->setRawAnswer(path, raw);

    Outcome outcome;
    auto exchange = Watched(outcome);
    exchange->start(UrlOver(route, path));
    QTRY_VERIFY(Ended(outcome));
    QCOMPARE(outcome.events, QStringList({"connected", QStringLiteral("finished %1").arg(status)}));
    QCOMPARE(outcome.body, body);
    VerifyRouteTaken(route);
  }

  void keepsHeaderLinesInOrder() {
    gHost->setRawAnswer("/h",
                        "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nX-Long: one\r\n"
                        "  two\r\nnot a header\r\nx-empty:\r\nContent-Length: 1\r\n\r\n!");
    Outcome outcome;
    auto exchange = Watched(outcome);
    exchange->start(Direct("/h"));
    QTRY_VERIFY(Ended(outcome));
    const HttpExchange::HeaderList expected{{"Content-Type", "text/plain"},
                                            {"X-Long", "one two"},
                                            {"x-empty", ""},
                                            {"Content-Length", "1"}};
    QCOMPARE(outcome.headers, expected);
  }

  void failsWithoutAWholeAnswer_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QByteArray>("raw");  // "CLOSE": closes without a byte
    QTest::addColumn<int>("code");
    RowOverEachRoute("closed without answering", QByteArray("CLOSE"), HTTPSocket::kErrorNoAnswer);
    RowOverEachRoute("no status code", QByteArray("HTTP/1.0 OK\r\n\r\nbody"),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("two-digit status", QByteArray("HTTP/1.0 20 OK\r\n\r\nbody"),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("no status line at all", QByteArray("<html>hello</html>\r\n"),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("binary garbage", QByteArray("\x00\x01\xff garbage", 11),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("body cut short",
                     QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nshort"),
                     HTTPSocket::kErrorCutShort);
    RowOverEachRoute("headers cut short", QByteArray("HTTP/1.0 200 OK\r\nContent-Type: te"),
                     HTTPSocket::kErrorCutShort);
    RowOverEachRoute("unreadable Content-Length",
                     QByteArray("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\nabc"),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute(
        "conflicting Content-Lengths",
        QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"),
        HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("declared length over the cap",
                     "HTTP/1.0 200 OK\r\nContent-Length: " +
                         QByteArray::number(qint64(HTTPSocket::kMaxBodyBytes) + 1) + "\r\n\r\nabc",
                     HTTPSocket::kErrorTooLarge);
    RowOverEachRoute("header block over its cap",
                     "HTTP/1.0 200 OK\r\nX-Big: " + QByteArray(HttpExchange::kMaxHeaderBytes, 'x') +
                         "\r\n\r\nabc",
                     HTTPSocket::kErrorTooLarge);
    const QByteArray capHead = "HTTP/1.0 200 OK\r\nX-Fill: ";
    RowOverEachRoute("header block one byte over its cap",
                     capHead + QByteArray(HttpExchange::kMaxHeaderBytes - capHead.size() - 3, 'h') +
                         "\r\n\r\nbody",
                     HTTPSocket::kErrorTooLarge);
    RowOverEachRoute(
        "interim answers count towards the cap",
        "HTTP/1.1 100 Continue\r\nX-Fill: " + QByteArray(HttpExchange::kMaxHeaderBytes / 2, 'h') +
            "\r\n\r\nHTTP/1.0 200 OK\r\nX-Fill: " +
            QByteArray(HttpExchange::kMaxHeaderBytes / 2, 'h') + "\r\n\r\nbody",
        HTTPSocket::kErrorTooLarge);
    RowOverEachRoute("four-digit status", QByteArray("HTTP/1.0 2000 OK\r\n\r\nbody"),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("chunked",
                     QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "5\r\nhello\r\n0\r\n\r\n"),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("chunked among other codings",
                     QByteArray("HTTP/1.1 200 OK\r\nTransfer-encoding: gzip, Chunked\r\n"
                                "Content-Length: 3\r\n\r\nabc"),
                     HTTPSocket::kErrorBadAnswer);
    // The program never asks for a content coding: compressed bytes must not become list rows.
    RowOverEachRoute("gzip content coding",
                     "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n" +
                         QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xf3\x2c", 12),
                     HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute(
        "deflate content coding, header name in capitals",
        QByteArray("HTTP/1.0 200 OK\r\nCONTENT-ENCODING: deflate\r\nContent-Length: 2\r\n\r\nxx"),
        HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute(
        "br content coding",
        QByteArray("HTTP/1.1 404 Not Found\r\nContent-Encoding: br\r\n\r\n\x0b\x02\x80"),
        HTTPSocket::kErrorBadAnswer);
    RowOverEachRoute("interim answer, then the close", QByteArray("HTTP/1.1 100 Continue\r\n\r\n"),
                     HTTPSocket::kErrorCutShort);
  }
  void failsWithoutAWholeAnswer() {
    QFETCH(QString, route);
    QFETCH(QByteArray, raw);
    QFETCH(int, code);
    if (raw == "CLOSE") {
      gHost->setCloseWithoutAnswer("/x");
    } else {
      gHost->setRawAnswer("/x", raw);
    }
    Outcome outcome;
    auto exchange = Watched(outcome);
    exchange->start(UrlOver(route, "/x"));
    QTRY_VERIFY(Ended(outcome));
    QCOMPARE(outcome.events, QStringList({"connected", QStringLiteral("failed %1").arg(code)}));
    VerifyRouteTaken(route);
  }

  // A proxy's failures read as the host's own would, and as an HTTP proxy's in the same state
  // do. A SOCKS5 proxy's replies are read to their last byte, however they come and whatever
  // address they name, and one that is no reply of SOCKS5 fails the exchange with nothing more
  // sent: the proxy gets the CONNECT request only after a good method reply, and the request
  // only after a good CONNECT reply.
  void refusalsReadAlikeOnEveryRoute_data() {
    // DIRECT: none; SOCKS: the loopback SOCKS5 proxy, with the row's answers. CLOSED, here and
    // in the URL: a port where nobody listens.
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<SocksRelay::Answers>("socks");
    QTest::addColumn<QString>("outcome");
    // What the loopback SOCKS5 proxy got: the CONNECT request, then everything after it.
    QTest::addColumn<QByteArray>("connect");
    QTest::addColumn<QByteArray>("sent");
    using Answers = SocksRelay::Answers;
    const auto failed = [](int code) { return QStringLiteral("failed %1").arg(code); };
    const QString refused = failed(HTTPSocket::kErrorRefused);
    const QString badAnswer = failed(HTTPSocket::kErrorBadAnswer);
    const QString finished = "finished 200";
    const auto row = [](const char* name, const char* setting, const QByteArray& url,
                        const QString& outcome) {
      QTest::newRow(name) << QByteArray(setting) << url << Answers{} << outcome << QByteArray()
                          << QByteArray();
    };
    const auto socks = [](const char* name, const Answers& answers, const QString& outcome,
                          const QByteArray& connect, const QByteArray& sent,
                          const QByteArray& url = kListUrl) {
      QTest::newRow(qPrintable(QStringLiteral("SOCKS5 proxy: %1").arg(name)))
          << QByteArray("SOCKS") << url << answers << outcome << connect << sent;
    };
    const QByteArray headers = "\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n";
    const QByteArray request = "GET /files/brindlecot/ventList.txt HTTP/1.0\r\nHost: ";
    const QByteArray listRequest = request + "files.brindlecot.example" + headers;
    const QByteArray listConnect = QByteArray("\x05\x01\x00\x03\x18", 5) +
                                   "files.brindlecot.example" + QByteArray("\x00\x50", 2);
    const QByteArray sample = SampleFile(kListPath);

    row("direct: nobody listens", "DIRECT", "http://127.0.0.1:CLOSED" + QByteArray(kListPath),
        refused);
    row("HTTP proxy: nobody listens", "http_proxy=127.0.0.1:CLOSED", kListUrl, refused);
    row("SOCKS5 proxy: nobody listens", "http_proxy=socks5://127.0.0.1:CLOSED", kListUrl, refused);
    socks("the host refuses", {.reply = 5}, refused, listConnect, {});
    socks("no such host", {.reply = 4}, failed(HTTPSocket::kErrorHostNotFound), listConnect, {});
    socks("a general failure", {.reply = 1}, failed(HTTPSocket::kErrorNetwork), listConnect, {});
    socks("wants credentials", {.method = '\xff'}, failed(HTTPSocket::kErrorProxy), {}, {});
    socks("picks username and password, which was not offered", {.method = 2}, badAnswer, {}, {});
    socks("a method reply of version 4", {.methodVersion = 4}, badAnswer, {}, {});
    socks("a CONNECT reply of version 4", {.replyVersion = 4}, badAnswer, listConnect, {});
    socks("bound to an address of unknown type", {.bound = QByteArray("\x09\x00\x00\x00\x00", 5)},
          badAnswer, listConnect, {});
    socks("bound to an IPv6 address", {.bound = '\x04' + QByteArray(16, '\x01')}, finished,
          listConnect, listRequest);
    socks("bound to a name", {.bound = "\x03\x0dproxy.example"}, finished, listConnect,
          listRequest);
    // The name's length is a byte of 128 or more, which read as signed would be negative.
    socks("bound to a name of 200 bytes", {.bound = "\x03\xc8" + QByteArray(200, 'n')}, finished,
          listConnect, listRequest);
    socks("its replies a byte at a time", {.bound = "\x03\x0dproxy.example", .bytewise = true},
          finished, listConnect, listRequest);
    socks("its reply and the answer in one write",
          {.answer = "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(sample.size()) +
                     "\r\n\r\n" + sample},
          finished, listConnect, listRequest);
    socks("closes during its reply", {.cutAfter = 6}, failed(HTTPSocket::kErrorNoAnswer),
          listConnect, {});
    socks("resets during its reply", {.cutAfter = 6, .reset = true},
          failed(HTTPSocket::kErrorNetwork), listConnect, {});
    socks("silent before its method reply", {.silence = Answers::Silence::BeforeMethodReply},
          failed(HTTPSocket::kErrorSilent), {}, {});
    socks("silent after its method reply", {.silence = Answers::Silence::AfterMethodReply},
          failed(HTTPSocket::kErrorSilent), listConnect, {});
    // An IPv6 destination goes as an address (type 4) in network order, not as a name.
    socks("an IPv6 destination", {}, finished,
          QByteArray("\x05\x01\x00\x04\x20\x01\x0d\xb8", 8) + QByteArray(11, '\0') +
              QByteArray("\x07\x1f\x90", 3),
          request + "[2001:db8::7]:8080" + headers,
          "http://[2001:db8::7]:8080" + QByteArray(kListPath));
  }
  void refusalsReadAlikeOnEveryRoute() {
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, url);
    QFETCH(SocksRelay::Answers, socks);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, connect);
    QFETCH(QByteArray, sent);
    HTTPSocket::SetSilenceLimit(std::chrono::milliseconds(1000));
    const auto restore =
        qScopeGuard([] { HTTPSocket::SetSilenceLimit(HTTPSocket::kSilenceLimit); });
    const QByteArray closed = QByteArray::number(ClosedPort());
    url.replace("CLOSED", closed);
    if (setting == "SOCKS") {
      gSocks->setAnswers(socks);
      UrlOver("socks", kListPath);
    } else if (setting != "DIRECT") {
      SetProxyVariables({setting}, {{"CLOSED", closed}});
    }
    Outcome got;
    auto exchange = Watched(got);
    exchange->start(url);
    QTRY_VERIFY(Ended(got));
    const bool whole = outcome.startsWith("finished");
    QCOMPARE(got.events, whole ? QStringList({"connected", outcome}) : QStringList{outcome});
    QCOMPARE(got.body, whole ? SampleFile(kListPath) : QByteArray());
    if (setting != "SOCKS") {
      QVERIFY(gSocks->sessions().isEmpty());
      return;
    }
    // Once the proxy has seen the connection end, nothing more can reach it.
    QTRY_VERIFY(!gSocks->sessions().isEmpty() && gSocks->sessions().first().over);
    const QList<SocksRelay::Session> sessions = gSocks->sessions();
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(sessions.first().connect, connect);
    QCOMPARE(sessions.first().after, sent);
  }

  void malformedUrlFailsFromTheEventLoop_data() {
    QTest::addColumn<QByteArray>("url");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other scheme") << QByteArray("ftp://files.brindlecot.example/x");
    QTest::newRow("no scheme") << QByteArray("files.brindlecot.example/x");
    QTest::newRow("empty host") << QByteArray("http:///x");
    QTest::newRow("blank in host") << QByteArray("http://files brindlecot.example/x");
    QTest::newRow("port too large") << QByteArray("http://files.brindlecot.example:65536/x");
    QTest::newRow("port not a number") << QByteArray("http://files.brindlecot.example:web/x");
    QTest::newRow("port zero") << QByteArray("http://files.brindlecot.example:0/x");
    QTest::newRow("empty port") << QByteArray("http://files.brindlecot.example:/x");
    QTest::newRow("user name") << QByteArray("http://user@files.brindlecot.example/x");
    QTest::newRow("unclosed bracket") << QByteArray("http://[::1/x");
    // Nothing in the authority may end the Host line or start another header.
    QTest::newRow("header injected through an IPv6 literal")
        << QByteArray("http://[::1\0\r\nX-Evil: 1]:8080/x", 30);
    QTest::newRow("CR LF in the host") << QByteArray("http://files.example\r\nX-Evil: 1/x");
    QTest::newRow("control byte in the host") << QByteArray("http://files\x01.example/x");
    QTest::newRow("tab in the authority") << QByteArray("http://files.example:80\t/x");
    QTest::newRow("DEL in the authority") << QByteArray("http://files.example\x7f/x");
    QTest::newRow("blank in an IPv6 literal") << QByteArray("http://[::1 ]/x");
    QTest::newRow("bracketed name") << QByteArray("http://[files.example]/x");
    QTest::newRow("bracketed IPv4") << QByteArray("http://[127.0.0.1]/x");
    QTest::newRow("IPv6 zone") << QByteArray("http://[fe80::1%25eth0]/x");
    QTest::newRow("closing bracket alone") << QByteArray("http://files.example]/x");
    QTest::newRow("bytes after the bracket") << QByteArray("http://[::1]x/x");
    QTest::newRow("two bracketed parts") << QByteArray("http://[::1][::2]/x");
    QTest::newRow("a port not after a colon") << QByteArray("http://[::1]x8080/x");
  }
  void malformedUrlFailsFromTheEventLoop() {
    QFETCH(QByteArray, url);
    Outcome outcome;
    auto exchange = Watched(outcome);
    exchange->start(url);
    QVERIFY(outcome.events.isEmpty());
    QTRY_VERIFY(Ended(outcome));
    QCOMPARE(outcome.events,
             QStringList({QStringLiteral("failed %1").arg(HTTPSocket::kErrorBadUrl)}));
    QVERIFY(gHost->requests().isEmpty());
  }

  void plansAnIpv6Literal() {
    // Loopback is never proxied: the literal reaches the Host line with its brackets.
    const HttpExchange::Plan plan = HttpExchange::PlanFor("http://[::1]:8080/x");
    QCOMPARE(plan.request, QByteArray("GET /x HTTP/1.0\r\nHost: [::1]:8080\r\nAccept: */*\r\n"
                                      "Accept-Language: en\r\n\r\n"));
    QCOMPARE(plan.connectHost, QStringLiteral("::1"));
    QCOMPARE(plan.connectPort, quint16(8080));
  }

  // The fixture writes each piece on its own, so the reader sees the answer cut there.
  void answersSplitAcrossReads_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QByteArray>("body");
    const QByteArray line = "HTTP/1.0 200 OK\r\nContent-Length: 2";
    QTest::newRow("CR LF | CR LF")
        << QList<QByteArray>{line + "\r\n", "\r\nhi"} << "finished 200" << QByteArray("hi");
    QTest::newRow("CR LF CR | LF")
        << QList<QByteArray>{line + "\r\n\r", "\nhi"} << "finished 200" << QByteArray("hi");
    QTest::newRow("LF | LF") << QList<QByteArray>{"HTTP/1.0 200 OK\nContent-Length: 2\n", "\nhi"}
                             << "finished 200" << QByteArray("hi");
    QTest::newRow("LF | CR LF") << QList<QByteArray>{"HTTP/1.0 200 OK\nContent-Length: 2\n",
                                                     "\r\nhi"}
                                << "finished 200" << QByteArray("hi");
    QTest::newRow("status line byte by byte")
        << QList<QByteArray>{"H", "T", "T", "P", "/",  "1",  ".", "0",
                             " ", "2", "0", "0", "\n", "\n", "x"}
        << "finished 200" << QByteArray("x");
    QTest::newRow("interim answer, then the answer in pieces")
        << QList<QByteArray>{"HTTP/1.1 100 Continue\r\n\r", "\nHTTP/1.0 201", " Created\r\n\r\n",
                             "ab", "c"}
        << "finished 201" << QByteArray("abc");
    QTest::newRow("garbage fails before the close")
        << QList<QByteArray>{"HTTX", "/1.0 200 OK\r\n\r\nbody"}
        << QStringLiteral("failed %1").arg(HTTPSocket::kErrorBadAnswer) << QByteArray();
  }
  void answersSplitAcrossReads() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, body);
    gHost->setPiecedAnswer("/pieces", pieces, 30);
    Outcome got;
    auto exchange = Watched(got);
    exchange->start(Direct("/pieces"));
    QTRY_VERIFY(Ended(got));
    QCOMPARE(got.events, QStringList({"connected", outcome}));
    QCOMPARE(got.body, body);
  }

  // A body that ends at the close is whole only when the host closed it: a reset cuts it.
  void resetIsNotTheEndOfTheBody_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("outcome");
    const QByteArray noLength = "HTTP/1.0 200 OK\r\n\r\nrow one\nrow two\n";
    RowOverEachRoute("orderly close ends the body", noLength, false, "finished 200");
    RowOverEachRoute("reset in the body", noLength, true,
                     QStringLiteral("failed %1").arg(HTTPSocket::kErrorNetwork));
    RowOverEachRoute("reset in the head", QByteArray("HTTP/1.0 200 OK\r\nContent-"), true,
                     QStringLiteral("failed %1").arg(HTTPSocket::kErrorNetwork));
    RowOverEachRoute("reset before a byte", QByteArray(), true,
                     QStringLiteral("failed %1").arg(HTTPSocket::kErrorNetwork));
  }
  void resetIsNotTheEndOfTheBody() {
    QFETCH(QString, route);
    QFETCH(QByteArray, raw);
    QFETCH(bool, reset);
    QFETCH(QString, outcome);
    if (reset) {
      gHost->setResetAfter("/reset", raw);
    } else {
      gHost->setPiecedAnswer("/reset", {raw}, 50);
    }
    Outcome got;
    auto exchange = Watched(got);
    exchange->start(UrlOver(route, "/reset"));
    QTRY_VERIFY(Ended(got));
    QCOMPARE(got.events, QStringList({"connected", outcome}));
    if (!reset) QCOMPARE(got.body, raw.mid(raw.indexOf("\r\n\r\n") + 4));
    VerifyRouteTaken(route);
  }

  // Silence ends an exchange; a slow answer that keeps coming is never cut.
  void silenceEndsTheExchange_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<bool>("holdOpen");
    QTest::addColumn<QString>("outcome");
    RowOverEachRoute("never a byte", QList<QByteArray>{}, true,
                     QStringLiteral("failed %1").arg(HTTPSocket::kErrorSilent));
    RowOverEachRoute("silent in the body", QList<QByteArray>{"HTTP/1.0 200 OK\r\n\r\nsome"}, true,
                     QStringLiteral("failed %1").arg(HTTPSocket::kErrorSilent));
    QList<QByteArray> trickle;
    for (char c : QByteArray("HTTP/1.0 200 OK\r\n\r\n0123456789")) trickle << QByteArray(1, c);
    RowOverEachRoute("a byte every 100 ms, for three times the limit", trickle, false,
                     "finished 200");
  }
  void silenceEndsTheExchange() {
    QFETCH(QString, route);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, holdOpen);
    QFETCH(QString, outcome);
    const auto limit = std::chrono::milliseconds(1000);
    HTTPSocket::SetSilenceLimit(limit);
    const auto restore =
        qScopeGuard([] { HTTPSocket::SetSilenceLimit(HTTPSocket::kSilenceLimit); });
    if (pieces.isEmpty()) {
      gHost->setNeverAnswer("/slow");
    } else {
      gHost->setPiecedAnswer("/slow", pieces, 100, holdOpen);
    }
    Outcome got;
    auto exchange = Watched(got);
    QElapsedTimer clock;
    clock.start();
    exchange->start(UrlOver(route, "/slow"));
    QTRY_VERIFY_WITH_TIMEOUT(Ended(got), 20000);
    QCOMPARE(got.events, QStringList({"connected", outcome}));
    if (outcome == "finished 200") {
      QCOMPARE(got.body, QByteArray("0123456789"));
    } else {
      // Qt's coarse timers may fire up to 5% early.
      QVERIFY(clock.elapsed() >= limit.count() * 9 / 10);
    }
    VerifyRouteTaken(route);
  }

  // The caps are exact: a body of exactly the cap is whole, with or without its length.
  void bodyOfExactlyTheCapIsWhole_data() {
    QTest::addColumn<bool>("declareLength");
    QTest::newRow("with Content-Length") << true;
    QTest::newRow("ending at the close") << false;
  }
  void bodyOfExactlyTheCapIsWhole() {
    QFETCH(bool, declareLength);
    gHost->setStreamedBody("/cap", qint64(HTTPSocket::kMaxBodyBytes), declareLength);
    Outcome got;
    auto exchange = Watched(got);
    exchange->start(Direct("/cap"));
    QTRY_VERIFY_WITH_TIMEOUT(Ended(got), 60000);
    QCOMPARE(got.events, QStringList({"connected", "finished 200"}));
    QCOMPARE(got.body.size(), qsizetype(HTTPSocket::kMaxBodyBytes));
    QVERIFY(got.body.startsWith("Brindlecot fixture stream"));
  }

  void bodyPastTheCapFailsWithBoundedMemory() {
    // Ten times the cap, no length: a client that kept it all would hold 320 MiB.
    const qint64 streamed = 10 * qint64(HTTPSocket::kMaxBodyBytes);
    gHost->setStreamedBody("/huge", streamed, false);
    const qint64 peakBefore = PeakResidentBytes();
    const qint64 writtenBefore = gHost->streamedBytesWritten();
    Outcome outcome;
    auto exchange = Watched(outcome);
    exchange->start(Direct("/huge"));
    QTRY_VERIFY_WITH_TIMEOUT(Ended(outcome), 60000);
    QCOMPARE(outcome.events.last(), QStringLiteral("failed %1").arg(HTTPSocket::kErrorTooLarge));
    // The client stopped reading at the cap and dropped the connection.
    QTRY_COMPARE(gHost->openConnections(), 0);
    const qint64 written = gHost->streamedBytesWritten() - writtenBefore;
    QVERIFY2(written < qint64(HTTPSocket::kMaxBodyBytes) + 16 * 1024 * 1024,
             qPrintable(QString::number(written)));
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's quarantine keeps freed buffers resident
    const qint64 grown = PeakResidentBytes() - peakBefore;
    QVERIFY2(grown < 3 * qint64(HTTPSocket::kMaxBodyBytes), qPrintable(QString::number(grown)));
#else
    Q_UNUSED(peakBefore);
#endif
  }

  void bodyOneBytePastTheCapFails() {
    gHost->setStreamedBody("/over", qint64(HTTPSocket::kMaxBodyBytes) + 1, false);
    Outcome got;
    auto exchange = Watched(got);
    exchange->start(Direct("/over"));
    QTRY_VERIFY_WITH_TIMEOUT(Ended(got), 60000);
    QCOMPARE(
        got.events,
        QStringList({"connected", QStringLiteral("failed %1").arg(HTTPSocket::kErrorTooLarge)}));
  }

  void abortedExchangeSignalsNothingAndDropsTheConnection() {
    gHost->setNeverAnswer("/hold");
    Outcome outcome;
    auto exchange = Watched(outcome);
    exchange->start(Direct("/hold"));
    QTRY_COMPARE(outcome.events, QStringList{"connected"});
    QTRY_COMPARE(gHost->requestsFor("/hold").size(), 1);
    QTest::qWait(200);
    QCOMPARE(outcome.events, QStringList{"connected"});  // no time-out of its own
    exchange->abort();
    QTRY_COMPARE(gHost->openConnections(), 0);
    QTest::qWait(50);
    QCOMPARE(outcome.events, QStringList{"connected"});
  }

  // HTTPSocket on a window.

  void socketRaisesConnectedThenPageReceived() {
    gHost->setRawAnswer("/bin",
                        "HTTP/1.0 200 OK\r\nCONTENT-TYPE: application/x\r\n"
                        "Content-Length: 5\r\n\r\n" +
                            QByteArray("a\0\xff\0z", 5));
    const std::string url = "http://files.brindlecot.example/bin";
    Socket().Get(url);
    QVERIFY(gLog.events.isEmpty());
    QTRY_COMPARE(gLog.events.size(), 2);
    QCOMPARE(gLog.events,
             QStringList({"Connected", "PageReceived " + QString::fromStdString(url) + " 200"}));
    QCOMPARE(gLog.content, std::string("a\0\xff\0z", 5));
    QCOMPARE(gLog.headers.Count(), std::size_t(2));
    QCOMPARE(gLog.headers.Value("content-type"), std::string("application/x"));
    QCOMPARE(gLog.headers.Value("X-Missing"), std::string());
    QTest::qWait(50);
    QCOMPARE(gLog.events.size(), 2);
  }

  void socketPassesTheUrlAsGiven() {
    const std::string url =
        "http://files.brindlecot.example/files/brindlecot/Servers/Iron Lantern Guild/"
        "serverDetails.txt";
    Socket().Get(url);
    QTRY_COMPARE(gLog.events.size(), 2);
    QCOMPARE(gLog.url, url);
    QCOMPARE(QByteArray::fromStdString(gLog.content),
             SampleFile("/files/brindlecot/Servers/Iron Lantern Guild/serverDetails.txt"));
  }

  void socketReportsErrors_data() {
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("refused") << "http://127.0.0.1:" + QByteArray::number(ClosedPort()) + "/"
                             << QStringList{
                                    QStringLiteral("Error %1").arg(HTTPSocket::kErrorRefused)};
    QTest::newRow("malformed") << QByteArray("http://:80/")
                               << QStringList{
                                      QStringLiteral("Error %1").arg(HTTPSocket::kErrorBadUrl)};
    QTest::newRow("closed without answering")
        << QByteArray("http://files.brindlecot.example/close")
        << QStringList{"Connected", QStringLiteral("Error %1").arg(HTTPSocket::kErrorNoAnswer)};
  }
  void socketReportsErrors() {
    QFETCH(QByteArray, url);
    QFETCH(QStringList, events);
    gHost->setCloseWithoutAnswer("/close");
    Socket().Get(url.toStdString());
    QVERIFY(gLog.events.isEmpty());
    QTRY_COMPARE(gLog.events, events);
    QTest::qWait(50);
    QCOMPARE(gLog.events, events);
  }

  // The proxy setting decides each request's route: through the HTTP proxy (the loopback
  // host), through the SOCKS5 proxy (which hands it on to the same host, the name unresolved),
  // direct, or nowhere; the handler gets the answer of the host it reached. A setting the
  // program cannot use stops the request with an Error: nothing goes direct, the host's name is
  // not even looked up, and one line (not one per request) says so, without the password. The
  // destination leads to a loopback origin of its own, but is no loopback name to the planner,
  // so a request that went direct would reach that origin.
  void proxySettingDecidesTheRoute_data() {
    QTest::addColumn<QByteArray>("destination");
    // PROXY, SOCKS: host and port of each; PORT: the host's port; ORIGIN: the origin's port.
    QTest::addColumn<QByteArrayList>("settings");
    QTest::addColumn<QString>("route");  // "refused", "proxy", "socks" or "direct"
    const auto to = [](const char* name, const char* destination, QByteArrayList settings,
                       const char* route) {
      QTest::newRow(name) << QByteArray(destination) << settings << QString(route);
    };
    const auto row = [&to](const char* name, QByteArrayList settings, const char* route) {
      to(name, "www.brindlecot.example", settings, route);
    };
    row("SOCKS4, which Qt cannot speak", {"http_proxy=socks4://SOCKS"}, "refused");
    row("HTTPS", {"http_proxy=https://PROXY"}, "refused");
    row("unparsable", {"http_proxy=garbage"}, "refused");
    row("unclosed bracket", {"http_proxy=http://[::1"}, "refused");
    row("text after the brackets", {"http_proxy=http://[::1]x8080"}, "refused");
    row("port past 65535", {"http_proxy=http://127.0.0.1:99999"}, "refused");
    row("no port, which Qt reads as port 0", {"http_proxy=http://127.0.0.1"}, "refused");
    row("upper-case variable alone", {"HTTP_PROXY=socks4://SOCKS"}, "refused");
    row("an address that is none", {"http_proxy=http://127.0.0.300:9"}, "refused");
    row("an address with a leading zero", {"http_proxy=http://127.0.0.01:PORT"}, "refused");
    row("an IPv6 zone", {"http_proxy=http://[fe80::1%lo]:9"}, "refused");
    row("a password, kept out of the line", {"all_proxy=socks4://alice:secret@SOCKS"}, "refused");
    row("no scheme: an HTTP proxy", {"http_proxy=PROXY"}, "proxy");
    row("a raw @ in the password", {"http_proxy=http://alice:p@ss@PROXY"}, "proxy");
    row("empty: no proxy", {"http_proxy="}, "direct");
    row("https_proxy alone is no proxy for http://", {"https_proxy=PROXY"}, "direct");
    row("host named in no_proxy", {"http_proxy=http://PROXY", "no_proxy=example.org, NAME"},
        "direct");
    row("SOCKS5 in all_proxy", {"all_proxy=socks5://SOCKS"}, "socks");
    row("SOCKS5 in ALL_PROXY", {"ALL_PROXY=socks5h://SOCKS"}, "socks");
    row("SOCKS5 in http_proxy", {"http_proxy=socks5://SOCKS"}, "socks");
    row("http_proxy before all_proxy", {"http_proxy=PROXY", "all_proxy=socks5://SOCKS"}, "proxy");
    row("http_proxy before HTTP_PROXY", {"http_proxy=PROXY", "HTTP_PROXY=socks5://SOCKS"}, "proxy");
    row("NO_PROXY alone", {"http_proxy=PROXY", "NO_PROXY=NAME"}, "direct");
    row("no_proxy before NO_PROXY", {"http_proxy=PROXY", "no_proxy=other.example", "NO_PROXY=NAME"},
        "proxy");
    row("a bare domain covers the names under it",
        {"http_proxy=PROXY", "no_proxy=brindlecot.example"}, "direct");
    row("a bare domain is no mere suffix", {"http_proxy=PROXY", "no_proxy=rindlecot.example"},
        "proxy");
    row("a name and its port", {"http_proxy=PROXY", "no_proxy=NAME:ORIGIN"}, "direct");
    row("a name and another port", {"http_proxy=PROXY", "no_proxy=NAME:1"}, "proxy");
    to("a suffix", "myexample.com", {"http_proxy=PROXY", "no_proxy=*example.com"}, "direct");
    to("an address", "10.1.2.3", {"http_proxy=PROXY", "no_proxy=10.1.2.3"}, "direct");
    to("an address with a leading zero is none", "10.1.2.3",
       {"http_proxy=PROXY", "no_proxy=10.1.2.03"}, "proxy");
    to("a subnet", "192.0.2.7", {"http_proxy=PROXY", "no_proxy=192.0.2.0/24"}, "direct");
    to("a link-local address is no loopback", "169.254.1.1", {"http_proxy=PROXY"}, "proxy");
    to("SOCKS5 to an address", "10.1.2.3", {"all_proxy=socks5://SOCKS"}, "socks");
  }
  void proxySettingDecidesTheRoute() {
    QFETCH(QByteArray, destination);
    QFETCH(QByteArrayList, settings);
    QFETCH(QString, route);
    const QByteArray originPage("from the origin\0\xff", 17);
    const QByteArray hostPage("through the proxy\0\xff", 19);
    FixtureHost origin(gHost->sampleDir());
    QVERIFY(origin.start());
    origin.setAnswer("/x", 200, originPage);
    gHost->setAnswer("/x", 200, hostPage);
    SocksRelay socks(gHost->port());
    QVERIFY(socks.start());
    const QString name = QString::fromLatin1(destination);
    HttpExchange::MapHostForTests(name, QHostAddress::LocalHost);
    SetProxyVariables(settings, {{"NAME", destination},
                                 {"PROXY", "127.0.0.1:" + QByteArray::number(gHost->port())},
                                 {"SOCKS", "127.0.0.1:" + QByteArray::number(socks.port())},
                                 {"PORT", QByteArray::number(gHost->port())},
                                 {"ORIGIN", QByteArray::number(origin.port())}});
    const auto restore = qScopeGuard([&] { HttpExchange::MapHostForTests(name, {}); });
    static QStringList notes;
    notes.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { notes << text; });
    const auto keepHandler = qScopeGuard([previous] { qInstallMessageHandler(previous); });

    const QByteArray authority = destination + ":" + QByteArray::number(origin.port());
    const QByteArray url = "http://" + authority + "/x";
    Socket().Get(url.toStdString());
    if (route == "refused") {
      const QString error = QStringLiteral("Error %1").arg(HTTPSocket::kErrorProxy);
      QTRY_COMPARE(gLog.events, QStringList{error});
      Socket().Get(url.toStdString());
      QTRY_COMPARE(gLog.events, QStringList({error, error}));
      const QString variable = QString::fromLatin1(settings.first().split('=').first());
      QCOMPARE(notes.filter(variable).size(), 1);
      QVERIFY(notes.filter("secret").isEmpty());
    } else {
      QTRY_COMPARE(gLog.events.size(), 2);
      QCOMPARE(gLog.events.last(), "PageReceived " + QString::fromLatin1(url) + " 200");
      QCOMPARE(QByteArray::fromStdString(gLog.content), route == "direct" ? originPage : hostPage);
    }
    if (route == "proxy") {
      // The absolute URL and the three headers; no credentials of the setting.
      QCOMPARE(gHost->requests().size(), 1);
      QVERIFY(gHost->requests().first().startsWith("GET " + url + " HTTP/1.0\r\nHost: "));
      QVERIFY(!gHost->requests().first().contains("alice"));
    } else if (route == "socks") {
      const bool address = !QHostAddress(name).isNull();
      QCOMPARE(socks.targets(), QStringList{(address ? "address " : "name ") + authority});
      QCOMPARE(gHost->requests().size(), 1);
      QVERIFY(gHost->requests().first().startsWith("GET /x HTTP/1.0\r\nHost: " + authority));
    }
    QTest::qWait(100);
    QCOMPARE(origin.requests().size(), route == "direct" ? 1 : 0);
    if (route != "socks") QVERIFY(socks.targets().isEmpty());
    if (route != "proxy" && route != "socks") QVERIFY(gHost->requests().isEmpty());
  }

  // A new Get drops the old request wherever it is; nothing of it ever arrives.
  void newGetDropsTheOldRequest_data() {
    QTest::addColumn<QString>("stage");
    QTest::newRow("not yet connected") << "start";
    QTest::newRow("waiting for a slow answer") << "delay";
    QTest::newRow("host never answers") << "never";
  }
  void newGetDropsTheOldRequest() {
    QFETCH(QString, stage);
    if (stage == "delay") gHost->setDelay("/old", 300);
    if (stage == "never") gHost->setNeverAnswer("/old");
    HTTPSocket& socket = Socket();
    socket.Get("http://files.brindlecot.example/old");
    if (stage != "start") {
      QTRY_COMPARE(gHost->requestsFor("/old").size(), 1);
      QTRY_COMPARE(gLog.events, QStringList{"Connected"});
      QTest::qWait(100);
      QCOMPARE(gLog.events, QStringList{"Connected"});
      gLog.events.clear();
    }
    socket.Get(kListUrl.toStdString());
    QTRY_COMPARE(gLog.events.size(), 2);
    QCOMPARE(gLog.events.last(), "PageReceived " + QString::fromLatin1(kListUrl) + " 200");
    QTest::qWait(stage == "delay" ? 400 : 50);
    QCOMPARE(gLog.events.size(), 2);
    QTRY_COMPARE(gHost->openConnections(), 0);
    if (stage == "start") QVERIFY(gHost->requestsFor("/old").isEmpty());
  }

  // Handlers may start the next request or close the window from inside the event.
  void handlersMayReplaceTheRequestOrCloseTheWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Get from PageReceived") << "page-get";
    QTest::newRow("Get from Error") << "error-get";
    QTest::newRow("Close from PageReceived") << "page-close";
    QTest::newRow("Close from Error") << "error-close";
  }
  void handlersMayReplaceTheRequestOrCloseTheWindow() {
    QFETCH(QString, action);
    gHost->setCloseWithoutAnswer("/close");
    const bool onError = action.startsWith("error");
    const bool closes = action.endsWith("close");
    std::function<void()> next = [closes] {
      if (closes) {
        Implicit<SocketTestWindow>().Close();
      } else {
        Socket().Get("http://files.brindlecot.example/files/sparkle/1.0.9.txt");
      }
    };
    (onError ? gLog.onError : gLog.onPage) = next;
    Socket().Get(onError ? "http://files.brindlecot.example/close" : kListUrl.toStdString());
    QTRY_VERIFY(gLog.events.size() >= 2);
    if (closes) {
      QTRY_VERIFY(ImplicitIfOpen<SocketTestWindow>() == nullptr);
      QTest::qWait(50);
      QCOMPARE(gLog.events.size(), 2);
    } else {
      QTRY_COMPARE(gLog.events.size(), 4);
      QCOMPARE(gLog.events.last(),
               "PageReceived http://files.brindlecot.example/files/sparkle/1.0.9.txt 200");
      QCOMPARE(gLog.content, std::string("noupdate"));
    }
  }

  void closingTheWindowSilencesTheSocket() {
    gHost->setDelay(kListPath, 200);
    Socket().Get(kListUrl.toStdString());
    QTRY_COMPARE(gLog.events, QStringList{"Connected"});
    Implicit<SocketTestWindow>().Close();
    QTest::qWait(400);
    QCOMPARE(gLog.events, QStringList{"Connected"});
  }

  void declaredPropertiesAndEventsAreChecked() {
    SocketTestWindow& window = Implicit<SocketTestWindow>();
    HTTPSocket other(window, "other");
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, other.SetProperty("Port", "80"));
    // The URL names host and port: a socket's own address, port or yielding is refused.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, other.SetProperty("Address", "a.example"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, other.SetProperty("Port", 80));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, other.SetProperty("yield", true));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, other.SetProperty("Text", "x"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             other.InstallEventHandler("Error", PlainHandler([] {})));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             other.InstallEventHandler("DocumentComplete", TextHandler()));
  }
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RuntimeInit(argc, argv);
  FixtureHost host(QString::fromUtf8(kSampleDirectory));
  if (!host.start()) qFatal("the loopback host could not listen");
  gHost = &host;
  SocksRelay socks(host.port());
  if (!socks.start()) qFatal("the SOCKS5 relay could not listen");
  gSocks = &socks;
  // Every outside host goes through the loopback host, as in the demo run.
  qputenv("http_proxy", host.proxyUrl().toLatin1());
  qputenv("HTTP_PROXY", host.proxyUrl().toLatin1());
  qunsetenv("no_proxy");
  qunsetenv("NO_PROXY");
  TestHttpSocket suite;
  const int result = QTest::qExec(&suite, argc, argv);
  ReleaseImplicitWindows();
  return result;
}

#include "test_httpsocket.moc"
