// The NativeWindow of a form in the page: its frame, caption, visibility and modal display.
#pragma once

#include <cstdint>
#include <vector>

#include "Forms.h"

namespace webfront {

class Control;

class Window : public NativeWindow {
 public:
  explicit Window(TForm& form);
  ~Window() override;

  void CaptionChanged() override;
  void Present(const TBitmap& bitmap, int x, int y) override;
  void SetVisible(bool visible) override;
  void SetClientSize(int width, int height) override;
  void SetModal(bool modal) override;
  void WaitModal() override;
  void EndModal() override;
  // One keyboard for every window: its keys already go to the modal form.
  void Activate() override {}

  TForm& Form() const { return form_; }
  int Id() const { return id_; }
  // The window a page event names, or nullptr when it is gone.
  static Window* Find(int id);
  // A box's elements are made in the page when it is first needed (shown, measured), not with the
  // form: the first frame needs only the main window.
  void Make();
  bool Made() const { return made_; }
  void Defer(Control* control) { deferred_.push_back(control); }
  void Forget(Control* control);

 private:
  TForm& form_;
  int id_;
  // The client area as RGBA bytes, which the page's canvas shows without copying.
  std::vector<std::uint32_t> frame_;
  bool inPaint_ = false;
  bool main_ = false;
  bool made_ = false;
  std::vector<Control*> deferred_;
};

// The picture as RGBA bytes in one 32-bit word per pixel, as a canvas wants them.
std::vector<std::uint32_t> ToRgba(const Picture& picture);

}  // namespace webfront
