/*
 * Runs posted tasks, microtasks and timers for one thread. Any thread may post into a
 * mutex-guarded queue; microtasks and timers are kept without a lock. Each pass of runReadyTasks
 * drains the microtasks, runs a snapshot of the posted tasks with the microtasks after each, and
 * then, on a real clock, every timer due by now. On a manual clock, timers fire only inside
 * advanceTo. A Driver, when one is set, is told each change of the next deadline and is woken by
 * posts and quit.
 */
#include "platform/async/event_loop.h"

#include <cstdio>
#include <cstdlib>

namespace async {

namespace {
// The loop each thread currently runs; construction and every runReadyTasks pass set it, and the
// destructor clears it only if it still names the loop being destroyed.
thread_local EventLoop* tCurrentLoop = nullptr;
}

EventLoop::EventLoop(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
  bindToCurrentThread();
}

EventLoop::~EventLoop() {
  if (tCurrentLoop == this) tCurrentLoop = nullptr;
}

EventLoop& EventLoop::current() {
  if (!tCurrentLoop) {
    std::fprintf(stderr, "async: no event loop is bound to this thread\n");
    std::abort();
  }
  return *tCurrentLoop;
}

EventLoop* EventLoop::currentOrNull() { return tCurrentLoop; }

void EventLoop::bindToCurrentThread() { tCurrentLoop = this; }

// reportedDeadline_ is reset so that a new driver hears the current deadline even when it equals
// the one the old driver heard; tasks already queued wake the new driver at once so none is left
// waiting.
void EventLoop::setDriver(Driver* driver) {
  driver_ = driver;
  reportedDeadline_.reset();
  if (driver_) {
    notifyDeadline();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tasks_.empty()) driver_->wakeUp();
  }
}

// The driver is read under the lock but woken after it is released; both the condition-variable
// waiters of run and runUntil and the driver are woken.
void EventLoop::post(Task task) {
  Driver* driver;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    driver = driver_;
  }
  posted_.notify_all();
  if (driver) driver->wakeUp();
}

void EventLoop::postMicrotask(Task task) { microtasks_.push_back(std::move(task)); }

void EventLoop::drainMicrotasks() {
  while (!microtasks_.empty()) {
    Task t = std::move(microtasks_.front());
    microtasks_.pop_front();
    t();
  }
}

TimerId EventLoop::startTimer(Duration delay, bool periodic, Task callback) {
  // A negative delay is clamped to zero. A periodic timer with zero delay gets a period of 1 µs,
  // so each re-arm moves it forward in time; a period of zero marks a one-shot timer.
  if (delay < Duration::zero()) delay = Duration::zero();
  TimerId id = nextTimerId_++;
  // Keys are (due, id), so timers with the same deadline fire in the order they were started;
  // timerKeys_ maps each id to its key so that cancelTimer can find the entry.
  auto key = std::make_pair(now() + delay, id);
  timers_.emplace(key, TimerEntry{id, periodic ? (delay > Duration::zero() ? delay : Duration(1)) : Duration::zero(),
                                  std::make_shared<Task>(std::move(callback))});
  timerKeys_[id] = key;
  notifyDeadline();
  return id;
}

void EventLoop::cancelTimer(TimerId id) {
  auto it = timerKeys_.find(id);
  // Unknown ids and one-shot timers that have already fired are ignored.
  if (it == timerKeys_.end()) return;
  timers_.erase(it->second);
  timerKeys_.erase(it);
  notifyDeadline();
}

bool EventLoop::hasTimer(TimerId id) const { return timerKeys_.count(id) != 0; }

std::optional<TimePoint> EventLoop::nextTimerDeadline() const {
  if (timers_.empty()) return std::nullopt;
  return timers_.begin()->first.first;
}

void EventLoop::notifyDeadline() {
  if (!driver_) return;
  auto next = nextTimerDeadline();
  if (next == reportedDeadline_) return;
  reportedDeadline_ = next;
  driver_->timerDeadlineChanged(next);
}

