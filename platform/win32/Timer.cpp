// TTimer on Win32: a window-less thread timer whose callback the message loops dispatch.
#include <map>

#include "WindowsApi.h"

namespace win32 {
namespace {

class Timer : public NativeTimer {
 public:
  explicit Timer(TTimer& timer) : timer_(timer) {}
  ~Timer() override { Stop(); }

  void Start(unsigned milliseconds) override {
    // Passing the running id back replaces its period instead of adding a second timer.
    const UINT_PTR id = SetTimer(nullptr, id_, milliseconds, Elapsed);
    if (id == 0) return;
    if (id != id_) {
      Stop();
      id_ = id;
      Running()[id_] = this;
    }
  }
  void Stop() override {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    Running().erase(id_);
    id_ = 0;
  }

 private:
  static std::map<UINT_PTR, Timer*>& Running() {
    static std::map<UINT_PTR, Timer*> running;
    return running;
  }
  static void CALLBACK Elapsed(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Running().find(id);
    if (it != Running().end()) it->second->timer_.Fire();  // may stop or delete this timer
  }

  TTimer& timer_;
  UINT_PTR id_ = 0;
};

}  // namespace
}  // namespace win32

std::unique_ptr<NativeTimer> backend::CreateNativeTimer(TTimer& timer) {
  return std::make_unique<win32::Timer>(timer);
}
