// Buttons, labels and images as page elements placed at their description's client coordinates.
#include "Controls.h"

#include <emscripten.h>

#include "Look.h"
#include "Window.h"

extern "C" {
// kind: 0 button, 1 label, 2 image, 3 anything else (an empty box).
void nb_control_create(int windowId, int id, int kind, int left, int top, int width, int height,
                       const char* caption, const char* fontFamilies, int fontPixels, const char* color,
                       int visible, int isDefault, const std::uint32_t* picture, int pictureWidth,
                       int pictureHeight);
void nb_control_destroy(int id);
void nb_control_focus(int id);
void nb_control_bounds(int id, int left, int top, int width, int height);
// Writes the caption's width, height and the blank after its last character's ink, in CSS pixels.
void nb_control_measure(int id, int* extent);
}

namespace webfront {

namespace {

// The cast gives null for anything but a button, so labels and images report false here.
bool IsDefault(const TControl& control) {
  const auto* button = dynamic_cast<const TButton*>(&control);
  return button != nullptr && button->Default();
}

}  // namespace

Control::Control(TForm& form, TControl& control)
    : control_(control), window_(dynamic_cast<Window*>(form.Native())) {
  static int lastId = 0;
  id_ = ++lastId;
  Controls()[id_] = this;
  if (window_ != nullptr && !window_->Made()) window_->Defer(this);
  else Make();
}

void Control::Make() {
  made_ = true;
  TControl& control = control_;
  int kind = 3;
  std::vector<std::uint32_t> picture;
  int pictureWidth = 0;
  int pictureHeight = 0;
  if (dynamic_cast<TButton*>(&control) != nullptr) {
    kind = 0;
  } else if (auto* image = dynamic_cast<TImage*>(&control)) {
    kind = 2;
    picture = ToRgba(image->Picture);
    pictureWidth = image->Picture.Width;
    pictureHeight = image->Picture.Height;
  } else if (dynamic_cast<TLabel*>(&control) != nullptr) {
    kind = 1;
  }
  nb_control_create(window_ ? window_->Id() : 0, id_, kind, control.Left, control.Top, control.Width,
                    control.Height, control.Caption.c_str(), CssFontFamilies(control.Font).c_str(),
                    control.Font.PixelSize(), CssColor(control.Font.Color).c_str(), control.Visible,
                    IsDefault(control), picture.data(), pictureWidth, pictureHeight);
}

Control::~Control() {
  Controls().erase(id_);
  if (made_) nb_control_destroy(id_);
  else if (window_ != nullptr) window_->Forget(this);
}

// Focus and measuring need the element: they make the window first.
void Control::TakeFocus() {
  if (window_ != nullptr) window_->Make();
  nb_control_focus(id_);
}

TTextExtent Control::TextExtent() const {
  if (window_ != nullptr) window_->Make();
  int extent[3] = {0, 0, 0};
  nb_control_measure(id_, extent);
  return {extent[0], extent[1], extent[2]};
}

// A control not made yet takes its bounds from its component when it is.
void Control::SetBounds(int left, int top, int width, int height) {
  if (made_) nb_control_bounds(id_, left, top, width, height);
}

}  // namespace webfront

// The page knows a control only by its number. An unknown id, or one of a label or image, is
// ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void nb_button_click(int id) {
  const auto it = webfront::Control::Controls().find(id);
  if (it == webfront::Control::Controls().end()) return;
  if (auto* button = dynamic_cast<TButton*>(&it->second->control_)) button->Click();
}

// The page's focus event on a button: a click (or the browser) gave it the keyboard, which its form must
// know, or Space and Tab would start from the button it last focused itself.
extern "C" EMSCRIPTEN_KEEPALIVE void nb_control_focused(int id) {
  const auto it = webfront::Control::Controls().find(id);
  if (it == webfront::Control::Controls().end()) return;
  TControl& control = it->second->control_;
  if (control.Owner != nullptr) control.Owner->DoFocus(control);
}

std::unique_ptr<NativeControl> backend::CreateNativeControl(TForm& form, TControl& control) {
  return std::make_unique<webfront::Control>(form, control);
}
