// The web engine is loaded with the first web view, not at start; a view never hands a
// foreign URL (ventrilo://) to the system: the program does that itself, once; and the engine
// takes each request the way the program's own client takes it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <optional>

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
// says which destination it was for. Names and addresses alike lead to the loopback origin
// when a request goes direct, in the program and in the engine. The last three only the engine
// reaches: the one secure page, and a WebSocket of each kind that a page on the loopback origin
// opens.
const QStringList kDestinations = {"http://brindlecot.example/a", "http://www.brindlecot.example/b",
                                   "http://other.example/c",      "http://127.0.0.1/d",
                                   "http://myexample.com/e",      "http://192.0.2.7/f",
                                   "http://10.1.2.3/g",           "http://169.254.1.1/h",
                                   "https://secure.example/i",    "ws://socket.example/j",
                                   "wss://socket.example/k"};
const QStringList kMappedHosts = {
    "brindlecot.example", "www.brindlecot.example", "other.example", "myexample.com",
    "secure.example",     "socket.example",         "192.0.2.7",     "10.1.2.3",
    "169.254.1.1"};
constexpr qsizetype kPlainDestinations = 8;
constexpr qsizetype kSockets = 2;

// The pages each destination shows: the origin's when the request went direct, the loopback
// host's when it went through a proxy.
const QByteArray kOriginPage = "<title>origin</title>";
const QByteArray kProxiedPage = "<title>through the proxy</title>";

// An origin for direct requests: it notes each request line and answers a small page; a TLS
// greeting is noted as "TLS" and the port it came to, and dropped. Its page /open/j opens the
// WebSocket destination /j, and retitles itself once the socket has ended, whichever way. The
// secure socket has a port of its own, so that a proxy asked for a tunnel can tell the two
// sockets apart by the authority alone.
class Origin : public QObject {
 public:
  Origin() {
    for (QTcpServer* server : {&main_, &secureSocket_}) {
      server->listen(QHostAddress::LocalHost);
      connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
    }
  }
  quint16 serverPort() const { return main_.serverPort(); }
  // The port a request to `destination` finds the origin at.
  quint16 portFor(const QUrl& destination) const {
    return destination.scheme() == "wss" ? secureSocket_.serverPort() : main_.serverPort();
  }
  QStringList lines;

 private:
  void accept(QTcpServer* server) {
    while (QTcpSocket* peer = server->nextPendingConnection()) {
      connect(peer, &QTcpSocket::readyRead, peer, [this, peer] { read(peer); });
      connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
    }
  }

  void read(QTcpSocket* peer) {
    if (peer->peek(1) == "\x16") {
      lines << "TLS " + QString::number(peer->localPort());
      peer->abort();
      return;
    }
    if (!peer->canReadLine()) return;
    const QString line = QString::fromLatin1(peer->readLine().trimmed());
    lines << line;
    QByteArray page = kOriginPage;
    if (line.startsWith("GET /open/")) {
      const QString path = '/' + line.section(' ', 1, 1).section('/', 2);
      QUrl socket;
      for (const QString& destination : kDestinations) {
        if (QUrl(destination).path() == path) socket = QUrl(destination);
      }
      socket.setPort(portFor(socket));
      page = "<title>socket pending</title><script>new WebSocket('" + socket.toEncoded() +
             "').onclose = () => { document.title = 'socket closed'; };</script>";
    }
    peer->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                QByteArray::number(page.size()) + "\r\n\r\n" + page);
    peer->disconnectFromHost();
  }

  QTcpServer main_;
  QTcpServer secureSocket_;
};

