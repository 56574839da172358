// The web engine is loaded with the first web view, not at start; a view never hands a
// foreign URL (ventrilo://) to the system: the program does that itself, once; and the engine
// takes each request the way the program's own client takes it.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <algorithm>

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
// when a request goes direct, in the program and in the engine. The last two only the engine
// reaches: the one secure destination, and a WebSocket that a page on the loopback origin opens.
const QStringList kDestinations = {"http://brindlecot.example/a", "http://www.brindlecot.example/b",
                                   "http://other.example/c",      "http://127.0.0.1/d",
                                   "http://myexample.com/e",      "http://192.0.2.7/f",
                                   "http://10.1.2.3/g",           "http://169.254.1.1/h",
                                   "https://secure.example/i",    "ws://socket.example/j"};
const QStringList kMappedHosts = {
    "brindlecot.example", "www.brindlecot.example", "other.example", "myexample.com",
    "secure.example",     "socket.example",         "192.0.2.7",     "10.1.2.3",
    "169.254.1.1"};
constexpr qsizetype kPlainDestinations = 8;

// The pages each destination shows: the origin's when the request went direct, the loopback
// host's when it went through a proxy.
const QByteArray kOriginPage = "<title>origin</title>";
const QByteArray kProxiedPage = "<title>through the proxy</title>";

// An origin for direct requests: it notes each request line and answers a small page; a TLS
// greeting is noted as "TLS" and dropped. Its page /socket opens the WebSocket destination and
// retitles itself once the socket has ended, whichever way.
class Origin : public QTcpServer {
 public:
  Origin() {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* peer = nextPendingConnection()) {
        connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
          if (peer->peek(1) == "\x16") {
            lines << "TLS";
            peer->abort();
            return;
          }
          if (!peer->canReadLine()) return;
          const QString line = QString::fromLatin1(peer->readLine().trimmed());
          lines << line;
          QUrl socket(kDestinations.last());
          socket.setPort(serverPort());
          const QByteArray page =
              line.startsWith("GET /socket ")
                  ? "<title>socket pending</title><script>new WebSocket('" + socket.toEncoded() +
                        "').onclose = () => { document.title = 'socket closed'; };</script>"
                  : kOriginPage;
          peer->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(page.size()) + "\r\n\r\n" + page);
          peer->disconnectFromHost();
        });
        connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
      }
    });
  }
  QStringList lines;
};

