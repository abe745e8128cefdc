/*
 * Runs the engine's platform-thread work from a message-only window's procedure. The constructor
 * creates the window and points its user data and procedure at this runner. windowProc recovers
 * the runner from the user data, and handle dispatches the private messages and two timers to the
 * delegate or to the task queue. wakePending_, frameScheduled_ and tasksPosted_ each hold back
 * further messages of their kind while one is pending. yieldingSince_ records when a due frame
 * first gave way to input.
 */
#include "platform/engine/task_runner_win.h"

namespace engine {
namespace {

constexpr wchar_t kClassName[] = L"TolvenEngineTasks";
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT kFrameMessage = WM_APP + 2;
constexpr UINT kTasksMessage = WM_APP + 3;
constexpr UINT_PTR kDeadlineTimer = 1;
constexpr UINT_PTR kFrameTimer = 2;

HINSTANCE thisModule() {
  HMODULE module = nullptr;
  // Looks up the module that contains this function's code, and the class is registered to that
  // module. The unchanged-refcount flag leaves no reference to release.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&thisModule), &module);
  return module;
}

void registerClassOnce() {
  // A function-local static runs the registration once, even with several runners or threads. If
  // registration fails, window creation fails too and valid() reports false.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window after creation
    wc.hInstance = thisModule();
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

TaskRunner::TaskRunner(Delegate& delegate) : delegate_(delegate) {
  registerClassOnce();
  HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, thisModule(), nullptr);
  if (!window) return;
  // User data is set before the procedure is swapped, so the first message windowProc sees already
  // finds the runner.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskRunner::windowProc));
  window_ = window;
}

TaskRunner::~TaskRunner() {
  HWND window;
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    window = window_;
    window_ = nullptr;
  }
  if (window) {
    // Clearing the user data first sends the messages of DestroyWindow to DefWindowProcW instead
    // of into a runner being destroyed.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
}

void TaskRunner::wakeUp() {
  std::lock_guard<std::mutex> lock(wakeMutex_);
  // The exchange coalesces wake-ups, so only the first caller since the last handled wake message
  // posts. handle clears the flag before running the app tasks, so a wake-up during that run posts
  // again.
  if (window_ && !wakePending_.exchange(true)) PostMessageW(window_, kWakeMessage, 0, 0);
}

void TaskRunner::setTimerDeadline(int64_t delayMicros) {
  if (!window_) return;
  if (delayMicros < 0) {
    KillTimer(window_, kDeadlineTimer);
    return;
  }
  // Round up: a timer that fires early would find nothing due and re-arm.
  const int64_t ms = (delayMicros + 999) / 1000;
  // For example, 1500 microseconds rounds to 2 ms and 1 microsecond to 1 ms. Only a delay of 0
  // gives 0 ms, which runs the tasks through a wake message instead of a timer.
  if (ms == 0) {
    KillTimer(window_, kDeadlineTimer);
    wakeUp();
    return;
  }
  // Win32 timers repeat, so handle kills this one when it fires to keep it one-shot. Longer delays
  // are capped to fit a UINT.
  SetTimer(window_, kDeadlineTimer, static_cast<UINT>(ms > 0x7FFFFFFF ? 0x7FFFFFFF : ms), nullptr);
}

void TaskRunner::scheduleFrame() {
  if (!window_ || frameScheduled_) return;
  frameScheduled_ = true;
  // lastFrame_ starts at the clock's epoch, so the first frame is due at once. If the last frame
  // ran 10 ms ago, the timer is set for 6 ms, rounded up so it never fires before the frame is
  // due.
  const auto due = lastFrame_ + kFrameInterval;
  const auto now = std::chrono::steady_clock::now();
  if (due <= now) {
    PostMessageW(window_, kFrameMessage, 0, 0);
  } else {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    SetTimer(window_, kFrameTimer, static_cast<UINT>(ms), nullptr);
  }
}

void TaskRunner::post(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  // One message carries every task queued until it is handled; runPostedTasks clears the flag.
  if (window_ && !tasksPosted_) {
    tasksPosted_ = true;
    PostMessageW(window_, kTasksMessage, 0, 0);
  }
}

LRESULT CALLBACK TaskRunner::windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TaskRunner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // There is no runner during creation, nor after the destructor cleared the user data.
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT TaskRunner::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kWakeMessage:
      wakePending_ = false;
      delegate_.runAppTasks();
      return 0;
    case kFrameMessage:
      runFrameNow();
      return 0;
    case kTasksMessage:
      runPostedTasks();
      return 0;
    case WM_TIMER:
      if (wparam == kDeadlineTimer) {
        KillTimer(window_, kDeadlineTimer);
        delegate_.runAppTasks();
      } else if (wparam == kFrameTimer) {
        runFrameNow();
      }
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

void TaskRunner::inputHandled() {
  // Posted messages come before input, so this frame runs ahead of the input still arriving;
  // yieldToInput then finds the limit passed and lets it run.
  if (window_ && yieldingSince_ && std::chrono::steady_clock::now() - *yieldingSince_ >= kInputFirstLimit)
    PostMessageW(window_, kFrameMessage, 0, 0);
}

bool TaskRunner::yieldToInput() {
  // The high word: the kinds of message in the queue now, read or not.
  if (HIWORD(GetQueueStatus(QS_INPUT)) == 0) {
    yieldingSince_.reset();
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  // The first yield starts the clock. The clock is reset whenever the queue holds no input or the
  // limit runs out.
  if (!yieldingSince_) yieldingSince_ = now;
  if (now - *yieldingSince_ >= kInputFirstLimit) {
    yieldingSince_.reset();
    return false;
  }
  // A timer's message comes only once no posted message and no input is
  // left: the frame then follows the input that waited.
  SetTimer(window_, kFrameTimer, USER_TIMER_MINIMUM, nullptr);
  return true;
}

void TaskRunner::runFrameNow() {
  // Both the posted message and the frame timer lead here. Killing the repeating timer first stops
  // a second call, and the frameScheduled_ check turns any late duplicate into nothing.
  KillTimer(window_, kFrameTimer);
  if (!frameScheduled_) return;
  if (yieldToInput()) return;
  // The flag is cleared before runFrame, so a frame that schedules the next one is not ignored.
  frameScheduled_ = false;
  lastFrame_ = std::chrono::steady_clock::now();
  delegate_.runFrame();
}

void TaskRunner::runPostedTasks() {
  // The flag is cleared before running, so a task that posts another sends a fresh message.
  tasksPosted_ = false;
  // Only what was queued before this message; tasks queued meanwhile get a
  // message of their own, so the host's other messages are not starved.
  std::deque<std::function<void()>> batch;
  batch.swap(tasks_);
  while (!batch.empty()) {
    auto task = std::move(batch.front());
    batch.pop_front();
    task();
  }
}

}  // namespace engine
