// The Qt application: opening the display (or saying why not), the message loop, and shutting down.
//
// Implements all of Backend.h on Qt 6 Widgets, on X11 and Wayland: Window.cpp (the form's window, its
// events, Present, the modal display, centring from the window manager's frame), Controls.cpp,
// Timer.cpp, Keys.cpp, Look.cpp (colours, fonts); the scale is Qt's (PictureScale as its rounding
// policy, here) and the window's (Window.cpp). Beyond Backend.h: the game's own title bar where a
// Wayland compositor draws none (TitleBar.cpp), an owned window kept off X11 taskbars (X11Hints.cpp),
// the session's end (commitDataRequest). Leaves out: placing windows on Wayland (the compositor does);
// ReportFatalError writes to stderr only, as a Linux desktop program started from a menu has a log.
#include <QApplication>
#include <QSessionManager>

#include <xcb/xcb.h>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Backend.h"
#include "Forms.h"
#include "Front.h"
#include "Look.h"

namespace {

// Never freed at exit: forms may outlive main's try block, and their widgets need the application.
QApplication* app = nullptr;
int fakeArgc = 1;
char programName[] = "nuberapo";
char* fakeArgv[] = {programName, nullptr};
bool running = false;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Qt aborts when its X11 platform finds no display, so ask the X server first.
bool XServerAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

void CheckDisplay() {
  const std::string platform = Env("QT_QPA_PLATFORM");
  if (!platform.empty() && platform.rfind("xcb", 0) != 0) return;  // offscreen, wayland, ...: Qt decides
  const std::string display = Env("DISPLAY");
  if (display.empty()) {
    if (platform.empty() && !Env("WAYLAND_DISPLAY").empty()) return;
    throw BackendError("cannot open a display: DISPLAY is not set");
  }
  if (!XServerAnswers()) throw BackendError("cannot open a display: no X server answers at " + display);
}

// A launcher may start us with a standard stream closed; the X connection would then take
// descriptor 2 and Qt's first warning would go into the X socket.
void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != -1 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// Written to a pipe whose reader has gone (`nuberapo 2>&1 | true`), Qt's first warning would end the
// program by SIGPIPE before any window; a failed write to stderr is harmless instead.
void SurviveClosedPipes() { std::signal(SIGPIPE, SIG_IGN); }

// Qt takes a scale factor of zero, below zero or no number at all as it is, and then paints into a
// surface of impossible size. Such a setting is said and left out, so the game plays at the screen's scale.
bool PositiveNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value) && value > 0;
}

}  // namespace

void qtfront::IgnoreBadScaleFactors() {
  const std::string factor = Env("QT_SCALE_FACTOR");
  if (!factor.empty() && !PositiveNumber(factor)) {
    std::fprintf(stderr, "nuberapo: QT_SCALE_FACTOR=%s is not a positive number; ignored\n", factor.c_str());
    unsetenv("QT_SCALE_FACTOR");
  }
  // "2;1" or "HDMI-1=2;DP-1=1", one factor a screen.
  const std::string screens = Env("QT_SCREEN_SCALE_FACTORS");
  std::size_t start = 0;
  while (!screens.empty() && start <= screens.size()) {
    const std::size_t end = std::min(screens.find_first_of(";,", start), screens.size());
    const std::string entry = screens.substr(start, end - start);
    const std::size_t equals = entry.find('=');
    if (!entry.empty() && !PositiveNumber(equals == std::string::npos ? entry : entry.substr(equals + 1))) {
      std::fprintf(stderr, "nuberapo: QT_SCREEN_SCALE_FACTORS=%s holds a factor that is not a positive number; ignored\n",
                   screens.c_str());
      unsetenv("QT_SCREEN_SCALE_FACTORS");
      break;
    }
    start = end + 1;
  }
}

namespace {

// What Qt says while its platform starts; a platform that cannot start ends in qFatal.
struct HeldMessage {
  QtMsgType type;
  QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler qtHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages.push_back({type, text});
    return;
  }
  // Say why in one line and end as for no display at all, rather than with an abort.
  QString why = heldMessages.empty() ? text : heldMessages.front().text;
  why.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  std::fprintf(stderr, "nuberapo: cannot open a display: the Qt platform \"%s\" did not start (%s)\n",
               platform.isEmpty() ? "default" : platform.constData(), why.trimmed().toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

// Qt writes the legacy window name through Xlib in the C library's character set, but hands it
// UTF-8; under a locale that is not UTF-8 the name would be garbled.
void UseUtf8Characters() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
}

}  // namespace

namespace backend {

void Initialize() {
  if (app) return;
  OpenClosedStandardStreams();
  SurviveClosedPipes();
  qtfront::IgnoreBadScaleFactors();
  CheckDisplay();
  // PictureScale (Scaling.h) as Qt takes it: Qt lays every window out at the scale it reports.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  qtHandler = qInstallMessageHandler(HoldMessage);
  // The desktop entry's name as Wayland's app_id, so desktops find the entry's icon. X11's class is not
  // this: Qt takes it from the program's name, which the entry's StartupWMClass names.
  QGuiApplication::setDesktopFileName(QStringLiteral(NUBERAPO_APP_ID));
  app = new QApplication(fakeArgc, fakeArgv);
  qInstallMessageHandler(qtHandler);
  // The platform started: what it said on the way is said as usual.
  for (const HeldMessage& m : heldMessages) qt_message_output(m.type, QMessageLogContext(), m.text);
  heldMessages.clear();
  UseUtf8Characters();
  // Only the main form's close ends the game, through Quit.
  app->setQuitOnLastWindowClosed(false);
  QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
    if (!Application->EndSession() && manager.allowsInteraction()) manager.cancel();
  });
  qtfront::InstallFontFallbacks();
}

void Run() {
  if (!app) return;
  running = true;
  QApplication::exec();
  running = false;
}

// Ends every event loop, a modal display's included; outside Run there is no loop to end.
void Quit() {
  if (running) QCoreApplication::exit(0);
}

void ReportFatalError(const std::string& message) {
  std::string line = message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "nuberapo: %s\n", line.c_str());
}

void Shutdown() {
  // Qt 6.4's Wayland client can hang tearing down its event threads (one thread's prepared read
  // is never finished); the compositor frees everything of ours when the connection closes.
  if (app && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  delete app;
  app = nullptr;
}

}  // namespace backend
