#pragma once
// The engine's task runner on the platform thread: a message-only window
// whose messages the host's message loop dispatches. It carries
//  - wake-ups of the app's event loop (any thread, coalesced),
//  - the app loop's timer deadline (a one-shot Win32 timer),
//  - frame pacing (at most one frame per ~16 ms, only when asked for),
//  - the engine's own deferred tasks (channel messages and replies).
// Every delegate call runs on the platform thread from the window's
// procedure, never inside the call that asked for it.
//
// Shutdown: the destructor destroys the window; wake-ups, timers and tasks
// still queued are dropped with it. wakeUp() from another thread during the
// destruction either posts before the window goes or finds none (a lock
// guards the window handle); callers must not use the runner once its
// destructor has returned (the engine's ApiLink sees to that).

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class TaskRunner {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void runAppTasks() = 0;  // a wake-up or the timer deadline
    virtual void runFrame() = 0;     // a scheduled frame is due
  };

  explicit TaskRunner(Delegate& delegate);
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  bool valid() const { return window_ != nullptr; }

  // Any thread.
  void wakeUp();
  // Platform thread. Negative: no deadline.
  void setTimerDeadline(int64_t delayMicros);
  // Platform thread. Schedules one frame no sooner than a frame interval
  // after the previous one; further calls before it runs change nothing.
  void scheduleFrame();
  bool frameScheduled() const { return frameScheduled_; }
  // Platform thread. Runs `task` later from the message loop, in order.
  void post(std::function<void()> task);

  static constexpr std::chrono::milliseconds kFrameInterval{16};

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void runFrameNow();
  void runPostedTasks();

  Delegate& delegate_;
  HWND window_ = nullptr;
  std::mutex wakeMutex_;  // guards window_ against wakeUp() from other threads during destruction
  std::atomic<bool> wakePending_{false};
  bool frameScheduled_ = false;
  std::chrono::steady_clock::time_point lastFrame_{};
  std::deque<std::function<void()>> tasks_;
  bool tasksPosted_ = false;
};

}  // namespace engine
