// Form windows in the page: a frame on a canvas, a title bar, and a modal box that does not freeze it.
#include "Window.h"

#include <emscripten.h>

#include <algorithm>
#include <map>

#include "Controls.h"
#include "Keys.h"
#include "Look.h"

// Implemented in library.js, which hands them to the page (page.js).
extern "C" {
void nb_window_create(int id, const char* caption, int width, int height, int main, int closeButton,
                      const char* background, const std::uint32_t* icon, int iconWidth, int iconHeight);
void nb_window_destroy(int id);
void nb_window_caption(int id, const char* caption);
void nb_window_present(int id, const std::uint32_t* frame, int left, int top, int width, int height);
void nb_window_visible(int id, int visible);
void nb_window_client_size(int id, int width, int height);
// Returns once nb_window_end_modal has been called for the window.
void nb_window_wait_modal(int id);
void nb_window_end_modal(int id);
}

namespace webfront {

namespace {

std::map<int, Window*>& Windows() {
  static std::map<int, Window*> windows;
  return windows;
}

constexpr std::uint32_t ToRgbaWord(Pixel p) {
  // 0xAARRGGBB in memory is B, G, R, A; a canvas reads R, G, B, A.
  return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
}

}  // namespace

std::vector<std::uint32_t> ToRgba(const Picture& picture) {
  std::vector<std::uint32_t> rgba(picture.Pixels.size());
  std::transform(picture.Pixels.begin(), picture.Pixels.end(), rgba.begin(), ToRgbaWord);
  return rgba;
}

Window::Window(TForm& form) : form_(form), frame_(static_cast<std::size_t>(form.ClientWidth) * form.ClientHeight) {
  static int lastId = 0;
  id_ = ++lastId;
  Windows()[id_] = this;
  std::fill(frame_.begin(), frame_.end(), ToRgbaWord(ColorToPixel(form.Color)));
  // The form that belongs to no other is the main window; the page puts it in the page itself.
  main_ = Application->OwnerOf(form) == nullptr;
  if (main_) Make();
}

void Window::Make() {
  if (made_) return;
  made_ = true;
  const bool closeButton = !main_ && (form_.BorderIcons & biSystemMenu) != 0;
  const std::vector<std::uint32_t> icon = ToRgba(form_.Icon);
  nb_window_create(id_, form_.Caption().c_str(), form_.ClientWidth, form_.ClientHeight, main_, closeButton,
                   CssColor(form_.Color).c_str(), icon.data(), form_.Icon.Width, form_.Icon.Height);
  for (Control* control : deferred_) control->Make();
  deferred_.clear();
}

void Window::Forget(Control* control) { std::erase(deferred_, control); }

Window::~Window() {
  Windows().erase(id_);
  if (made_) nb_window_destroy(id_);
}

Window* Window::Find(int id) {
  const auto it = Windows().find(id);
  return it == Windows().end() ? nullptr : it->second;
}

// A window not made yet takes its caption when it is.
void Window::CaptionChanged() {
  if (made_) nb_window_caption(id_, form_.Caption().c_str());
}

void Window::Present(const TBitmap& bitmap, int x, int y) {
  const int width = form_.ClientWidth;
  const int left = std::max(0, x);
  const int right = std::min(width, x + bitmap.Width());
  const int top = std::max(0, y);
  const int bottom = std::min(form_.ClientHeight, y + bitmap.Height());
  if (left >= right || top >= bottom) return;
  Make();
  const int n = right - left;
  for (int row = top; row < bottom; ++row) {
    const Pixel* from = bitmap.ScanLine(row - y) + (left - x);
    std::uint32_t* to = frame_.data() + static_cast<std::size_t>(row) * width + left;
    // The hot loop of every key: written out, so that nothing but shifts and masks is left in it.
    for (int i = 0; i < n; ++i) {
      const std::uint32_t p = from[i];
      to[i] = 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
  }
  // A canvas shows what is put on it at once, with no paint event to wait for.
  nb_window_present(id_, frame_.data(), left, top, right - left, bottom - top);
}

void Window::SetVisible(bool visible) {
  if (!visible && !made_) return;
  Make();
  nb_window_visible(id_, visible);
  // The page keeps no picture of its own to repaint from: the form paints as it appears.
  if (visible && !inPaint_) {
    inPaint_ = true;
    form_.DoPaint();
    inPaint_ = false;
  }
}

void Window::SetClientSize(int width, int height) {
  // The frame the page shows is this memory: it must hold the new size before anything is drawn.
  frame_.assign(static_cast<std::size_t>(width) * height, ToRgbaWord(ColorToPixel(form_.Color)));
  if (made_) nb_window_client_size(id_, width, height);
}

// The page's modal layer comes with the box itself, so there is nothing more to switch.
void Window::SetModal(bool) {}

void Window::WaitModal() { nb_window_wait_modal(id_); }

void Window::EndModal() { nb_window_end_modal(id_); }

}  // namespace webfront

std::unique_ptr<NativeWindow> backend::CreateNativeWindow(TForm& form) {
  return std::make_unique<webfront::Window>(form);
}

// The page's events.
extern "C" {

// The page has one keyboard for every window: the core picks the form. 1 when a rule of the form took
// the key (Tab, Space on a button, ...), which the browser must then not act on.
EMSCRIPTEN_KEEPALIVE int nb_key_down(int keyCode, int shiftBits) {
  return Application->DoKeyDown(webfront::ToVirtualKey(keyCode), webfront::ToShiftState(shiftBits)) ? 1 : 0;
}

// `button` is MouseEvent.button: 0 left, 1 middle, 2 right, 3 back, 4 forward; x and y are client pixels.
EMSCRIPTEN_KEEPALIVE void nb_mouse_down(int windowId, int button, int shiftBits, int x, int y) {
  webfront::Window* window = webfront::Window::Find(windowId);
  TMouseButton pressed;
  if (window == nullptr || !MouseButtonAt(button, pressed)) return;
  window->Form().DoMouseDown(pressed, webfront::ToShiftState(shiftBits), x, y);
}

// The close button of a window's title bar.
EMSCRIPTEN_KEEPALIVE void nb_close(int windowId) {
  if (webfront::Window* window = webfront::Window::Find(windowId)) window->Form().Close();
}

}  // extern "C"
