// What an X11 window manager is told beyond what Qt tells it, and what it reports of the frame.
#include "X11Hints.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qtfront {
namespace {

// libxcb's calls, looked up while needed: the build needs no X headers, and only X11 uses them.
struct Xcb {
  struct AtomCookie {
    unsigned sequence;
  };
  struct AtomReply {
    std::uint8_t responseType, pad;
    std::uint16_t sequence;
    std::uint32_t length, atom;
  };
  void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  AtomCookie (*internAtom)(void*, std::uint8_t, std::uint16_t, const char*) =
      lib ? reinterpret_cast<decltype(internAtom)>(dlsym(lib, "xcb_intern_atom")) : nullptr;
  AtomReply* (*internAtomReply)(void*, AtomCookie, void**) =
      lib ? reinterpret_cast<decltype(internAtomReply)>(dlsym(lib, "xcb_intern_atom_reply")) : nullptr;
  unsigned (*changeProperty)(void*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t,
                             std::uint32_t, const void*) =
      lib ? reinterpret_cast<decltype(changeProperty)>(dlsym(lib, "xcb_change_property")) : nullptr;
  struct PropertyReply {
    std::uint8_t responseType, format;
    std::uint16_t sequence;
    std::uint32_t length, type, bytesAfter, valueLength;
    std::uint8_t pad[12];
  };
  AtomCookie (*getProperty)(void*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t) =
      lib ? reinterpret_cast<decltype(getProperty)>(dlsym(lib, "xcb_get_property")) : nullptr;
  PropertyReply* (*getPropertyReply)(void*, AtomCookie, void**) =
      lib ? reinterpret_cast<decltype(getPropertyReply)>(dlsym(lib, "xcb_get_property_reply")) : nullptr;
  bool Usable() const { return internAtom && internAtomReply && changeProperty && getProperty && getPropertyReply; }

  std::uint32_t Atom(void* connection, const char* name) const {
    AtomReply* reply = internAtomReply(connection, internAtom(connection, 0, std::strlen(name), name), nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
  }
};

void* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}
const Xcb& Lib() {
  static const Xcb xcb;
  return xcb;
}

// The window's _NET_WM_STATE before it is mapped, which the window manager reads then; Qt adds
// its own states to what is there when it maps the window.
void SkipTaskbar(QWidget* window) {
  void* connection = Connection();
  const Xcb& xcb = Lib();
  if (!connection || !xcb.Usable()) return;
  const std::uint32_t state = xcb.Atom(connection, "_NET_WM_STATE");
  const std::uint32_t skip = xcb.Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  constexpr std::uint32_t atomType = 4;  // XCB_ATOM_ATOM
  constexpr std::uint8_t replace = 0;   // XCB_PROP_MODE_REPLACE
  if (state && skip)
    xcb.changeProperty(connection, replace, static_cast<std::uint32_t>(window->winId()), state, atomType, 32, 1,
                       &skip);
}

// A Show event comes after the window is made and before it is mapped.
class OwnedWindowHints : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && window && window->isWindow() && window->parentWidget())
      SkipTaskbar(window);
    return false;
  }
};

// The window manager's frame reports, seen as Qt takes the X events in.
class FrameReports : public QAbstractNativeEventFilter {
 public:
  explicit FrameReports(std::uint32_t extents) : extents_(extents) {}

  void Add(QWidget* window, std::function<void()> reported) {
    std::erase_if(watches_, [](const Watch& w) { return w.window.isNull(); });
    watches_.push_back({window, std::move(reported)});
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // xcb_property_notify_event_t: type, pad, sequence, window, atom, time, state
    const auto* e = static_cast<const std::uint8_t*>(message);
    constexpr std::uint8_t propertyNotify = 28, newValue = 0;
    if ((e[0] & 0x7F) != propertyNotify || e[16] != newValue) return false;
    std::uint32_t window = 0, atom = 0;
    std::memcpy(&window, e + 4, 4);
    std::memcpy(&atom, e + 8, 4);
    if (atom != extents_) return false;
    for (const Watch& w : watches_)
      if (w.window && w.window->internalWinId() == window)
        QMetaObject::invokeMethod(w.window, w.reported, Qt::QueuedConnection);  // after Qt's own handling
    return false;
  }

 private:
  struct Watch {
    QPointer<QWidget> window;
    std::function<void()> reported;
  };
  std::uint32_t extents_;
  std::vector<Watch> watches_;
};

}  // namespace

void HintOwnedWindow(QWidget* form) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb")) || !form->parentWidget()) return;
  form->installEventFilter(new OwnedWindowHints(form));
}

bool FrameReported(QWidget* window) {
  void* connection = Connection();
  const Xcb& xcb = Lib();
  if (!connection || !xcb.Usable()) return false;
  static const std::uint32_t extents = xcb.Atom(connection, "_NET_FRAME_EXTENTS");
  if (!extents) return false;
  constexpr std::uint32_t anyType = 0, cardinals = 4;
  Xcb::PropertyReply* reply = xcb.getPropertyReply(
      connection,
      xcb.getProperty(connection, 0, static_cast<std::uint32_t>(window->winId()), extents, anyType, 0, cardinals),
      nullptr);
  const bool reported = reply && reply->format == 32 && reply->valueLength == cardinals;
  std::free(reply);
  return reported;
}

void WatchFrameReports(QWidget* window, std::function<void()> reported) {
  void* connection = Connection();
  const Xcb& xcb = Lib();
  if (!connection || !xcb.Usable()) return;
  static FrameReports* const reports = [&]() -> FrameReports* {
    const std::uint32_t extents = xcb.Atom(connection, "_NET_FRAME_EXTENTS");
    return extents ? new FrameReports(extents) : nullptr;  // kept for the program's life
  }();
  if (!reports) return;
  // Once for each application object: a program (a test) may make a second after the first.
  static QPointer<QCoreApplication> installedOn;
  if (installedOn != qApp) {
    qApp->installNativeEventFilter(reports);
    installedOn = qApp;
  }
  reports->Add(window, std::move(reported));
}

}  // namespace qtfront
