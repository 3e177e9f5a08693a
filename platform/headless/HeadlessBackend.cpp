// Windows that exist only in memory: captions, presented frames and timers are recorded for tests.
#include <algorithm>
#include <cstdio>
#include <map>

#include "Headless.h"

namespace headless {
namespace {

// Stands in for real windows and timers by writing down what the core asks of them. Each Window
// and Timer enters itself in a static registry when built and leaves it when destroyed, and
// Record, FireTimers and ArmedTimerCount work from those registries. The create functions hand
// ownership to the caller, so the registries hold plain pointers only.
class Window : public NativeWindow {
 public:
  explicit Window(TForm& form) : form_(form) {
    record_.Screen.SetWidth(form.ClientWidth);
    record_.Screen.SetHeight(form.ClientHeight);
    Windows()[&form] = this;
  }
  // Uses only the form's address as the key, not its contents.
  ~Window() override { Windows().erase(&form_); }

  void CaptionChanged() override { record_.Captions.push_back(form_.Caption()); }
  void Present(const TBitmap& bitmap, int x, int y) override {
    ++record_.Presents;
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

class Timer : public NativeTimer {
 public:
  explicit Timer(TTimer& timer) : timer_(timer) { Timers().push_back(this); }
  ~Timer() override { std::erase(Timers(), this); }
  // The period is ignored; an armed timer waits for FireTimers.
  void Start(unsigned) override { running_ = true; }
  void Stop() override { running_ = false; }

  static std::vector<Timer*>& Timers() {
    static std::vector<Timer*> timers;
    return timers;
  }
  bool running_ = false;
  TTimer& timer_;
};

class Control : public NativeControl {};

}  // namespace

// The form must have a live window, as at() throws std::out_of_range for one that is not
// registered.
WindowRecord& Record(const TForm& form) { return Window::Windows().at(&form)->record_; }

// Collects the armed timers before firing, because a handler may create or destroy timers and so
// change the registry during the loop. A timer armed by a handler waits for the next call.
int FireTimers() {
  std::vector<TTimer*> due;
  for (Timer* t : Timer::Timers())
    if (t->running_) due.push_back(&t->timer_);
  for (TTimer* t : due) t->Fire();
  return static_cast<int>(due.size());
}

int ArmedTimerCount() {
  return static_cast<int>(std::count_if(Timer::Timers().begin(), Timer::Timers().end(),
                                        [](const Timer* t) { return t->running_; }));
}

}  // namespace headless

namespace backend {
void Initialize() {}
std::unique_ptr<NativeWindow> CreateNativeWindow(TForm& form) {
  return std::make_unique<headless::Window>(form);
}
std::unique_ptr<NativeControl> CreateNativeControl(TForm&, TControl&) {
  return std::make_unique<headless::Control>();
}
std::unique_ptr<NativeTimer> CreateNativeTimer(TTimer& timer) {
  return std::make_unique<headless::Timer>(timer);
}
// There are no events to wait for: the loop ends at once.
void Run() {}
void Quit() {}
void ReportFatalError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }
void Shutdown() {}
}  // namespace backend
