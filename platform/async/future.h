#pragma once
// Future<T>: a pending result that completes on the event loop it was made on.
//
//  - A coroutine that returns Future<T> starts eagerly: it runs synchronously
//    up to its first suspension, so two operations started in one step issue
//    their first calls in that order.
//  - `co_await future` resumes the awaiting coroutine as a microtask of the
//    loop once the future completes (at once when it already has). A failure
//    is rethrown as the exception it was made with.
//  - A future may be awaited or listened to any number of times. Awaiting an
//    rvalue future gives up that handle: `co_await std::move(f)` leaves f
//    empty, and moves the value out when no other handle shares it.
//  - A failure nobody observed is reported by reportUnhandledError when the
//    last reference to it is dropped.
//
// Threads: all members belong to the loop thread. A worker thread hands a
// result back by posting to the loop and completing a Completer there.
//
// Caution: a lambda coroutine's captures live in the lambda object, not in the
// coroutine frame; write coroutines as functions that take their inputs by value.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/async/unhandled_error.h"

namespace async {

template <class T>
class Future;

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct FutureState {
  explicit FutureState(EventLoop* l) : loop(l) {}
  FutureState(const FutureState&) = delete;
  ~FutureState() {
    if (done && error && !observed) reportUnhandledError(error);
  }

  void succeed(Stored<T> v) {
    if (done) return;
    value.emplace(std::move(v));
    finish();
  }
  void fail(std::exception_ptr e) {
    if (done) return;
    error = std::move(e);
    finish();
  }
  void finish() {
    done = true;
    auto pending = std::move(listeners);
    listeners.clear();
    for (auto& l : pending) loop->postMicrotask(std::move(l));
  }
  void listen(std::function<void()> fn) {
    observed = true;
    if (done)
      loop->postMicrotask(std::move(fn));
    else
      listeners.push_back(std::move(fn));
  }

  EventLoop* loop;
  bool done = false;
  bool observed = false;
  std::optional<Stored<T>> value;
  std::exception_ptr error;
  std::vector<std::function<void()>> listeners;
};

template <class T>
struct PromiseBase {
  std::shared_ptr<FutureState<T>> state = std::make_shared<FutureState<T>>(&EventLoop::current());
  Future<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->fail(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase<T> {
  template <class U>
  void return_value(U&& v) {
    this->state->succeed(Stored<T>(std::forward<U>(v)));
  }
};

template <>
struct Promise<void> : PromiseBase<void> {
  void return_void() { this->state->succeed(std::monostate{}); }
};

}  // namespace detail

template <class T>
class Completer;

template <class T = void>
class Future {
 public:
  using promise_type = detail::Promise<T>;
  using State = detail::FutureState<T>;

  // An empty future (no state); most members need a real one.
  Future() = default;
  explicit Future(std::shared_ptr<State> s) : state_(std::move(s)) {}

  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  static Future ready(U v) {
    auto s = std::make_shared<State>(&EventLoop::current());
    s->succeed(std::move(v));
    return Future(s);
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  static Future ready() {
    auto s = std::make_shared<State>(&EventLoop::current());
    s->succeed(std::monostate{});
    return Future(s);
  }
  static Future failed(std::exception_ptr e) {
    auto s = std::make_shared<State>(&EventLoop::current());
    s->fail(std::move(e));
    return Future(s);
  }
  template <class E>
  static Future failedWith(E e) {
    return failed(std::make_exception_ptr(std::move(e)));
  }

  bool valid() const { return state_ != nullptr; }
  bool isDone() const { return state_->done; }
  bool hasError() const { return state_->done && state_->error != nullptr; }
  bool hasValue() const { return state_->done && state_->value.has_value(); }
  // Reading the error counts as observing it.
  std::exception_ptr error() const {
    state_->observed = true;
    return state_->error;
  }
  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  const U& value() const {
    state_->observed = true;
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }

  // Runs `fn` as a microtask once the future has completed, either way.
  void onComplete(std::function<void()> fn) const { state_->listen(std::move(fn)); }
  // Marks a failure as handled by the caller, who does not want it reported.
  void ignore() const { state_->observed = true; }

  bool sameAs(const Future& other) const { return state_ == other.state_; }

  // The value shared, not copied: it lives as long as the result does.
  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  std::shared_ptr<const U> sharedValue() const {
    const U& v = value();
    return std::shared_ptr<const U>(state_, &v);
  }

  // co_await support. Awaiting a future that is held elsewhere gives a copy
  // of its value; awaiting an rvalue (a call's result, std::move(f)) that no
  // one else holds moves the value out, so a large result is never copied.
  class Awaiter {
   public:
    Awaiter(std::shared_ptr<State> state, bool mayTake) : state_(std::move(state)), mayTake_(mayTake) {}
    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(std::coroutine_handle<> h) const {
      state_->listen([h] { h.resume(); });
    }
    T await_resume() const {
      state_->observed = true;
      if (state_->error) std::rethrow_exception(state_->error);
      if constexpr (!std::is_void_v<T>) {
        if (mayTake_ && state_.use_count() == 1) return std::move(*state_->value);
        return *state_->value;
      }
    }

   private:
    std::shared_ptr<State> state_;
    bool mayTake_;
  };
  Awaiter operator co_await() const& { return Awaiter(state_, false); }
  Awaiter operator co_await() && { return Awaiter(std::move(state_), true); }

 private:
  std::shared_ptr<State> state_;
};

// The writing side of a Future that is not a coroutine's (a worker's answer,
// a dialog's result). Completing twice keeps the first result.
template <class T = void>
class Completer {
 public:
  Completer() : state_(std::make_shared<detail::FutureState<T>>(&EventLoop::current())) {}
  Future<T> future() const { return Future<T>(state_); }
  bool isCompleted() const { return state_->done; }

  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  void complete(U v) const {
    state_->succeed(std::move(v));
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  void complete() const {
    state_->succeed(std::monostate{});
  }
  void completeError(std::exception_ptr e) const { state_->fail(std::move(e)); }
  EventLoop& loop() const { return *state_->loop; }

 private:
  std::shared_ptr<detail::FutureState<T>> state_;
};

namespace detail {
template <class T>
Future<T> PromiseBase<T>::get_return_object() {
  return Future<T>(state);
}
}  // namespace detail

}  // namespace async
