// Starts a program and watches it from outside through the X server: when its 300 x 55 window shows
// the expected colour at a probe pixel, how much memory it peaked at, and (optionally) how often it
// wakes while idle. Prints one line of key=value pairs; nothing is asked of the program itself.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "ProcessThreads.h"
#include "WindowPid.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int probeX = 150, probeY = 52;          // inside the ground, which no sprite covers
  unsigned long colour = 0xFFC8C8;        // RGB(255, 200, 200)
  double idleSeconds = 0;                 // 0: no idle count
  bool close = true;                      // ask the window to close once measured
  char** command = nullptr;
};

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "first_frame: %s\n", why.c_str());
  std::exit(2);
}

bool ProbeMatches(Display* d, Window w, const Options& o) {
  XImage* image = XGetImage(d, w, o.probeX, o.probeY, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const bool match = (XGetPixel(image, 0, 0) & 0xFFFFFF) == o.colour;
  XDestroyImage(image);
  return match;
}

// Context switches of every thread of the process, voluntary and not.
long ContextSwitches(pid_t pid) {
  long total = 0;
  const bool found = ForEachThread(pid, [&total](const std::string& thread) {
    std::ifstream status(thread + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        total += std::atol(line.substr(line.find(':') + 1).c_str());
  });
  return found ? total : -1;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // windows may vanish between calls

bool IsTarget(Display* d, Window w, pid_t child) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.width == 300 && a.height == 55 && a.map_state == IsViewable &&
         WindowPid(d, w) == child;
}

// The program's window itself, or, under a window manager, inside the frame it was put in.
Window FindTarget(Display* d, Window mapped, pid_t child, int depth = 0) {
  if (IsTarget(d, mapped, child)) return mapped;
  if (depth == 3) return 0;
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, mapped, &rootReturn, &parent, &children, &count))
    for (unsigned i = 0; i < count && !found; ++i) found = FindTarget(d, children[i], child, depth + 1);
  if (children) XFree(children);
  return found;
}

Options Parse(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { if (i + 1 >= argc) Die("missing value for " + a); return argv[++i]; };
    if (a == "--idle") {
      if ((o.idleSeconds = std::atof(value())) <= 1) Die("--idle takes more than 1 second");
    } else if (a == "--no-close") o.close = false;
    else if (a == "--probe") std::sscanf(value(), "%d,%d", &o.probeX, &o.probeY);
    else if (a == "--colour") o.colour = std::strtoul(value(), nullptr, 16);
    else Die("unknown option " + a);
  }
  if (i + 1 >= argc) Die("usage: first_frame [--idle S] [--no-close] [--probe X,Y] [--colour RRGGBB] -- program args...");
  o.command = argv + i + 1;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  Display* d = XOpenDisplay(nullptr);
  if (!d) Die("cannot open the display");
  XSetErrorHandler(ignoreErrors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(o.command[0], o.command);
    _exit(127);
  }
  const auto deadline = start + std::chrono::seconds(20);
  auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - start).count(); };

  // Wait for the program's own window of the game's size to be mapped.
  Window target = 0;
  while (!target) {
    if (Clock::now() > deadline) { kill(child, SIGKILL); Die("no window appeared"); }
    if (!XPending(d)) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 5);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify) continue;
    target = FindTarget(d, e.xmap.window, child);
  }
  XSelectInput(d, target, StructureNotifyMask);

  // Then for the probe pixel, as fast as the server answers.
  double firstFrame = -1;
  while (firstFrame < 0) {
    if (Clock::now() > deadline) { kill(child, SIGKILL); Die("the expected colour never appeared"); }
    if (ProbeMatches(d, target, o)) firstFrame = ms(Clock::now());
    XEvent e;
    if (XCheckTypedWindowEvent(d, target, UnmapNotify, &e) || XCheckTypedWindowEvent(d, target, DestroyNotify, &e))
      if (firstFrame < 0) { kill(child, SIGKILL); Die("the window went before its frame was seen"); }
  }

  long idleSwitches = -1, lateSwitches = -1;
  if (o.idleSeconds > 1) {
    // From the first frame on: anything the program still does once the player sees it counts,
    // the game's one timer tick and the window manager's late news included. The count from the
    // first second on tells those apart from waking by itself.
    const long before = ContextSwitches(child);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long second = ContextSwitches(child);
    std::this_thread::sleep_for(std::chrono::duration<double>(o.idleSeconds - 1));
    const long end = ContextSwitches(child);
    idleSwitches = end - before;
    lateSwitches = end - second;
  }

  if (o.close) {
    // What a window manager does when the close button is pressed.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
  }

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (Clock::now() > deadline + std::chrono::seconds(10)) { kill(child, SIGKILL); Die("the program did not end"); }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("first_frame_ms=%.1f peak_rss_kib=%ld exit=%d", firstFrame, usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  if (idleSwitches >= 0)
    std::printf(" idle_switches=%ld idle_seconds=%g after_first_second=%ld", idleSwitches, o.idleSeconds, lateSwitches);
  std::printf("\n");
  XCloseDisplay(d);
  return 0;
}
