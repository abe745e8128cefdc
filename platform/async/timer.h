#pragma once
// A timer on the current thread's event loop, in the shape screens use:
// start it, keep it, cancel it. Destroying the object does not cancel it;
// cancel() does, and no callback runs after cancel() returns.

#include <memory>

#include "platform/async/event_loop.h"

namespace async {

class Timer {
 public:
  static std::shared_ptr<Timer> periodic(Duration period, Task tick);
  static std::shared_ptr<Timer> oneShot(Duration delay, Task callback);

  void cancel();
  bool isActive() const;

 private:
  Timer() = default;
  EventLoop* loop_ = nullptr;
  TimerId id_ = 0;
};

}  // namespace async
