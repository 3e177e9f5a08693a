// Windows that exist only in memory: captions and presented frames are recorded for tests.
#include <map>

#include "Front.h"

namespace headless {
namespace {

class Window : public NativeWindow {
 public:
  explicit Window(TForm& form) : form_(form) {
    record_.Screen.SetWidth(form.ClientWidth);
    record_.Screen.SetHeight(form.ClientHeight);
    Windows()[&form] = this;
  }
  ~Window() override { Windows().erase(&form_); }

  void CaptionChanged() override { record_.Captions.push_back(form_.Caption()); }
  void Present(const TBitmap& bitmap, int x, int y) override {
    ++record_.Presents;
    record_.CaptionAtPresent.push_back(record_.Captions.empty() ? std::string() : record_.Captions.back());
    record_.Screen.Canvas->Draw(x, y, &bitmap);
  }
  void SetVisible(bool visible) override { record_.Visible = visible; }
  // Nothing can be clicked here, so a modal display ends at once.
  void RunModal() override { ++record_.ModalRuns; }
  void EndModal() override {}

  static std::map<const TForm*, Window*>& Windows() {
    static std::map<const TForm*, Window*> windows;
    return windows;
  }
  WindowRecord record_;

 private:
  TForm& form_;
};

// Controls have nothing to show here.
class Control : public NativeControl {};

}  // namespace

WindowRecord& Record(const TForm& form) { return Window::Windows().at(&form)->record_; }

}  // namespace headless

std::unique_ptr<NativeWindow> backend::CreateNativeWindow(TForm& form) {
  return std::make_unique<headless::Window>(form);
}
std::unique_ptr<NativeControl> backend::CreateNativeControl(TForm&, TControl&) {
  return std::make_unique<headless::Control>();
}
