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

// Bound once, on a queue of our own so that Qt's dispatching never runs our registry; the shell
// then moves to Qt's queue, where events without a listener (its capabilities) are dropped.
gtk_shell1* Shell() {
  static gtk_shell1* const shell = []() -> gtk_shell1* {
    auto* display = static_cast<wl_display*>(IntegrationResource("wl_display"));
    if (display == nullptr) return nullptr;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    struct Found {
      wl_registry* registry;
      gtk_shell1* shell = nullptr;
    } found{wl_display_get_registry(wrapper)};
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
          // Version 4 can release a surface's object, so a window shown again can ask for a new one.
          if (std::strcmp(interface, gtk_shell1_interface.name) != 0 || version < 4) return;
          static_cast<Found*>(data)->shell =
              static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 4));
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(found.registry, &listener, &found);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(found.registry);
    wl_proxy_wrapper_destroy(wrapper);
    if (found.shell != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(found.shell), nullptr);
    wl_event_queue_destroy(queue);
    return found.shell;
  }();
  return shell;
}

// Each window's surface object: Qt makes a new wl_surface each time a window shows, and the
// compositor allows one per wl_surface, so it is released when the window stops being modal.
std::map<const QWidget*, gtk_surface1*>& Surfaces() {
  static std::map<const QWidget*, gtk_surface1*> surfaces;
  return surfaces;
}

// The serial of the last pointer press: Qt keeps only that of its last input event, which is the
// release when both came in one read, and a compositor shows its menu only for a press. Learnt on a
// wl_pointer of our own on Qt's seat, whose events Qt's dispatching delivers with its own.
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

}  // namespace

void WatchPresses() {
  static bool watching = false;
  if (watching || !OnWayland()) return;
  auto* seat = static_cast<wl_seat*>(IntegrationResource("wl_seat"));
  if (seat == nullptr) return;
  watching = true;
  wl_pointer_add_listener(wl_seat_get_pointer(seat), &PressListener, nullptr);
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
