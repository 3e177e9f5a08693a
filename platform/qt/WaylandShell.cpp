// Requests on Qt's own Wayland connection, for what Qt leaves out: the kind of a dialog, the window menu.
#include "WaylandShell.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <map>

#include "gtk-shell-client-protocol.h"

namespace qtfront {
namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void* IntegrationResource(const char* name) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native != nullptr ? native->nativeResourceForIntegration(name) : nullptr;
}

void* WindowResource(const char* name, QWidget* window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  QWindow* handle = window->windowHandle();
  return native != nullptr && handle != nullptr ? native->nativeResourceForWindow(name, handle) : nullptr;
}

// The serial of the last pointer press: Qt keeps only that of its last input event, which is the
// release when both came in one read, and a compositor shows its menu only for a press. Learnt on a
// seat and pointer of our own, whose events Qt's dispatching delivers with its own.
std::uint32_t& LastPress() {
  static std::uint32_t serial = 0;
  return serial;
}

void OnButton(void*, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t, std::uint32_t state) {
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) LastPress() = serial;
}

const wl_pointer_listener PressListener = {
    [](void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    [](void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    OnButton,
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

struct Globals {
  gtk_shell1* shell = nullptr;
  wl_seat* seat = nullptr;
  wl_pointer* pointer = nullptr;
};

// A pointer only while the seat has one: asking for it otherwise is a protocol error (a headless
// compositor's seat may have none).
const wl_seat_listener SeatListener = {
    [](void* data, wl_seat* seat, std::uint32_t capabilities) {
      auto* globals = static_cast<Globals*>(data);
      const bool has = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
      if (has && globals->pointer == nullptr) {
        globals->pointer = wl_seat_get_pointer(seat);
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(globals->pointer), nullptr);
        wl_pointer_add_listener(globals->pointer, &PressListener, nullptr);
      } else if (!has && globals->pointer != nullptr) {
        wl_pointer_release(globals->pointer);
        globals->pointer = nullptr;
      }
    },
    [](void*, wl_seat*, const char*) {}};

// Bound once, on a queue of our own so that Qt's dispatching never runs our registry; then on Qt's
// queue, where events without a listener (the shell's capabilities) are dropped.
Globals& Bound() {
  static Globals globals;
  static bool bound = false;
  if (bound) return globals;
  bound = true;
  auto* display = static_cast<wl_display*>(IntegrationResource("wl_display"));
  if (display == nullptr) return globals;
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  wl_registry* registry = wl_display_get_registry(wrapper);
  static const wl_registry_listener listener = {
      [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
        auto* found = static_cast<Globals*>(data);
        // Version 4 can release a surface's object, so a window shown again can ask for a new one.
        if (std::strcmp(interface, gtk_shell1_interface.name) == 0 && version >= 4 && found->shell == nullptr)
          found->shell = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 4));
        // Version 3 can release its pointer.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && version >= 3 && found->seat == nullptr) {
          found->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 3));
          wl_seat_add_listener(found->seat, &SeatListener, found);
        }
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(registry, &listener, &globals);
  wl_display_roundtrip_queue(display, queue);
  wl_display_roundtrip_queue(display, queue);  // the seat's capabilities, answering its binding
  wl_registry_destroy(registry);
  wl_proxy_wrapper_destroy(wrapper);
  if (globals.shell != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(globals.shell), nullptr);
  if (globals.seat != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(globals.seat), nullptr);
  wl_event_queue_destroy(queue);
  return globals;
}

gtk_shell1* Shell() { return Bound().shell; }

// Each window's surface object: Qt makes a new wl_surface each time a window shows, and the
// compositor allows one per wl_surface, so it is released when the window stops being modal.
std::map<const QWidget*, gtk_surface1*>& Surfaces() {
  static std::map<const QWidget*, gtk_surface1*> surfaces;
  return surfaces;
}

}  // namespace

void WatchPresses() {
  if (OnWayland()) Bound();
}

void TellModal(QWidget* window, bool modal) {
  if (!OnWayland()) return;
  auto& surfaces = Surfaces();
  if (const auto at = surfaces.find(window); at != surfaces.end()) {
    gtk_surface1_unset_modal(at->second);
    gtk_surface1_release(at->second);
    surfaces.erase(at);
  }
  gtk_shell1* shell = modal ? Shell() : nullptr;
  auto* surface = shell != nullptr ? static_cast<wl_surface*>(WindowResource("surface", window)) : nullptr;
  if (surface != nullptr) {
    gtk_surface1* object = gtk_shell1_get_gtk_surface(shell, surface);
    gtk_surface1_set_modal(object);
    surfaces[window] = object;
  }
  // Before the window's first frame, which is when the compositor places it.
  if (auto* display = static_cast<wl_display*>(IntegrationResource("wl_display"))) wl_display_flush(display);
}

bool ShowWindowMenu(QWidget* window, QPoint at) {
  if (!OnWayland()) return false;
  auto* toplevel = static_cast<wl_proxy*>(WindowResource("xdg_toplevel", window));
  auto* seat = static_cast<wl_seat*>(IntegrationResource("wl_seat"));
  const std::uint32_t serial = LastPress();
  if (toplevel == nullptr || seat == nullptr || serial == 0) return false;
  // xdg_toplevel.show_window_menu (seat, serial, x, y), by its number in xdg-shell: Qt keeps its
  // generated protocol code to itself.
  constexpr std::uint32_t ShowWindowMenuRequest = 4;
  wl_proxy_marshal_flags(toplevel, ShowWindowMenuRequest, nullptr, wl_proxy_get_version(toplevel), 0, seat, serial,
                         at.x(), at.y());
  if (auto* display = static_cast<wl_display*>(IntegrationResource("wl_display"))) wl_display_flush(display);
  return true;
}

}  // namespace qtfront