bool EventLoop::runOneTimerDueBy(TimePoint t) {
  if (timers_.empty() || timers_.begin()->first.first > t) return false;
  // The entry is taken out of the map before its callback runs, so the callback may start or
  // cancel timers freely.
  auto node = timers_.extract(timers_.begin());
  TimerEntry entry = std::move(node.mapped());
  TimePoint due = node.key().first;
  if (entry.period > Duration::zero()) {
    // Re-arm before the callback runs, so the callback may cancel itself.
    auto key = std::make_pair(due + entry.period, entry.id);
    timerKeys_[entry.id] = key;
    timers_.emplace(key, TimerEntry{entry.id, entry.period, entry.callback});
  } else {
    timerKeys_.erase(entry.id);
  }
  notifyDeadline();
  (*entry.callback)();
  drainMicrotasks();
  return true;
}

int EventLoop::runReadyTasks() {
  bindToCurrentThread();
  int ran = 0;
  drainMicrotasks();
  std::deque<Task> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(tasks_);
  }
  for (auto& task : batch) {
    task();
    drainMicrotasks();
    ++ran;
  }
  // On a manual clock, timers are left to advanceTo.
  if (!clock_->isManual()) {
    TimePoint t = now();
    while (runOneTimerDueBy(t)) ++ran;
  }
  return ran;
}

void EventLoop::advanceTo(TimePoint until) {
  auto* manual = dynamic_cast<ManualClock*>(clock_.get());
  if (!manual) {
    std::fprintf(stderr, "async: advanceTo needs a manual clock\n");
    std::abort();
  }
  runReadyTasks();
  // Timers up to `until` fire in due order. The clock is set to each timer's due time before it
  // fires, and posted tasks run after each one. Example: a 5 s periodic timer started at 0 and
  // advanceTo(15 s) fires at 5, 10 and 15 s, re-arming itself for 20 s.
  while (!timers_.empty() && timers_.begin()->first.first <= until) {
    TimePoint due = timers_.begin()->first.first;
    if (due > manual->now()) manual->set(due);
    runOneTimerDueBy(due);
    runReadyTasks();
  }
  // The manual clock is only moved forward, never back.
  if (until > manual->now()) manual->set(until);
  runReadyTasks();
}

void EventLoop::run() {
  for (;;) {
    runReadyTasks();
    std::unique_lock<std::mutex> lock(mutex_);
    if (quit_) {
      quit_ = false;
      return;
    }
    // Tasks posted during the pass start another pass without waiting.
    if (!tasks_.empty()) continue;
    auto deadline = clock_->isManual() ? std::nullopt : nextTimerDeadline();
    if (deadline) {
      // Sleeps until the next timer deadline or the next post; on a manual clock it waits for a
      // post only.
      posted_.wait_for(lock, *deadline - now());
    } else {
      posted_.wait(lock);
    }
  }
}

void EventLoop::quit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  posted_.notify_all();
  if (driver_) driver_->wakeUp();
}

// Like run, but returns true as soon as `done` holds after a pass, or false once realTimeout of
// real time has passed. The wait is bounded by both that limit and the next timer deadline, which
// is taken from the same steady epoch as the clock.
bool EventLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout) {
  auto giveUp = std::chrono::steady_clock::now() + realTimeout;
  for (;;) {
    runReadyTasks();
    if (done()) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!tasks_.empty()) continue;
    auto wakeAt = giveUp;
    if (auto deadline = clock_->isManual() ? std::nullopt : nextTimerDeadline()) {
      auto steadyDeadline = std::chrono::steady_clock::time_point(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline->time_since_epoch()));
      if (steadyDeadline < wakeAt) wakeAt = steadyDeadline;
    }
    // The timeout is checked only after `done`, so a condition met in the last pass still returns
    // true.
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    posted_.wait_until(lock, wakeAt);
  }
}

}  // namespace async