// The route each destination's request took, a letter each: "d" direct to the origin, "p" to
// the loopback host as a proxy (absolute form, or CONNECT for the secure one and the socket),
// "s" through the SOCKS5 proxy (to the same host in origin form, or the tunnel asked of the
// proxy), "n" none; more than one letter for a destination joined by '+'.
QStringList RoutesTaken(const Origin& origin, const SocksRelay& socks) {
  QStringList routes;
  const QString port = QString::number(origin.serverPort());
  for (const QString& destination : kDestinations) {
    const QUrl url(destination);
    const QString authority = url.host() + ':' + port;
    const bool secure = url.scheme() == "https";
    const bool tunnelled = secure || url.scheme() == "ws";
    const QString originForm = "GET " + url.path() + ' ';
    QStringList taken;
    if (secure ? origin.lines.contains("TLS")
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
// installed) and a settings reader of our own on the PATH, which answers from a kioslaverc in a
// folder of the suite's. The session lasts the whole suite: libproxy takes its readers once,
// with the first proxy question a process asks. It names no proxy until a row says so.
class DesktopSession {
 public:
  bool start() {
    const QString modules = QStringLiteral(DESKTOP_PROXY_MODULES);
    if (!QFile::exists(modules + "/config_kde.so") || !folder_.isValid()) return false;
    QDir(folder_.path()).mkdir("bin");
    QFile reader(folder_.filePath("bin/kreadconfig5"));
    if (!reader.open(QIODevice::WriteOnly)) return false;
    reader.write(
        "#!/bin/sh\n"
        "# The value of --key in the kioslaverc one folder up, else --default.\n"
        "key= default=\n"
        "while [ $# -gt 0 ]; do\n"
        "  case \"$1\" in --key) key=$2; shift ;; --default) default=$2; shift ;; esac\n"
        "  shift\n"
        "done\n"
        "value=$(sed -n \"s/^$key=//p\" \"$(dirname \"$0\")/../kioslaverc\")\n"
        "printf '%s\\n' \"${value:-$default}\"\n");
    reader.close();
    reader.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    name({});
    qputenv("KDE_FULL_SESSION", "true");
    qputenv("PX_MODULE_PATH", modules.toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", folder_.path().toLocal8Bit());
    qputenv("PATH", folder_.filePath("bin").toLocal8Bit() + ':' + qgetenv("PATH"));
    return started_ = true;
  }
  bool started() const { return started_; }

  // The proxy the desktop names for every scheme ("http://host port", as KDE writes it), or
  // none. libproxy reads the settings afresh only when the file's time has changed.
  void name(const QByteArray& proxy) {
    QFile settings(folder_.filePath("kioslaverc"));
    if (!settings.open(QIODevice::WriteOnly)) qFatal("no kioslaverc");
    settings.write(proxy.isEmpty()
                       ? "ProxyType=0\n"
                       : "ProxyType=1\nhttpProxy=" + proxy + "\nhttpsProxy=" + proxy + "\n");
    settings.flush();
    settings.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++changes_),
                         QFileDevice::FileModificationTime);
  }

 private:
  QTemporaryDir folder_;
  bool started_ = false;
  int changes_ = 0;
};

DesktopSession gDesktop;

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
    row("an HTTP proxy", {"http_proxy=http://PROXY"}, {"pppdpppppp"});
    row("a raw @ in the password", {"http_proxy=http://alice:p@ss@PROXY"}, {"pppdpppppp"});
    row("SOCKS5 in all_proxy", {"all_proxy=socks5://SOCKS"}, {"sssdssssss"});
    row("SOCKS5 in ALL_PROXY", {"ALL_PROXY=socks5h://SOCKS"}, {"sssdssssss"});
    row("SOCKS5 in http_proxy", {"http_proxy=socks5://SOCKS"}, {"sssdssssss"});
    row("NO_PROXY alone", {"http_proxy=PROXY", "NO_PROXY=www.brindlecot.example"}, {"pdpdpppppp"});
    row("no_proxy before NO_PROXY",
        {"http_proxy=PROXY", "no_proxy=other.example", "NO_PROXY=www.brindlecot.example"},
        {"ppddpppppp"});
    row("a bare domain", {"http_proxy=PROXY", "no_proxy=brindlecot.example"}, {"ddpdpppppp"});
    row("a name and port", {"all_proxy=socks5://SOCKS", "no_proxy=other.example:ORIGIN"},
        {"ssddssssss"});
    row("a name and another port", {"http_proxy=PROXY", "no_proxy=other.example:1"},
        {"pppdpppppp"});
    row("a suffix", {"http_proxy=PROXY", "no_proxy=*example.com"}, {"pppddppppp"});
    row("a subnet", {"http_proxy=PROXY", "no_proxy=192.0.2.0/24"}, {"pppdpdpppp"});
    row("an address", {"http_proxy=PROXY", "no_proxy=10.1.2.3"}, {"pppdppdppp"});
    row("an address with a leading zero is none", {"http_proxy=PROXY", "no_proxy=10.1.2.03"},
        {"pppdpppppp"});
    row("everything exempt", {"http_proxy=PROXY", "no_proxy=*"}, {"dddddddddd"});
    row("empty: no proxy", {"http_proxy="}, {"dddddddddd"});
    row("nothing set: the system's configuration", {}, {"dddddddddd"});
    row("nothing set: the desktop's configuration names a proxy", {"DESKTOP=http://127.0.0.1 PORT"},
        {"pppdpppppp"});
    row("https_proxy for the secure alone", {"https_proxy=http://PROXY"}, {"ddddddddpn"});
    row("https_proxy before HTTPS_PROXY",
        {"https_proxy=http://PROXY", "HTTPS_PROXY=socks5://SOCKS"}, {"ddddddddpn"});
    // The engine sends a WebSocket by its https route: where that is not the program's http
    // route, the socket goes nowhere, never direct nor to the other proxy.
    row("HTTPS_PROXY beside http_proxy", {"http_proxy=PROXY", "HTTPS_PROXY=socks5://SOCKS"},
        {"pppdppppsn"});
    row("https_proxy empty beside http_proxy", {"http_proxy=PROXY", "https_proxy="},
        {"pppdppppdn"});
    row("https_proxy empty: the secure go direct", {"all_proxy=socks5://SOCKS", "https_proxy="},
        {"sssdssssdn"});
    row("an https_proxy refused", {"http_proxy=PROXY", "https_proxy=socks4://SOCKS"},
        {"pppdppppnn"});
    row("an address that is none", {"http_proxy=http://127.0.0.300:9"}, {"nnndnnnnnn"});
    row("a proxy with a leading zero", {"http_proxy=http://127.0.0.01:PORT"}, {"nnndnnnnnn"});
    row("an IPv6 zone", {"http_proxy=http://[fe80::1%lo]:9"}, {"nnndnnnnnn"});
    row("text after the brackets", {"http_proxy=http://[::1]x8080"}, {"nnndnnnnnn"});
    row("SOCKS4, and a password", {"all_proxy=socks4://alice:secret@SOCKS"}, {"nnndnnnnnn"});
    row("the user's --no-proxy-server",
        {"http_proxy=PROXY", "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-proxy-server"},
        {"pppdpppppp", "nnndnnnnnn"});
    row("the user's --proxy-bypass-list",
        {"http_proxy=PROXY", "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --proxy-bypass-list=*"},
        {"pppdpppppp", "nnndnnnnnn"});
    row("the user's --proxy-pac-url",
        {"http_proxy=PROXY",
         "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --proxy-pac-url=http://PROXY/proxy.pac"},
        {"pppdpppppp", "nnndnnnnnn"});
    // The engine's requests all fail, those to a host no_proxy names among them.
    row("the user's --proxy-auto-detect, and no_proxy",
        {"http_proxy=PROXY", "no_proxy=other.example",
         "QTWEBENGINE_CHROMIUM_FLAGS=--proxy-auto-detect --disable-gpu"},
        {"ppddpppppp", "nnndnnnnnn"});
    row("the user's --proxy-server alone",
        {"QTWEBENGINE_CHROMIUM_FLAGS=--proxy-server=http://PROXY --disable-gpu"},
        {"dddddddddd", "nnndnnnnnn"});
    row("engine arguments after --webEngineArgs",
        {"http_proxy=PROXY", "no_proxy=other.example", "--webEngineArgs"}, {"ppddpppppp"});
    row("a proxy switch after --webEngineArgs",
        {"http_proxy=PROXY", "--webEngineArgs", "ARG=--proxy-server=http://PROXY"},
        {"pppdpppppp", "nnndnnnnnn"});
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
    const auto forget = qScopeGuard([&] {
      if (gDesktop.started()) gDesktop.name({});
    });
    const QList<QPair<QByteArray, QByteArray>> placeholders = {
        {"ORIGIN", QByteArray::number(origin.serverPort())},
        {"PROXY", "127.0.0.1:" + QByteArray::number(Host().port())},
        {"SOCKS", "127.0.0.1:" + QByteArray::number(socks.port())},
        {"PORT", QByteArray::number(Host().port())}};
    SetProxyVariables(settings, placeholders);
    for (const auto& [placeholder, text] : placeholders) desktop.replace(placeholder, text);
    if (!desktop.isEmpty()) gDesktop.name(desktop);
    for (QString& argument : arguments) {
      for (const auto& [placeholder, text] : placeholders)
        argument.replace(QString::fromLatin1(placeholder), QString::fromLatin1(text));
    }
    QStringList urls;
    for (const QString& destination : kDestinations) {
      QUrl url(destination);
      url.setPort(origin.serverPort());
      urls << url.toString();
      Host().setAnswer(url.path(), 200, kProxiedPage, {{"Content-Type", "text/html"}});
    }
    // The engine is led to the socket by the origin's page that opens it.
    urls.last() = "http://127.0.0.1:" + QString::number(origin.serverPort()) + "/socket";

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
    QVERIFY2(ends.at(kDestinations.size() - 1) == "complete | socket closed",
             qPrintable(ends.at(kDestinations.size() - 1)));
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
    QVERIFY2(refusals == (engine.mid(0, kDestinations.size() - 1).contains("n") ? 1 : 0),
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
