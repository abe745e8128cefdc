#pragma once
// Work that must not hold the UI loop: reading and parsing a large file, say.
//
// runInBackground(work) runs `work` at once on a thread of its own and
// completes the returned future with its result, or with the exception it
// threw, on the calling thread's loop (a posted task).
//
// Threads: call it from a loop thread. `work` runs on the new thread and may
// only touch what it owns (take inputs by value); its result is moved to the
// loop thread. The loop must outlive the work: the thread is not joined, it
// ends when `work` has returned and its answer is posted.

#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/async/future.h"

namespace async {

// Runs `work` on the calling (worker) thread and posts its outcome to
// `loop`, where it completes `completer`. The completer and the result move
// into the posted task, so both are released on the loop thread only.
template <class T, class Work>
void answerOn(EventLoop& loop, Completer<T>&& completer, Work& work) {
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
  try {
    if constexpr (std::is_void_v<T>) {
      work();
      value.emplace(0);
    } else {
      value.emplace(work());
    }
  } catch (...) {
    error = std::current_exception();
  }
  loop.post([completer = std::move(completer), value = std::move(value), error]() mutable {
    // Let go of the completer before its awaiters resume (in this task's
    // microtasks), so the one that holds the result alone can take it
    // without a copy.
    Completer<T> answer = std::move(completer);
    if (error) {
      answer.completeError(error);
    } else if constexpr (std::is_void_v<T>) {
      answer.complete();
    } else {
      answer.complete(std::move(*value));
    }
  });
}

template <class Work, class T = std::invoke_result_t<Work&>>
Future<T> runInBackground(Work work) {
  Completer<T> completer;
  Future<T> future = completer.future();
  EventLoop* loop = &completer.loop();
  std::thread([loop, completer = std::move(completer), work = std::move(work)]() mutable {
    answerOn(*loop, std::move(completer), work);
  }).detach();
  return future;
}

}  // namespace async
