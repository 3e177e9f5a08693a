// What an X11 window manager is told beyond what Qt tells it, and what it reports of the frame.
#include "X11Hints.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace qtfront {
namespace {

xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// libxcb's replies are the caller's to free.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> Owned(Reply* reply) {
  return XcbReply<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto reply = Owned(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's _NET_WM_STATE before it is mapped, which the window manager reads then; Qt adds
// its own states to what is there when it maps the window.
void SkipTaskbar(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state && skip)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), state,
                        XCB_ATOM_ATOM, 32, 1, &skip);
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
  explicit FrameReports(xcb_atom_t extents) : extents_(extents) {}

  void Add(QWidget* window, std::function<void()> reported) {
    std::erase_if(watches_, [](const Watch& w) { return w.window.isNull(); });
    watches_.push_back({window, std::move(reported)});
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;  // the high bit: sent by a client
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->atom != extents_ || change->state != XCB_PROPERTY_NEW_VALUE) return false;
    for (const Watch& w : watches_)
      if (w.window && w.window->internalWinId() == change->window)
        QMetaObject::invokeMethod(w.window, w.reported, Qt::QueuedConnection);  // after Qt's own handling
    return false;
  }

 private:
  struct Watch {
    QPointer<QWidget> window;
    std::function<void()> reported;
  };
  xcb_atom_t extents_;
  std::vector<Watch> watches_;
};

}  // namespace

void HintOwnedWindow(QWidget* form) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb")) || !form->parentWidget()) return;
  form->installEventFilter(new OwnedWindowHints(form));
}

bool FrameReported(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  static const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  if (!extents) return false;
  constexpr std::uint32_t sides = 4;  // left, right, top, bottom
  const auto reply = Owned(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), extents, XCB_GET_PROPERTY_TYPE_ANY,
                       0, sides),
      nullptr));
  return reply && reply->format == 32 && reply->value_len == sides;
}

void WatchFrameReports(QWidget* window, std::function<void()> reported) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  static FrameReports* const reports = [&]() -> FrameReports* {
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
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
