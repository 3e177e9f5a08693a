// Key to screen, measured from outside: starts programs in one X server, then, taking each window in
// turn, sends a key with XTest and times how long until both its frame (XDamage) and its new caption
// (_NET_WM_NAME) are out; also the CPU time each key costs the program and, with --strace, its system
// calls per key.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProcessThreads.h"
#include "WindowPid.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "key_latency: %s\n", why.c_str());
  std::exit(2);
}

struct Target {
  std::string name, command;
  pid_t pid = 0;
  Window window = 0;
  Damage damage = 0;
  std::vector<double> latencyUs, frameUs, cpuUs;
  int captioned = 0;  // keys that changed the caption
  int captionLate = 0;  // of those, keys whose caption reached the X server after their frame
  double syscallsPerKey = -1;
};

struct Options {
  int rounds = 50;         // visits to each window
  int keys = 4;            // keys per visit
  int settleMs = 25;       // quiet time after a key or an activation before the next one
  bool activate = false;   // ask the window manager (_NET_ACTIVE_WINDOW) instead of setting the focus
  int strace = 0;          // keys per window for the system-call count; 0: none
  int captionWaitMs = 100; // after the frame, how long a caption may still come
};

int damageEvent = 0;
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// A viewable window of the process at least the game's size, or, under a window manager, inside its frame.
Window FindWindowOf(Display* d, Window w, pid_t pid, int depth = 0) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width >= 300 && a.height >= 55 &&
      a.width * 55 == a.height * 300 && WindowPid(d, w) == pid)
    return w;
  if (depth == 3) return 0;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count))
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindowOf(d, children[i], pid, depth + 1);
  if (children) XFree(children);
  return found;
}

// The ground colour at the bottom of the window: the first frame is there.
bool ShowsGround(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return false;
  XImage* image = XGetImage(d, w, a.width / 2, a.height * 52 / 55, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const bool ground = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFFC8C8;
  XDestroyImage(image);
  return ground;
}

// CPU time of every thread of the process so far, in nanoseconds.
double CpuNs(pid_t pid) {
  double total = 0;
  ForEachThread(pid, [&total](const std::string& thread) {
    std::ifstream stat(thread + "/schedstat");
    double ns = 0;
    if (stat >> ns) total += ns;
  });
  return total;
}

// What the X server reported of one key, in microseconds from the press; -1 for nothing.
struct Answer {
  double frameUs = -1, captionUs = -1;
};

// Waits for `t`'s frame (a damage report) and, once the frame is in, up to `captionWait` more for its
// caption (_NET_WM_NAME); other windows' reports are dropped. False when no frame came by `deadline`.
bool WaitAnswer(Display* d, const Target& t, Clock::time_point start, Clock::time_point deadline,
                std::chrono::milliseconds captionWait, Answer& answer) {
  static const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  auto since = [&] { return std::chrono::duration<double, std::micro>(Clock::now() - start).count(); };
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == damageEvent + XDamageNotify &&
          reinterpret_cast<XDamageNotifyEvent*>(&e)->damage == t.damage && answer.frameUs < 0) {
        answer.frameUs = since();
        deadline = Clock::now() + captionWait;
      } else if (e.type == PropertyNotify && e.xproperty.window == t.window && e.xproperty.atom == name &&
                 answer.captionUs < 0) {
        answer.captionUs = since();
      }
    }
    if (answer.frameUs >= 0 && answer.captionUs >= 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return answer.frameUs >= 0;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min<long>(left, 1000)));
  }
}

// The window's caption as the window manager reads it.
std::string Caption(Display* d, Window w) {
  static const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string caption;
  if (XGetWindowProperty(d, w, name, 0, 256, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
          Success && data != nullptr)
    caption.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return caption;
}

// Waits until none of the windows has been drawn on for `quietMs`.
void Settle(Display* d, std::vector<Target>& targets, int quietMs) {
  const auto giveUp = Clock::now() + std::chrono::seconds(5);
  for (;;) {
    for (Target& t : targets) XDamageSubtract(d, t.damage, None, None);
    XSync(d, False);
    bool drawn = false;
    const auto quiet = Clock::now() + std::chrono::milliseconds(quietMs);
    while (!drawn) {
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        drawn |= e.type == damageEvent + XDamageNotify;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(quiet - Clock::now()).count();
      if (drawn || left <= 0) break;
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left));
    }
    if (!drawn || Clock::now() > giveUp) return;
  }
}

