#pragma once
// The time source of an event loop. Production loops use the steady clock;
// tests drive a ManualClock so that timers fire exactly when a test says.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace async {

using Duration = std::chrono::microseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  // True when time only moves by advance(): a loop then never sleeps for a timer.
  virtual bool isManual() const { return false; }
};

class SteadyClock final : public Clock {
 public:
  TimePoint now() const override {
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
  }
};

class ManualClock final : public Clock {
 public:
  TimePoint now() const override { return TimePoint(Duration(micros_.load())); }
  bool isManual() const override { return true; }
  void set(TimePoint t) { micros_.store(t.time_since_epoch().count()); }

 private:
  std::atomic<int64_t> micros_{0};
};

}  // namespace async