// The route each destination's request took, a letter each: "d" direct to the origin, "p" to
// the loopback host as a proxy (absolute form, or CONNECT for the secure page and the
// sockets), "s" through the SOCKS5 proxy (to the same host in origin form, or the tunnel asked
// of the proxy), "n" none; more than one letter for a destination joined by '+'.
QStringList RoutesTaken(const Origin& origin, const SocksRelay& socks) {
  QStringList routes;
  for (const QString& destination : kDestinations) {
    const QUrl url(destination);
    const QString port = QString::number(origin.portFor(url));
    const QString authority = url.host() + ':' + port;
    const bool secure = url.scheme() == "https" || url.scheme() == "wss";
    const bool tunnelled = secure || url.scheme() == "ws";
    const QString originForm = "GET " + url.path() + ' ';
    QStringList taken;
    if (secure ? origin.lines.contains("TLS " + port)
               : origin.lines.contains(originForm + "HTTP/1.1") ||
                     origin.lines.contains(originForm + "HTTP/1.0"))
      taken << "d";
    for (const QByteArray& request : Host().requests()) {
      const QString line = QString::fromLatin1(request.left(request.indexOf('\r')));
      if (line.startsWith(tunnelled ? "CONNECT " + authority + ' '
                                    : "GET http://" + authority + url.path() + ' '))
        taken << "p";
      if (!tunnelled && line.startsWith(originForm)) taken << "s";
    }
    if (tunnelled && socks.targets().contains("name " + authority)) taken << "s";
    taken.removeDuplicates();
    routes << (taken.isEmpty() ? "n" : taken.join('+'));
  }
  return routes;
}

// A desktop session whose proxy configuration Qt reads as it does a KDE desktop's: through
// libproxy's KDE reader (a module scripts/test.sh unpacks into the build folder, nothing
// installed) and our stand-in for KDE's settings reader (tests/support/desktop), which answers
// from the kioslaverc in the session's settings folder, else with its defaults: no proxy.
// libproxy takes its readers, and the folders they watch, once, with the first proxy question a
// process asks: the session begins with the suite, but its folder is made only while a row has
// the desktop name a proxy. libproxy reads the settings afresh when the file comes and goes.
class DesktopSession {
 public:
  bool start() {
    const QString modules = QStringLiteral(DESKTOP_PROXY_MODULES);
    if (!QFile::exists(modules + "/config_kde.so")) return false;
    folder_ = QDir::temp().filePath(
        QStringLiteral("brindlecot-desktop-%1").arg(QCoreApplication::applicationPid()));
    qputenv("KDE_FULL_SESSION", "true");
    qputenv("PX_MODULE_PATH", modules.toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", folder_.toLocal8Bit());
    qputenv("PATH", QByteArray(DESKTOP_TOOLS) + ':' + qgetenv("PATH"));
    return true;
  }
  bool started() const { return !folder_.isEmpty(); }
  const QString& folder() const { return folder_; }

 private:
  QString folder_;
};

DesktopSession gDesktop;

// While it lasts, the desktop names `proxy` for every scheme ("http://host port", as KDE writes
// it), from the session's settings folder, made for it and gone with it.
class DesktopProxy {
 public:
  explicit DesktopProxy(const QByteArray& proxy) {
    // Made here and nowhere else: a folder already there is not ours to write in.
    if (!QDir().mkdir(gDesktop.folder())) qFatal("cannot make %s", qPrintable(gDesktop.folder()));
    QFile settings(gDesktop.folder() + "/kioslaverc");
    if (!settings.open(QIODevice::WriteOnly)) qFatal("no kioslaverc");
    settings.write("ProxyType=1\nhttpProxy=" + proxy + "\nhttpsProxy=" + proxy + "\n");
  }
  ~DesktopProxy() { QDir(gDesktop.folder()).removeRecursively(); }
  DesktopProxy(const DesktopProxy&) = delete;
  DesktopProxy& operator=(const DesktopProxy&) = delete;
};

}  // namespace

class WebEngineLateTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (!gDesktop.start()) qWarning("libproxy's KDE reader is not in the build folder");
  }

  void cleanup() {
    if (PageWindow* window = ImplicitIfOpen<PageWindow>()) window->Close();
    StopProgram();
    // A desktop's settings last no longer than the row that has them.
    if (gDesktop.started()) QVERIFY(!QFileInfo::exists(gDesktop.folder()));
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
  // setting) take the same route, and the page each shows is the one that route leads to: a
  // proxy never named by one and missed by the other, and a setting refused by one is refused
  // by both, with one line that keeps the password out. A proxy switch of the user's own in
  // the engine's flags or arguments is refused by the engine alone. Whatever the engine was
  // given, a process started afterwards sees the engine's variable as the user left it.
  void engineTakesTheProgramsRoute_data() {
    // PROXY, SOCKS: host:port; ORIGIN: port. "--webEngineArgs": the engine's arguments go on
    // the command line instead of in its variable, with each "ARG=" value among them.
    // "DESKTOP=": the proxy the desktop's configuration names.
    QTest::addColumn<QByteArrayList>("settings");
    // A letter for each of kDestinations, in order (see RoutesTaken): the program's and the
    // engine's, or the program's then the engine's when they differ.
    QTest::addColumn<QStringList>("routes");
    const auto row = [](const char* name, QByteArrayList settings, QStringList routes) {
      QTest::newRow(name) << settings << routes;
    };
    row("an HTTP proxy", {"http_proxy=http://PROXY"}, {"pppdppppppp"});
    row("a raw @ in the password", {"http_proxy=http://alice:p@ss@PROXY"}, {"pppdppppppp"});
    row("SOCKS5 in all_proxy", {"all_proxy=socks5://SOCKS"}, {"sssdsssssss"});
    row("SOCKS5 in ALL_PROXY", {"ALL_PROXY=socks5h://SOCKS"}, {"sssdsssssss"});
    row("SOCKS5 in http_proxy", {"http_proxy=socks5://SOCKS"}, {"sssdsssssss"});
    row("http_proxy before HTTP_PROXY", {"http_proxy=http://PROXY", "HTTP_PROXY=socks5://SOCKS"},
        {"pppdppppppp"});
    row("NO_PROXY alone", {"http_proxy=PROXY", "NO_PROXY=www.brindlecot.example"}, {"pdpdppppppp"});
    row("no_proxy before NO_PROXY",
        {"http_proxy=PROXY", "no_proxy=other.example", "NO_PROXY=www.brindlecot.example"},
        {"ppddppppppp"});
    row("a bare domain", {"http_proxy=PROXY", "no_proxy=brindlecot.example"}, {"ddpdppppppp"});
    row("a name and port", {"all_proxy=socks5://SOCKS", "no_proxy=other.example:ORIGIN"},
        {"ssddsssssss"});
    row("a name and another port", {"http_proxy=PROXY", "no_proxy=other.example:1"},
        {"pppdppppppp"});
    row("a suffix", {"http_proxy=PROXY", "no_proxy=*example.com"}, {"pppddpppppp"});
    row("a subnet", {"http_proxy=PROXY", "no_proxy=192.0.2.0/24"}, {"pppdpdppppp"});
    row("an address", {"http_proxy=PROXY", "no_proxy=10.1.2.3"}, {"pppdppdpppp"});
    row("an address with a leading zero is none", {"http_proxy=PROXY", "no_proxy=10.1.2.03"},
        {"pppdppppppp"});
    row("everything exempt", {"http_proxy=PROXY", "no_proxy=*"}, {"ddddddddddd"});
    row("empty: no proxy", {"http_proxy="}, {"ddddddddddd"});
    row("nothing set: the system's configuration", {}, {"ddddddddddd"});
    row("nothing set: the desktop's configuration names a proxy", {"DESKTOP=http://127.0.0.1 PORT"},
        {"pppdppppppp"});
    row("https_proxy for the secure alone", {"https_proxy=http://PROXY"}, {"ddddddddpnp"});
    row("https_proxy before HTTPS_PROXY",
        {"https_proxy=http://PROXY", "HTTPS_PROXY=socks5://SOCKS"}, {"ddddddddpnp"});
    // The engine sends a WebSocket by its https route: where that is not the program's http
    // route, the plain socket goes nowhere, never direct nor to the other proxy; the secure one
    // goes by the https route on both sides.
    row("an http_proxy refused beside an https_proxy",
        {"http_proxy=socks4://SOCKS", "https_proxy=http://PROXY"}, {"nnndnnnnpnp"});
    row("SOCKS5 in http_proxy beside an HTTP https_proxy",
        {"http_proxy=socks5://SOCKS", "https_proxy=http://PROXY"}, {"sssdsssspnp"});
    row("HTTPS_PROXY beside http_proxy", {"http_proxy=PROXY", "HTTPS_PROXY=socks5://SOCKS"},
        {"pppdppppsns"});
    row("https_proxy empty beside http_proxy", {"http_proxy=PROXY", "https_proxy="},
        {"pppdppppdnd"});
    row("https_proxy empty: the secure go direct", {"all_proxy=socks5://SOCKS", "https_proxy="},
        {"sssdssssdnd"});
    row("an https_proxy refused", {"http_proxy=PROXY", "https_proxy=socks4://SOCKS"},
        {"pppdppppnnn"});
    row("an address that is none", {"http_proxy=http://127.0.0.300:9"}, {"nnndnnnnnnn"});
    row("a proxy with a leading zero", {"http_proxy=http://127.0.0.01:PORT"}, {"nnndnnnnnnn"});
    row("an IPv6 zone", {"http_proxy=http://[fe80::1%lo]:9"}, {"nnndnnnnnnn"});
    row("text after the brackets", {"http_proxy=http://[::1]x8080"}, {"nnndnnnnnnn"});
    row("SOCKS4, and a password", {"all_proxy=socks4://alice:secret@SOCKS"}, {"nnndnnnnnnn"});
    row("the user's --no-proxy-server",
        {"http_proxy=PROXY", "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-proxy-server"},
        {"pppdppppppp", "nnndnnnnnnn"});
    row("the user's --proxy-bypass-list",
        {"http_proxy=PROXY", "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --proxy-bypass-list=*"},
        {"pppdppppppp", "nnndnnnnnnn"});
    row("the user's --proxy-pac-url",
        {"http_proxy=PROXY",
         "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --proxy-pac-url=http://PROXY/proxy.pac"},
        {"pppdppppppp", "nnndnnnnnnn"});
    // The engine's requests all fail, those to a host no_proxy names among them.
    row("the user's --proxy-auto-detect, and no_proxy",
        {"http_proxy=PROXY", "no_proxy=other.example",
         "QTWEBENGINE_CHROMIUM_FLAGS=--proxy-auto-detect --disable-gpu"},
        {"ppddppppppp", "nnndnnnnnnn"});
    row("the user's --proxy-server alone",
        {"QTWEBENGINE_CHROMIUM_FLAGS=--proxy-server=http://PROXY --disable-gpu"},
        {"ddddddddddd", "nnndnnnnnnn"});
    row("engine arguments after --webEngineArgs",
        {"http_proxy=PROXY", "no_proxy=other.example", "--webEngineArgs"}, {"ppddppppppp"});
    row("a proxy switch after --webEngineArgs",
        {"http_proxy=PROXY", "--webEngineArgs", "ARG=--proxy-server=http://PROXY"},
        {"pppdppppppp", "nnndnnnnnnn"});
  }

  void engineTakesTheProgramsRoute() {
    QFETCH(QByteArrayList, settings);
    QFETCH(QStringList, routes);
    const QStringList expected = routes.first().split("");
    const QStringList program = expected.mid(1, kPlainDestinations);
    const QStringList engine = routes.last().split("").mid(1, kDestinations.size());
    Host().clearRequests();
    Origin origin;
    SocksRelay socks(Host().port());
    QVERIFY(socks.start());
    const QByteArray userFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto restore = qScopeGuard([&] {
      RestoreProxyVariables(Host().proxyUrl());
      qputenv("QTWEBENGINE_CHROMIUM_FLAGS", userFlags);
      for (const QString& host : kMappedHosts) HttpExchange::MapHostForTests(host, {});
      Host().clearOverrides();
    });
    const bool onCommandLine = settings.removeAll("--webEngineArgs") > 0;
    QStringList arguments;
    QByteArray desktop;
    for (const QByteArray& setting : settings) {
      if (setting.startsWith("ARG=")) arguments << QString::fromLatin1(setting.mid(4));
      if (setting.startsWith("DESKTOP=")) desktop = setting.mid(8);
    }
    settings.erase(std::remove_if(settings.begin(), settings.end(),
                                  [](const QByteArray& s) {
                                    return s.startsWith("ARG=") || s.startsWith("DESKTOP=");
                                  }),
                   settings.end());
    if (!desktop.isEmpty() && !gDesktop.started()) {
      QSKIP("libproxy's KDE reader is not in the build folder (scripts/test.sh unpacks it)");
    }
    const QList<QPair<QByteArray, QByteArray>> placeholders = {
        {"ORIGIN", QByteArray::number(origin.serverPort())},
        {"PROXY", "127.0.0.1:" + QByteArray::number(Host().port())},
        {"SOCKS", "127.0.0.1:" + QByteArray::number(socks.port())},
        {"PORT", QByteArray::number(Host().port())}};
    SetProxyVariables(settings, placeholders);
    for (const auto& [placeholder, text] : placeholders) desktop.replace(placeholder, text);
    std::optional<DesktopProxy> desktopProxy;
    if (!desktop.isEmpty()) desktopProxy.emplace(desktop);
    for (QString& argument : arguments) {
      for (const auto& [placeholder, text] : placeholders)
        argument.replace(QString::fromLatin1(placeholder), QString::fromLatin1(text));
    }
    QStringList urls;
    for (const QString& destination : kDestinations) {
      QUrl url(destination);
      url.setPort(origin.portFor(url));
      Host().setAnswer(url.path(), 200, kProxiedPage, {{"Content-Type", "text/html"}});
      // The engine is led to a socket by the origin's page that opens it.
      urls << (url.scheme().startsWith("ws")
                   ? "http://127.0.0.1:" + QString::number(origin.serverPort()) + "/open" +
                         url.path()
                   : url.toString());
    }

    // The program's own client; the names lead to the origin when a request goes direct.
    for (const QString& host : kMappedHosts)
      HttpExchange::MapHostForTests(host, QHostAddress::LocalHost);
    QStringList answers;
    for (const QString& url : urls.mid(0, kPlainDestinations)) {
      HttpExchange exchange;
      QSignalSpy finished(&exchange, &HttpExchange::finished);
      QSignalSpy failed(&exchange, &HttpExchange::failed);
      exchange.start(url.toLatin1());
      QVERIFY(WaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }));
      answers << (failed.isEmpty() ? exchange.takeBody().c_str()
                                   : "error " + failed.first().first().toString());
    }
    QCOMPARE(RoutesTaken(origin, socks).mid(0, kPlainDestinations), program);
    for (qsizetype i = 0; i < program.size(); ++i) {
      const QString page = program.at(i) == "d"   ? QString(kOriginPage)
                           : program.at(i) == "n" ? QStringLiteral("error -10")
                                                  : QString(kProxiedPage);
      QCOMPARE(answers.at(i), page);
    }

    // The engine, in a process of its own, its names led to the origin the same way.
    Host().clearRequests();
    origin.lines.clear();
    socks.clear();
    QString rules = "--host-resolver-rules=";
    for (const QString& host : kMappedHosts) {
      rules += "MAP " + host + " 127.0.0.1, ";
      if (host == "brindlecot.example") rules += "MAP *.brindlecot.example 127.0.0.1, ";
    }
    rules.chop(2);
    // The probe's environment is this process's, with the row's proxy variables only.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (onCommandLine) {
      environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
      arguments.prepend(rules);
      arguments.prepend("--disable-gpu");
      arguments.prepend("--webEngineArgs");
    } else {
      environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                         environment.value("QTWEBENGINE_CHROMIUM_FLAGS") + " \"" + rules + '"');
    }
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(ROUTE_PROBE_PATH, urls + arguments);
    QVERIFY(WaitFor([&] { return probe.state() == QProcess::NotRunning; }, 120000));
    const QString said = QString::fromUtf8(probe.readAllStandardOutput());
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    QVERIFY2(!said.contains("no end") && probe.exitCode() == 0, qPrintable(said + errors));
    QCOMPARE(RoutesTaken(origin, socks), engine);
    const QStringList ends = said.split('\n');
    for (qsizetype i = 0; i < kPlainDestinations; ++i) {
      const QString end = engine.at(i) == "d"   ? "complete | origin"
                          : engine.at(i) == "n" ? "error"
                                                : "complete | through the proxy";
      QVERIFY2(ends.at(i).startsWith(end), qPrintable(ends.at(i)));
    }
    for (qsizetype i = kDestinations.size() - kSockets; i < kDestinations.size(); ++i)
      QVERIFY2(ends.at(i) == "complete | socket closed", qPrintable(ends.at(i)));
    QVERIFY2(ends.at(kDestinations.size()) ==
                 "child's engine flags: " +
                     (onCommandLine ? "(unset)" : environment.value("QTWEBENGINE_CHROMIUM_FLAGS")),
             qPrintable(ends.value(kDestinations.size())));
    // Names go to the proxy as they stand: nothing is looked up here.
    for (const QString& target : socks.targets())
      QVERIFY2(kMappedHosts.contains(target.section(' ', 1).section(':', 0, 0)),
               qPrintable(target));
    // A socket stopped because the engine's route for it is not the program's is not refused
    // for its setting: only the pages count.
    const int refusals = errors.count("Brindlecot: not using");
    QVERIFY2(refusals == (engine.mid(0, kDestinations.size() - kSockets).contains("n") ? 1 : 0),
             qPrintable(errors.split('\n').filter("not using").join('\n')));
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
