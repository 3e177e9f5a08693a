// The Qt application: opening the display (or saying why not), the message loop, and shutting down.
#include <QApplication>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Backend.h"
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
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return true;  // let Qt try, and say what it says
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool answers = true;
  if (connect && hasError && disconnect) {
    void* connection = connect(nullptr, nullptr);
    answers = hasError(connection) == 0;
    disconnect(connection);
  }
  dlclose(xcb);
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

}  // namespace

namespace backend {

void Initialize() {
  if (app) return;
  CheckDisplay();
  // Whole-number scales only, so each game pixel becomes a square block of device pixels.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  app = new QApplication(fakeArgc, fakeArgv);
  // Only the main form's close ends the game, through Quit.
  app->setQuitOnLastWindowClosed(false);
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
  delete app;
  app = nullptr;
}

}  // namespace backend