bool HasFocus(Display* d, Window w) {
  Window focus;
  int revert;
  XGetInputFocus(d, &focus, &revert);
  for (Window f = focus; f != 0 && f != PointerRoot;) {
    if (f == w) return true;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, f, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root) return false;
    f = parent;
  }
  return false;
}

void Activate(Display* d, const Target& t, const Options& o) {
  if (o.activate) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = t.window;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // from a pager: no focus-stealing rules apply
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XSetInputFocus(d, t.window, RevertToPointerRoot, CurrentTime);
  }
  XSync(d, False);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!HasFocus(d, t.window)) {
    if (Clock::now() > deadline) Die(t.name + "'s window never took the keyboard focus");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// One key: press, wait for its frame and its caption, release. Returns the microseconds from the press
// to the later of the two; a key that leaves the caption as it was is answered by its frame alone.
double Press(Display* d, Target& t, KeyCode key, const Options& o) {
  XDamageSubtract(d, t.damage, None, None);
  XSync(d, False);
  const std::string before = Caption(d, t.window);
  const auto start = Clock::now();
  XTestFakeKeyEvent(d, key, True, CurrentTime);
  XFlush(d);
  Answer a;
  if (!WaitAnswer(d, t, start, start + std::chrono::seconds(2), std::chrono::milliseconds(o.captionWaitMs), a))
    Die(t.name + " did not draw within 2 s of a key");
  XTestFakeKeyEvent(d, key, False, CurrentTime);
  XFlush(d);
  // A caption set again to what it was is no news to the player.
  if (a.captionUs >= 0 && Caption(d, t.window) == before) a.captionUs = -1;
  if (a.captionUs >= 0) ++t.captioned;
  if (a.captionUs > a.frameUs) ++t.captionLate;
  t.frameUs.push_back(a.frameUs);
  return std::max(a.frameUs, a.captionUs);
}

pid_t Spawn(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Total calls from `strace -c` output: the last line, "100.00 s us/call calls errors total".
long StraceCalls(const std::string& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find("total") != std::string::npos) last = line;
  double pct, seconds;
  long usecs, calls;
  if (std::sscanf(last.c_str(), "%lf %lf %ld %ld", &pct, &seconds, &usecs, &calls) == 4) return calls;
  if (std::sscanf(last.c_str(), "%lf %lf %ld", &pct, &seconds, &calls) == 3) return calls;
  return -1;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * (v.size() - 1);
  const std::size_t i = static_cast<std::size_t>(at);
  return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * (at - i) : v[i];
}

Options Parse(int argc, char** argv, std::vector<Target>& targets) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> int { if (i + 1 >= argc) Die("missing value for " + a); return std::atoi(argv[++i]); };
    if (a == "--rounds") o.rounds = value();
    else if (a == "--keys") o.keys = value();
    else if (a == "--settle-ms") o.settleMs = value();
    else if (a == "--activate") o.activate = true;
    else if (a == "--strace") o.strace = value();
    else if (a == "--caption-wait-ms") o.captionWaitMs = value();
    else if (a.find('=') != std::string::npos && a[0] != '-') {
      Target t;
      t.name = a.substr(0, a.find('='));
      t.command = a.substr(a.find('=') + 1);
      targets.push_back(t);
    } else {
      Die("unknown argument " + a);
    }
  }
  if (targets.empty())
    Die("usage: key_latency [--rounds N] [--keys K] [--settle-ms M] [--activate] [--strace K] [--caption-wait-ms C] NAME='command' ...");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Target> targets;
  const Options o = Parse(argc, argv, targets);
  Display* d = XOpenDisplay(nullptr);
  if (!d) Die("cannot open the display");
  XSetErrorHandler(ignoreErrors);
  int damageError, major, minor, event, error;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) Die("the X server has no DAMAGE extension");
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) Die("the X server has no XTEST extension");
  const KeyCode right = XKeysymToKeycode(d, XK_Right), left = XKeysymToKeycode(d, XK_Left);

  auto endAll = [&] {
    for (Target& t : targets) if (t.pid > 0) kill(t.pid, SIGTERM);
    for (Target& t : targets) if (t.pid > 0) waitpid(t.pid, nullptr, 0);
  };
  // One after the other, each moved to a place of its own: a covered window is not drawn on.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    Target& t = targets[i];
    t.pid = Spawn(t.command);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool moved = false;
    while (!moved || !ShowsGround(d, t.window)) {
      if (Clock::now() > deadline) { endAll(); Die(t.name + " showed no window with its first frame"); }
      if (!t.window) t.window = FindWindowOf(d, DefaultRootWindow(d), t.pid);
      if (t.window && !moved) {
        XWindowAttributes a;
        XGetWindowAttributes(d, t.window, &a);
        XMoveWindow(d, t.window, 20, 40 + static_cast<int>(i) * (a.height + 80));
        XRaiseWindow(d, t.window);
        XSync(d, False);
        moved = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    t.damage = XDamageCreate(d, t.window, XDamageReportNonEmpty);
    XSelectInput(d, t.window, PropertyChangeMask);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past every start-up timer

  if (o.strace > 0) {
    for (Target& t : targets) {
      Activate(d, t, o);
      Settle(d, targets, 100);
      const std::string file = "/tmp/key_latency_strace_" + std::to_string(getpid()) + "_" + t.name;
      const pid_t tracer = Spawn("strace -f -c -qq -o " + file + " -p " + std::to_string(t.pid));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      Settle(d, targets, 100);
      for (int k = 0; k < o.strace; ++k) {
        Press(d, t, k % 2 ? left : right, o);
        Settle(d, targets, o.settleMs);
      }
      kill(tracer, SIGINT);
      waitpid(tracer, nullptr, 0);
      const long calls = StraceCalls(file);
      t.syscallsPerKey = calls < 0 ? -1 : static_cast<double>(calls) / o.strace;
      std::remove(file.c_str());
    }
  } else {
    for (int round = 0; round < o.rounds; ++round) {
      // Every other round the other way round, so neither always comes first after the other.
      for (std::size_t n = 0; n < targets.size(); ++n) {
        Target& t = targets[round % 2 ? targets.size() - 1 - n : n];
        Activate(d, t, o);
        Settle(d, targets, std::max(o.settleMs, 50));
        for (int k = 0; k < o.keys; ++k) {
          const double cpu0 = CpuNs(t.pid);
          t.latencyUs.push_back(Press(d, t, (round * o.keys + k) % 2 ? left : right, o));
          Settle(d, targets, o.settleMs);
          t.cpuUs.push_back((CpuNs(t.pid) - cpu0) / 1000.0);
        }
      }
    }
  }
  endAll();
  XCloseDisplay(d);

  for (const Target& t : targets) {
    if (o.strace > 0) {
      std::printf("%s syscalls_per_key=%.1f\n", t.name.c_str(), t.syscallsPerKey);
      continue;
    }
    std::printf("%s keys=%zu captioned=%d caption_after_frame=%d latency_us_median=%.0f p10=%.0f p90=%.0f "
                "frame_only_us_median=%.0f cpu_us_median=%.0f p10=%.0f p90=%.0f\n",
                t.name.c_str(), t.latencyUs.size(), t.captioned, t.captionLate, Quantile(t.latencyUs, 0.5),
                Quantile(t.latencyUs, 0.1), Quantile(t.latencyUs, 0.9), Quantile(t.frameUs, 0.5),
                Quantile(t.cpuUs, 0.5), Quantile(t.cpuUs, 0.1), Quantile(t.cpuUs, 0.9));
  }
  if (o.strace == 0 && targets.size() >= 2) {
    const double base = Quantile(targets.back().latencyUs, 0.5);
    for (std::size_t i = 0; i + 1 < targets.size(); ++i)
      std::printf("ratio %s/%s latency=%.2f frame_only=%.2f cpu_us_over=%+.0f\n", targets[i].name.c_str(),
                  targets.back().name.c_str(), Quantile(targets[i].latencyUs, 0.5) / base,
                  Quantile(targets[i].frameUs, 0.5) / Quantile(targets.back().frameUs, 0.5),
                  Quantile(targets[i].cpuUs, 0.5) - Quantile(targets.back().cpuUs, 0.5));
  }
  return 0;
}
