// NativeTimer on the browser's own interval timers.
#include <emscripten.h>

#include <map>

#include "Forms.h"

extern "C" {
void nb_timer_start(int id, int milliseconds);
void nb_timer_stop(int id);
}

namespace {

class Timer : public NativeTimer {
 public:
  explicit Timer(TTimer& timer) : timer_(timer) {
    static int lastId = 0;
    id_ = ++lastId;
    // The page can hand back only a number, so this entry leads a tick to its object. It must stay
    // until the destructor removes it.
    Timers()[id_] = this;
  }
  ~Timer() override {
    // The page's interval does not end with this object, so it has to be stopped by id.
    nb_timer_stop(id_);
    Timers().erase(id_);
  }
  void Start(unsigned milliseconds) override { nb_timer_start(id_, static_cast<int>(milliseconds)); }
  void Stop() override { nb_timer_stop(id_); }

  static std::map<int, Timer*>& Timers() {
    static std::map<int, Timer*> timers;
    return timers;
  }
  TTimer& timer_;

 private:
  int id_;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void nb_timer_fire(int id) {
  // A tick whose timer is already destroyed finds no entry and is dropped.
  const auto it = Timer::Timers().find(id);
  if (it != Timer::Timers().end()) it->second->timer_.Fire();
}

std::unique_ptr<NativeTimer> backend::CreateNativeTimer(TTimer& timer) { return std::make_unique<Timer>(timer); }
