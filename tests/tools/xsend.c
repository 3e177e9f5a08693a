/* xsend: real input for a window under test, through the X server's XTest extension. */
/*
 * Usage: xsend -w WINDOW [-t SECONDS] [-v] WORD...   ("-" reads more words from stdin;
 *        WINDOW "root" sends keys to wherever the focus is)
 *   key:K[+K...]  press the keys in turn, release them in reverse (key:Shift_L+Right)
 *   down:K up:K   press or release one key
 *   click:N       press and release pointer button N where the pointer is
 *   move:X,Y      move the pointer to (X, Y) in the window's client coordinates
 *   focus-out     give the keyboard focus to the root window
 *   focus-in      give the keyboard focus to the window
 *   expose        have the server clear the window, which sends it Expose events
 *   close         ask the window to close, as a window manager's close button does
 *   focused       wait until the keyboard focus is on the window
 *   handled       wait until the window has read and handled everything sent so far
 *   wm-ready      wait until the window manager maps a new window of ours (with -w root)
 *   hold          print "holding" and keep the connection until killed: the server resets,
 *                 refusing connections for a moment, whenever its last client leaves
 * Unlike xdotool's `key --window`, which sends synthetic events to one window, the keys go
 * through the server like a keyboard's: the server holds their state and a press and its
 * release leave in one request buffer, so a busy machine cannot part them. Every wait ends
 * after -t seconds (default 10) with a message saying what it waited for, and exit code 2.
 * -v prints each title the window takes while it runs, one a line.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display* dpy;
static Window win;
static double limit = 10;
static int verbose;
static Atom net_wm_name, utf8_string, wm_protocols, wm_delete, net_wm_ping;
static long ping_serial;
static unsigned long sent;

static void die(int code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  fputs("xsend: ", stderr);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  va_end(args);
  exit(code);
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static int bad_window;
static int on_error(Display* d, XErrorEvent* e) {
  (void)d;
  if (e->error_code == BadWindow) {
    bad_window = 1;
    return 0;
  }
  char text[128];
  XGetErrorText(d, e->error_code, text, sizeof text);
  die(1, "X error: %s (request %d)", text, e->request_code);
  return 0;
}

static void print_title(void) {
  Atom type;
  int format;
  unsigned long n, rest;
  unsigned char* data = NULL;
  if (XGetWindowProperty(dpy, win, net_wm_name, 0, 1024, False, utf8_string, &type, &format, &n, &rest,
                         &data) == Success && data) {
    printf("title: %s\n", (char*)data);
    fflush(stdout);
  }
  if (data) XFree(data);
}

/* Handles what has arrived; returns 1 when the reply to ping `serial` is among it. */
static int drain(long serial) {
  int answered = 0;
  while (XPending(dpy)) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == PropertyNotify && e.xproperty.atom == net_wm_name && verbose) print_title();
    if (e.type == DestroyNotify && e.xdestroywindow.window == win) bad_window = 1;
    if (e.type == ClientMessage && e.xclient.message_type == wm_protocols &&
        (Atom)e.xclient.data.l[0] == net_wm_ping && e.xclient.data.l[1] == serial)
      answered = 1;
  }
  return answered;
}

/* Waits for events until `done` holds or the time is up; returns 0 if the window went away
 * and that was allowed. */
static int wait_until(int (*done)(long), long arg, const char* what, int may_go) {
  const double deadline = now() + limit;
  XFlush(dpy);
  while (!done(arg)) {
    if (bad_window && may_go) return 0;
    if (bad_window) die(2, "window 0x%lx went away while waiting for %s", win, what);
    const double left = deadline - now();
    if (left <= 0) die(2, "timed out after %gs waiting for %s", limit, what);
    struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
    if (poll(&p, 1, left < 0.05 ? (int)(left * 1000) + 1 : 50) < 0 && errno != EINTR) die(1, "poll failed");
  }
  return 1;
}

static int has_protocol(Atom protocol) {
  Atom* list = NULL;
  int n = 0, found = 0;
  if (XGetWMProtocols(dpy, win, &list, &n))
    for (int i = 0; i < n; i++) found |= list[i] == protocol;
  if (list) XFree(list);
  return found;
}

