// Windows that exist only in memory: captions, frames, sizes and focus are recorded for tests.
#include <deque>
#include <map>

#include "Front.h"

namespace headless {
namespace {

// One queue serves every window, so steps left over from one wait run in the next, whichever form
// waits.
std::deque<std::function<void()>>& ModalSteps() {
  static std::deque<std::function<void()>> steps;
  return steps;
}

// Holds an empty function until MeasureTextWith sets one; TextExtent tests for that before calling
// it.
std::function<TTextExtent(const TControl&)>& TextMeasure() {
  static std::function<TTextExtent(const TControl&)> measure;
  return measure;
}

// Each window enters itself in a static map under its form's address, which is how Record finds
// it. The record lives inside the window, so a reference from Record dies with it.
class Window : public NativeWindow {
 public:
  explicit Window(TForm& form) : form_(form) {
    record_.Screen.SetWidth(form.ClientWidth);
    record_.Screen.SetHeight(form.ClientHeight);
    record_.ClientWidth = form.ClientWidth;
    record_.ClientHeight = form.ClientHeight;
    Windows()[&form] = this;
  }
  ~Window() override { Windows().erase(&form_); }

  void CaptionChanged() override { record_.Captions.push_back(form_.Caption()); }
  void Present(const TBitmap& bitmap, int x, int y) override {
    ++record_.Presents;
    // A present before any caption stores an empty string, keeping one entry for each bitmap
    // counted in Presents.
    record_.CaptionAtPresent.push_back(record_.Captions.empty() ? std::string() : record_.Captions.back());
    record_.Screen.Canvas->Draw(x, y, &bitmap);
  }
  void SetVisible(bool visible) override { record_.Visible = visible; }
  void SetClientSize(int width, int height) override {
    record_.ClientWidth = width;
    record_.ClientHeight = height;
  }
  void SetModal(bool modal) override { record_.Modal = modal; }
  void WaitModal() override {
    ++record_.ModalWaits;
    // Cleared on entry, so only an EndModal made during this wait can end it.
    ended_ = false;
    while (!ended_ && !ModalSteps().empty()) {
      // Taken off the queue before it runs, so a step that opens another modal form leaves the
      // inner wait only the steps after it.
      auto step = std::move(ModalSteps().front());
      ModalSteps().pop_front();
      step();
    }
    // With two steps queued and the first calling EndModal, this is false and the second stays
    // queued; with none queued it is true at once.
    record_.WaitRanDry = !ended_;
  }
  void EndModal() override { ended_ = true; }
  void Activate() override { ++record_.Activations; }

  static std::map<const TForm*, Window*>& Windows() {
    static std::map<const TForm*, Window*> windows;
    return windows;
  }
  WindowRecord record_;

 private:
  TForm& form_;
  bool ended_ = false;
};

class Control : public NativeControl {
 public:
  Control(TForm& form, TControl& control) : form_(form), control_(control) {}
  void TakeFocus() override {
    Record(form_).Focused = &control_;
    ++Record(form_).FocusCalls;
  }
  void SetBounds(int left, int top, int width, int height) override {
    // Sizes become edges: left 10 and width 75 give a right edge of 85.
    Record(form_).Bounds[&control_] = {left, top, left + width, top + height};
  }
  TTextExtent TextExtent() const override {
    if (TextMeasure()) return TextMeasure()(control_);
    return {control_.Width, control_.Height, 0};
  }

 private:
  TForm& form_;
  TControl& control_;
};

}  // namespace

// Throws std::out_of_range for a form that has no window.
WindowRecord& Record(const TForm& form) { return Window::Windows().at(&form)->record_; }
void WhileModal(std::function<void()> step) { ModalSteps().push_back(std::move(step)); }
// Leaves FocusCalls alone, as that counts only TakeFocus. The record changes first, so code
// reached through DoFocus already sees the new focus.
void FocusNatively(TControl& control) {
  Record(*control.Owner).Focused = &control;
  control.Owner->DoFocus(control);
}
void MeasureTextWith(std::function<TTextExtent(const TControl&)> measure) { TextMeasure() = std::move(measure); }

}  // namespace headless

std::unique_ptr<NativeWindow> backend::CreateNativeWindow(TForm& form) {
  return std::make_unique<headless::Window>(form);
}
std::unique_ptr<NativeControl> backend::CreateNativeControl(TForm& form, TControl& control) {
  return std::make_unique<headless::Control>(form, control);
}
