// Timers that fire only when a test says their period has passed.
#include <algorithm>
#include <vector>

#include "Front.h"

namespace headless {
namespace {

// Keeps timers that never run by themselves: Start and Stop only flip a flag, and FireTimers fires
// those with the flag set. Each one is in the static list from construction to destruction.
class Timer : public NativeTimer {
 public:
  explicit Timer(TTimer& timer) : timer_(timer) { Timers().push_back(this); }
  ~Timer() override { std::erase(Timers(), this); }
  void Start(unsigned) override { running_ = true; }
  void Stop() override { running_ = false; }

  static std::vector<Timer*>& Timers() {
    static std::vector<Timer*> timers;
    return timers;
  }
  bool running_ = false;
  TTimer& timer_;
};

}  // namespace

// The due timers are listed first because a handler may alter the registry. Firing does not disarm
// a timer, so it fires again next time unless stopped.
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

std::unique_ptr<NativeTimer> backend::CreateNativeTimer(TTimer& timer) {
  return std::make_unique<headless::Timer>(timer);
}
