/*
 * Timer keeps a loop and a timer id: the factories take the calling thread's loop through
 * EventLoop::current() and start the timer there, and cancel and isActive pass the stored id to
 * that loop.
 */
#include "platform/async/timer.h"

namespace async {

std::shared_ptr<Timer> Timer::periodic(Duration period, Task tick) {
  std::shared_ptr<Timer> timer(new Timer());
  timer->loop_ = &EventLoop::current();
  timer->id_ = timer->loop_->startTimer(period, true, std::move(tick));
  return timer;
}

std::shared_ptr<Timer> Timer::oneShot(Duration delay, Task callback) {
  std::shared_ptr<Timer> timer(new Timer());
  timer->loop_ = &EventLoop::current();
  timer->id_ = timer->loop_->startTimer(delay, false, std::move(callback));
  return timer;
}

void Timer::cancel() {
  if (loop_) loop_->cancelTimer(id_);
}

bool Timer::isActive() const { return loop_ && loop_->hasTimer(id_); }

}  // namespace async
