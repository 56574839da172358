// The web engine is loaded with the first web view, not at start; a view never hands a
// foreign URL (ventrilo://) to the system: the program does that itself, once; and the engine
// takes each request the way the program's own client takes it.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWidget>

#include "Framework.h"
#include "Hosts.h"
#include "HttpExchange.h"
#include "SocksRelay.h"
#include "TestSupport.h"

namespace {

bool EngineMapped() {
  QFile maps("/proc/self/maps");
  if (!maps.open(QIODevice::ReadOnly)) qFatal("no /proc/self/maps");
  return maps.readAll().contains("libQt6WebEngineCore");
}

// A window with nothing but a web view whose events are counted.
class PageWindow : public Window {
 public:
  static constexpr const char* kClassName = "PageWindow";
  static inline int completed = 0;
  void Complete(const std::string&) { ++completed; }

 protected:
  const WindowDeclaration& Declaration() const override {
    static const WindowDeclaration d{
        .properties = {{"Title", "Page"}, {"Width", 400}, {"Height", 300}}, .controls = [] {
          std::vector<ControlDeclaration> c;
          c.push_back(Declare<HTMLViewer>("page", {0, 0, 400, 300})
                          .On("DocumentComplete", &PageWindow::Complete));
          return c;
        }()};
    return d;
  }
};

HTMLViewer& Page() {
  return Implicit<PageWindow>().Find<HTMLViewer>("page");
}

const std::string kVentriloUrl = "ventrilo://vent.ironlantern.example:3784/?servername=Lobby";

// Where the requests of a route test go: each destination's own path, so that every request
// says which destination it was for.
const QStringList kDestinations = {"brindlecot.example/a", "www.brindlecot.example/b",
                                   "other.example/c", "127.0.0.1/d"};

// An origin for direct requests: it notes each request line and answers a small page.
class Origin : public QTcpServer {
 public:
  Origin() {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* peer = nextPendingConnection()) {
        connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
          if (!peer->canReadLine()) return;
          lines << QString::fromLatin1(peer->readLine().trimmed());
          peer->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nok");
          peer->disconnectFromHost();
        });
        connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
      }
    });
  }
  QStringList lines;
};

// The route each destination's request took: "direct" to the origin, "proxy" to the loopback
// host in absolute form, "socks" through the SOCKS5 proxy to the same host in origin form, or
// "none"; more than one joined by '+'.
QStringList RoutesTaken(const Origin& origin, quint16 port) {
  QStringList routes;
  for (const QString& destination : kDestinations) {
    const QString path = destination.mid(destination.indexOf('/'));
    const QString absolute = "GET http://" + destination.left(destination.indexOf('/')) + ':' +
                             QString::number(port) + path + ' ';
    QStringList taken;
    if (!origin.lines.filter(QRegularExpression("^GET " + path + ' ')).isEmpty()) taken << "direct";
    for (const QByteArray& request : Host().requests()) {
      if (request.startsWith(absolute.toLatin1())) taken << "proxy";
      if (request.startsWith(("GET " + path + ' ').toLatin1())) taken << "socks";
    }
    taken.removeDuplicates();
    routes << (taken.isEmpty() ? "none" : taken.join('+'));
  }
  return routes;
}

}  // namespace

class WebEngineLateTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    if (PageWindow* window = ImplicitIfOpen<PageWindow>()) window->Close();
    StopProgram();
  }

  // First, before any other test has made a view.
  void engineMappedWithTheFirstView() {
    QVERIFY(!EngineMapped());
    StartProgram();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QVERIFY(WaitFor([] { return Host().requests().size() >= 1; }));
    QVERIFY2(!EngineMapped(), "the main window has no web view");
    LoadAndWait(std::string("http://") + kStatusHost + "/ventrilo/elsewhere.html");
    QVERIFY(EngineMapped());
  }

  // For each setting, the program's own requests and the engine's (started afresh with that
  // setting) take the same route: a proxy never named by one and missed by the other, and a
  // setting refused by one is refused by both, with one line that keeps the password out.
  void engineTakesTheProgramsRoute_data() {
    QTest::addColumn<QByteArrayList>("settings");  // PROXY, SOCKS: host:port; ORIGIN: port
    QTest::addColumn<QStringList>("routes");       // for kDestinations, in order
    const auto row = [](const char* name, QByteArrayList settings, QStringList routes) {
      QTest::newRow(name) << settings << routes;
    };
    const QStringList proxied = {"proxy", "proxy", "proxy", "direct"};
    const QStringList socks = {"socks", "socks", "socks", "direct"};
    const QStringList refused = {"none", "none", "none", "direct"};
    const QStringList direct = {"direct", "direct", "direct", "direct"};
    row("an HTTP proxy", {"http_proxy=http://PROXY"}, proxied);
    row("a raw @ in the password", {"http_proxy=http://alice:p@ss@PROXY"}, proxied);
    row("SOCKS5 in all_proxy", {"all_proxy=socks5://SOCKS"}, socks);
    row("SOCKS5 in ALL_PROXY", {"ALL_PROXY=socks5h://SOCKS"}, socks);
    row("SOCKS5 in http_proxy", {"http_proxy=socks5://SOCKS"}, socks);
    row("NO_PROXY alone", {"http_proxy=PROXY", "NO_PROXY=www.brindlecot.example"},
        {"proxy", "direct", "proxy", "direct"});
    row("a bare domain", {"http_proxy=PROXY", "no_proxy=brindlecot.example"},
        {"direct", "direct", "proxy", "direct"});
    row("a name and port", {"all_proxy=socks5://SOCKS", "no_proxy=other.example:ORIGIN"},
        {"socks", "socks", "direct", "direct"});
    row("everything exempt", {"http_proxy=PROXY", "no_proxy=*"}, direct);
    row("empty: no proxy", {"http_proxy="}, direct);
    row("nothing set: the system's configuration", {}, direct);
    row("an address that is none", {"http_proxy=http://127.0.0.300:9"}, refused);
    row("an IPv6 zone", {"http_proxy=http://[fe80::1%lo]:9"}, refused);
    row("SOCKS4, and a password", {"all_proxy=socks4://alice:secret@SOCKS"}, refused);
  }

  void engineTakesTheProgramsRoute() {
    QFETCH(QByteArrayList, settings);
    QFETCH(QStringList, routes);
    Host().clearRequests();
    Origin origin;
    SocksRelay socks(Host().port());
    QVERIFY(socks.start());
    const char* const names[] = {"brindlecot.example", "www.brindlecot.example", "other.example"};
    const auto restore = qScopeGuard([&names] {
      RestoreProxyVariables(Host().proxyUrl());
      for (const char* name : names) HttpExchange::MapHostForTests(name, {});
    });
    SetProxyVariables(settings, {{"ORIGIN", QByteArray::number(origin.serverPort())},
                                 {"PROXY", "127.0.0.1:" + QByteArray::number(Host().port())},
                                 {"SOCKS", "127.0.0.1:" + QByteArray::number(socks.port())}});
    QStringList urls;
    for (const QString& destination : kDestinations) {
      urls << "http://" + QString(destination)
                              .replace('/', ':' + QString::number(origin.serverPort()) + '/');
    }

    // The program's own client; the names lead to the origin when a request goes direct.
    for (const char* name : names) HttpExchange::MapHostForTests(name, QHostAddress::LocalHost);
    for (const QString& url : urls) {
      HttpExchange exchange;
      QSignalSpy finished(&exchange, &HttpExchange::finished);
      QSignalSpy failed(&exchange, &HttpExchange::failed);
      exchange.start(url.toLatin1());
      QVERIFY(WaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }));
    }
    QCOMPARE(RoutesTaken(origin, origin.serverPort()), routes);

    // The engine, in a process of its own, its names led to the origin the same way.
    Host().clearRequests();
    origin.lines.clear();
    // The probe's environment is this process's, with the row's proxy variables only.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                       environment.value("QTWEBENGINE_CHROMIUM_FLAGS") +
                           " \"--host-resolver-rules=MAP brindlecot.example 127.0.0.1, MAP "
                           "*.brindlecot.example 127.0.0.1, MAP other.example 127.0.0.1\"");
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(ROUTE_PROBE_PATH, urls);
    QVERIFY(WaitFor([&] { return probe.state() == QProcess::NotRunning; }, 120000));
    const QString said = QString::fromUtf8(probe.readAllStandardOutput());
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    QVERIFY2(!said.contains("no end") && probe.exitCode() == 0, qPrintable(said + errors));
    QCOMPARE(RoutesTaken(origin, origin.serverPort()), routes);
    for (const QString& target : socks.targets())
      QVERIFY2(target.startsWith("name "), qPrintable(target));
    const int refusals = errors.count("Brindlecot: not using");
    QCOMPARE(refusals, routes.contains("none") ? 1 : 0);
    QVERIFY(!errors.contains("secret"));
  }

  void foreignSchemeStaysInTheView_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("loaded") << "load";
    QTest::newRow("a script leads there") << "script";
    QTest::newRow("a link clicked") << "click";
  }

  void foreignSchemeStaysInTheView() {
    QFETCH(QString, how);
    UrlCatcher catcher({"ventrilo"});
    const QByteArray link = "<a id='go' href='" + QByteArray(kVentriloUrl.c_str()) +
                            "' style='display:block;height:300px'>Connect</a>";
    Host().setAnswer("/ventrilo/link.html", 200, "<html><body style='margin:0'>" + link,
                     {{"Content-Type", "text/html"}});
    Host().setAnswer("/ventrilo/script.html", 200,
                     "<html><body onload=\"setTimeout(() => location.href = '" +
                         QByteArray(kVentriloUrl.c_str()) + "', 0)\">" + link,
                     {{"Content-Type", "text/html"}});
    const std::string pages = std::string("http://") + kStatusHost + "/ventrilo/";
    if (how == "load") {
      Page().LoadURL(kVentriloUrl);
    } else if (how == "script") {
      LoadAndWait(pages + "script.html");
    } else {
      LoadAndWait(pages + "link.html");
      QWidget* view = Page().Widget();
      QVERIFY(QTest::qWaitForWindowExposed(view->window()));
      QVERIFY(WaitFor([&] { return view->focusProxy() != nullptr; }));
      QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40));
    }
    // The engine decides on a navigation as it starts: once a later page has loaded, it is long
    // decided.
    QTest::qWait(500);
    LoadAndWait(pages + "elsewhere.html");
    QVERIFY2(catcher.urls.isEmpty(), qPrintable(catcher.urls.value(0).toString()));
  }

 private:
  static void LoadAndWait(const std::string& url) {
    const int before = PageWindow::completed;
    Page().LoadURL(url);
    QVERIFY2(EngineMapped(), "the web view module was not found");
    QVERIFY(WaitFor([&] { return PageWindow::completed > before; }, 30000));
  }
};

QTEST_MAIN(WebEngineLateTest)
#include "test_webengine_late.moc"
