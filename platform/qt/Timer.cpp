// TTimer on a QTimer; the shared layer already turns Interval 0 into Stop.
#include <QTimer>

#include "Forms.h"

namespace {

class QtTimer : public NativeTimer {
 public:
  explicit QtTimer(TTimer& timer) {
    // The QTimer is the connection's context, so no tick can outlive this object.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [&timer] { timer.Fire(); });
    timer_.setTimerType(Qt::PreciseTimer);
  }
  void Start(unsigned milliseconds) override { timer_.start(static_cast<int>(milliseconds)); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace

std::unique_ptr<NativeTimer> backend::CreateNativeTimer(TTimer& timer) {
  return std::make_unique<QtTimer>(timer);
}