static void send_protocol(Atom protocol, long arg) {
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = win;
  e.xclient.message_type = wm_protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)protocol;
  e.xclient.data.l[1] = arg;
  e.xclient.data.l[2] = (long)win;
  XSendEvent(dpy, win, False, NoEventMask, &e);
}

static int ping_answered(long serial) { return drain(serial); }

/* A toolkit answers a ping while reading its events, and handles the input it read before
 * it reads more; so once a second ping, sent after the first one's answer, is answered,
 * everything sent before the first has been handled. A window that is gone (closed on
 * request) has handled all it will. */
static void handled(void) {
  if (!has_protocol(net_wm_ping)) {
    XSync(dpy, False);
    return;
  }
  char what[96];
  for (int round = 0; round < 2; round++) {
    const long serial = ++ping_serial + 0x5e5d0000;
    send_protocol(net_wm_ping, serial);
    snprintf(what, sizeof what, "window 0x%lx to handle %lu events sent to it", win, sent);
    if (!wait_until(ping_answered, serial, what, 1)) return;
  }
}

static int is_focused(long unused) {
  (void)unused;
  drain(0);
  Window focus, root, parent, *children;
  unsigned int n;
  int revert;
  XGetInputFocus(dpy, &focus, &revert);
  /* The focus may sit on a child of the window, never on an ancestor of it. */
  while (focus != None && focus != PointerRoot) {
    if (focus == win) return 1;
    if (!XQueryTree(dpy, focus, &root, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    if (parent == root) return 0;
    focus = parent;
  }
  return 0;
}

/* A window manager that has just claimed the screen may not handle map requests yet, and a
 * window mapped in that moment stays hidden for good: probe with fresh windows until one is
 * mapped. */
static Window probe;
static int probe_mapped(long unused) {
  (void)unused;
  XEvent e;
  while (XCheckWindowEvent(dpy, probe, StructureNotifyMask, &e))
    if (e.type == MapNotify) return 1;
  return 0;
}
static void wm_ready(void) {
  const double deadline = now() + limit;
  for (;;) {
    probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, probe, StructureNotifyMask);
    XStoreName(dpy, probe, "xsend: window manager probe");
    XMapWindow(dpy, probe);
    XFlush(dpy);
    const double until = now() + 0.5;
    while (!probe_mapped(0) && now() < until) {
      struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, 20);
    }
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
    if (now() < until) return;
    if (now() > deadline) die(2, "timed out after %gs waiting for the window manager to map a new window", limit);
  }
}

static KeyCode keycode(const char* name) {
  const KeySym sym = XStringToKeysym(name);
  if (sym == NoSymbol) die(1, "no key called '%s'", name);
  const KeyCode code = XKeysymToKeycode(dpy, sym);
  if (!code) die(1, "the keyboard has no key for '%s'", name);
  return code;
}

/* key:Shift_L+Right presses Shift, then Right; releases Right, then shift; one buffer for all. */
static void key(char* combo, int press, int release) {
  KeyCode codes[8];
  int n = 0;
  for (char* part = strtok(combo, "+"); part; part = strtok(NULL, "+")) {
    if (n == 8) die(1, "too many keys at once");
    codes[n++] = keycode(part);
  }
  if (press)
    for (int i = 0; i < n; i++) XTestFakeKeyEvent(dpy, codes[i], True, CurrentTime);
  if (release)
    for (int i = n - 1; i >= 0; i--) XTestFakeKeyEvent(dpy, codes[i], False, CurrentTime);
  XFlush(dpy);
  sent += (unsigned long)n * (press + release);
}

