#pragma once
// The engine's task runner on the platform thread: a message-only window
// whose messages the host's message loop dispatches. It carries
//  - wake-ups of the app's event loop (any thread, coalesced),
//  - the app loop's timer deadline (a one-shot Win32 timer),
//  - frame pacing (at most one frame per ~16 ms, only when asked for; a
//    due frame waits while input is queued for this thread, see
//    kInputFirstLimit),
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
#include <optional>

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
  // Platform thread, after each input event the view has handed on: a
  // frame that has waited behind input for kInputFirstLimit is posted, so
  // that it comes before the input that keeps arriving.
  void inputHandled();
  // Platform thread. Runs `task` later from the message loop, in order.
  void post(std::function<void()> task);

  static constexpr std::chrono::milliseconds kFrameInterval{16};
  // Windows hands out posted messages (a due frame) before queued input. A
  // frame that takes longer than the interval would then always come first,
  // and a quick wheel spin or a burst of keys would be read one event per
  // frame, seconds behind. So a due frame waits while input is queued, and
  // the next frame shows all of it; it waits no longer than this, so that
  // an endless stream of input still gets frames (see inputHandled).
  static constexpr std::chrono::milliseconds kInputFirstLimit{100};

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void runFrameNow();
  // True when the due frame was put back behind the input queued now.
  bool yieldToInput();
  void runPostedTasks();

  Delegate& delegate_;
  HWND window_ = nullptr;
  std::mutex wakeMutex_;  // guards window_ against wakeUp() from other threads during destruction
  std::atomic<bool> wakePending_{false};
  bool frameScheduled_ = false;
  std::chrono::steady_clock::time_point lastFrame_{};
  std::optional<std::chrono::steady_clock::time_point> yieldingSince_;
  std::deque<std::function<void()>> tasks_;
  bool tasksPosted_ = false;
};

}  // namespace engine
