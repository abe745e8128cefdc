#pragma once
// One UI event loop per thread that runs it.
//
// Ordering guarantees:
//  - tasks run one at a time, in the order they were posted;
//  - after every task (and every timer callback) all microtasks are drained,
//    including microtasks queued by microtasks, before the next task runs;
//  - timers due at the same time fire in the order they were started.
//
// Threads: post() and wake-ups may be called from any thread; everything else
// (microtasks, timers, running) belongs to the loop's own thread. Work posted
// from a worker thread therefore always runs on the loop thread.
//
// Driving: a native loop runs itself (run(), runUntil()); an embedder such as
// the Windows engine installs a Driver, is told when the loop wants to run,
// and calls runReadyTasks() from its own message loop.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/async/clock.h"

namespace async {

using Task = std::function<void()>;
using TimerId = uint64_t;

class EventLoop {
 public:
  // Lets an embedder run the loop from its own message loop.
  class Driver {
   public:
    virtual ~Driver() = default;
    // A task was posted (possibly from another thread): call runReadyTasks() soon.
    virtual void wakeUp() = 0;
    // The earliest timer is now due at `when` (or none): arrange a call then.
    virtual void timerDeadlineChanged(std::optional<TimePoint> when) = 0;
  };

  explicit EventLoop(std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>());
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The loop bound to the calling thread; aborts when there is none.
  static EventLoop& current();
  static EventLoop* currentOrNull();
  // Binds this loop to the calling thread (the constructor does it too).
  void bindToCurrentThread();

  const Clock& clock() const { return *clock_; }
  TimePoint now() const { return clock_->now(); }

  void setDriver(Driver* driver);

  // Any thread.
  void post(Task task);
  // Loop thread only. Runs after the current task, before the next one.
  void postMicrotask(Task task);

  // Loop thread only. `periodic` timers re-arm themselves every `delay`
  // measured from their due time, so they do not drift.
  TimerId startTimer(Duration delay, bool periodic, Task callback);
  // Cancelling an unknown or fired one-shot timer does nothing.
  void cancelTimer(TimerId id);
  bool hasTimer(TimerId id) const;
  std::optional<TimePoint> nextTimerDeadline() const;

  // Runs every task posted so far and every timer due by now(), each followed
  // by a microtask drain. Returns the number of tasks and timers run.
  int runReadyTasks();
  void drainMicrotasks();

  // Manual clock only: moves time forward to `until`, firing due timers in
  // order with the clock set to each one's due time.
  void advanceTo(TimePoint until);
  void advanceBy(Duration d) { advanceTo(now() + d); }

  // Native driving: runs until quit(), sleeping until the next post or timer.
  void run();
  void quit();
  // Runs tasks (waiting in real time for posts from workers) until `done`
  // holds or `realTimeout` passes; returns whether `done` held.
  bool runUntil(const std::function<bool()>& done,
                std::chrono::milliseconds realTimeout = std::chrono::seconds(10));

 private:
  struct TimerEntry {
    TimerId id;
    Duration period;  // zero for one-shot
    std::shared_ptr<Task> callback;
  };
  bool runOneTimerDueBy(TimePoint t);
  void notifyDeadline();

  std::shared_ptr<Clock> clock_;
  Driver* driver_ = nullptr;

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Task> tasks_;  // guarded by mutex_
  bool quit_ = false;       // guarded by mutex_

  std::deque<Task> microtasks_;
  std::multimap<std::pair<TimePoint, TimerId>, TimerEntry> timers_;
  std::map<TimerId, std::pair<TimePoint, TimerId>> timerKeys_;
  TimerId nextTimerId_ = 1;
  std::optional<TimePoint> reportedDeadline_;
};

}  // namespace async