static void run(char* word) {
  /* A word may end the window (Alt+F4, ＯＫ clicked, a close request); the next one finds it
   * gone, and only `handled` is then done. */
  if (bad_window && strcmp(word, "handled")) die(2, "window 0x%lx went away before '%s'", win, word);
  char* arg = strchr(word, ':');
  if (arg) *arg++ = '\0';
  if (!strcmp(word, "key") && arg) {
    key(arg, 1, 1);
  } else if (!strcmp(word, "down") && arg) {
    key(arg, 1, 0);
  } else if (!strcmp(word, "up") && arg) {
    key(arg, 0, 1);
  } else if (!strcmp(word, "click") && arg) {
    const unsigned button = (unsigned)atoi(arg);
    if (button < 1 || button > 9) die(1, "no pointer button %s", arg);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XFlush(dpy);
    sent += 2;
  } else if (!strcmp(word, "move") && arg) {
    int x, y, rx, ry;
    Window child;
    if (sscanf(arg, "%d,%d", &x, &y) != 2) die(1, "move needs X,Y, not '%s'", arg);
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
    XFlush(dpy);
    sent += 1;
  } else if (!strcmp(word, "focus-out")) {
    XSetInputFocus(dpy, DefaultRootWindow(dpy), RevertToPointerRoot, CurrentTime);
    sent += 1;
  } else if (!strcmp(word, "focus-in")) {
    XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
    sent += 1;
  } else if (!strcmp(word, "expose")) {
    XClearArea(dpy, win, 0, 0, 0, 0, True);
    sent += 1;
  } else if (!strcmp(word, "close")) {
    if (!has_protocol(wm_delete)) die(1, "window 0x%lx takes no close requests", win);
    send_protocol(wm_delete, CurrentTime);
    sent += 1;
  } else if (!strcmp(word, "focused")) {
    char what[80];
    snprintf(what, sizeof what, "the keyboard focus on window 0x%lx", win);
    wait_until(is_focused, 0, what, 0);
  } else if (!strcmp(word, "handled")) {
    handled();
  } else if (!strcmp(word, "wm-ready")) {
    wm_ready();
  } else if (!strcmp(word, "hold")) {
    puts("holding");
    fflush(stdout);
    for (;;) pause();
  } else {
    die(1, "unknown word '%s%s%s'", word, arg ? ":" : "", arg ? arg : "");
  }
  XSync(dpy, False);
  drain(0);
}

int main(int argc, char** argv) {
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; i++) {
    if (!strcmp(argv[i], "-w") && i + 1 < argc) {
      win = strcmp(argv[++i], "root") ? strtoul(argv[i], NULL, 0) : 1;
    } else if (!strcmp(argv[i], "-t") && i + 1 < argc) {
      limit = atof(argv[++i]);
    } else if (!strcmp(argv[i], "-v")) {
      verbose = 1;
    } else {
      die(1, "usage: xsend -w WINDOW [-t SECONDS] [-v] WORD...");
    }
  }
  if (!win) die(1, "usage: xsend -w WINDOW [-t SECONDS] [-v] WORD...");
  dpy = XOpenDisplay(NULL);
  if (!dpy) die(1, "cannot open display '%s'", XDisplayName(NULL));
  if (win == 1) win = DefaultRootWindow(dpy);
  int event, error, major, minor;
  if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) die(1, "the X server has no XTest");
  XSetErrorHandler(on_error);
  net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
  utf8_string = XInternAtom(dpy, "UTF8_STRING", False);
  wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  wm_delete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  net_wm_ping = XInternAtom(dpy, "_NET_WM_PING", False);
  XSelectInput(dpy, win, PropertyChangeMask | StructureNotifyMask);
  /* Ping answers go to the root window, for the one client that redirects it and for those
   * that select structure (Qt) or substructure (Wine) notifications. */
  XSelectInput(dpy, DefaultRootWindow(dpy), StructureNotifyMask | SubstructureNotifyMask);
  XSync(dpy, False);
  if (bad_window) die(1, "no window 0x%lx", win);
  if (verbose) print_title();

  char word[256];
  for (; i < argc; i++) {
    if (strcmp(argv[i], "-")) {
      snprintf(word, sizeof word, "%s", argv[i]);
      run(word);
      continue;
    }
    while (scanf("%255s", word) == 1) run(word);
  }
  XSync(dpy, False);
  drain(0);
  XCloseDisplay(dpy);
  return 0;
}
