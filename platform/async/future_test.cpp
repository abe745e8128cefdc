/*
 * Tests of Future and Completer on a loop with a manual clock. The coroutines are free functions
 * that take their inputs by value, Completers let each test choose when an input completes, and
 * runReadyTasks runs the microtasks that resume awaiters. The fixture routes reportUnhandledError
 * into the unhandled list for each test and restores the previous handler afterwards.
 */
#include "platform/async/future.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace async;

namespace {

struct FutureTest : ::testing::Test {
  // Built before any Future or Completer in a test, since they bind to EventLoop::current().
  EventLoop loop{std::make_shared<ManualClock>()};
  std::vector<std::string> unhandled;
  UnhandledErrorHandler previous;
  void SetUp() override {
    previous = setUnhandledErrorHandler([this](const std::exception_ptr& e) { unhandled.push_back(describeError(e)); });
  }
  void TearDown() override { setUnhandledErrorHandler(previous); }
};

Future<int> addLater(Completer<int> input, int add, std::vector<std::string>* log) {
  log->push_back("started");
  int v = co_await input.future();
  log->push_back("resumed");
  co_return v + add;
}

Future<void> failAfter(Completer<int> input) {
  co_await input.future();
  throw std::runtime_error("boom");
}

Future<std::string> catchIt(Future<void> f) {
  try {
    co_await f;
  } catch (const std::exception& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return "no error";
}

// Counts how often a value was copied on its way.
struct Counted {
  Counted() = default;
  // Copies add one to the count and moves keep it, so copies counts the copies along the value's
  // path.
  Counted(const Counted& other) : copies(other.copies + 1) {}
  Counted(Counted&& other) noexcept : copies(other.copies) {}
  Counted& operator=(const Counted&) = default;
  int copies = 0;
};

Future<Counted> makeCounted(Future<void> after) {
  co_await after;
  co_return Counted();
}

Future<int> copiesSeenByAwaiting(Future<Counted> f, bool asRvalue) {
  if (asRvalue) {
    // The rvalue await takes f's state; with no other handle the use count is 1 and the value is
    // moved out.
    Counted got = co_await std::move(f);
    co_return got.copies;
  }
  Counted got = co_await f;
  co_return got.copies;
}

}  // namespace

TEST_F(FutureTest, AwaitingASoleRvalueMovesTheValueOutAndASharedOneCopiesIt) {
  struct Case {
    const char* what;
    bool asRvalue;
    bool heldElsewhere;
    int copies;
  };
  // Sole rvalue gives 0 copies; an rvalue also held by kept sees use count 2 and copies once; an
  // lvalue await always copies once.
  for (const Case& c : {Case{"rvalue, held by no one else", true, false, 0}, Case{"rvalue, also held", true, true, 1},
                        Case{"lvalue", false, false, 1}}) {
    Completer<void> go;
    Future<Counted> made = makeCounted(go.future());
    Future<Counted> kept = c.heldElsewhere ? made : Future<Counted>();
    Future<int> copies = copiesSeenByAwaiting(std::move(made), c.asRvalue);
    go.complete();
    loop.runReadyTasks();
    ASSERT_TRUE(copies.hasValue()) << c.what;
    EXPECT_EQ(copies.value(), c.copies) << c.what;
    // Because the awaiter copied rather than moved, kept's value is the original with 0 copies.
    if (c.heldElsewhere) EXPECT_EQ(kept.value().copies, 0) << "the other holder still has the value: " << c.what;
  }
}

TEST_F(FutureTest, ASharedValueOutlivesTheFutureWithoutACopy) {
  std::shared_ptr<const Counted> shared;
  {
    Future<Counted> f = Future<Counted>::ready(Counted());
    shared = f.sharedValue();
    // sharedValue aliases the state's own value, so the pointers match; after f is gone, shared
    // keeps the state alive.
    EXPECT_EQ(shared.get(), &f.value());
  }
  EXPECT_EQ(shared->copies, 0);
}

TEST_F(FutureTest, CoroutinesStartEagerlyAndResumeAsMicrotasks) {
  std::vector<std::string> log;
  Completer<int> input;
  Future<int> result = addLater(input, 2, &log);
  // The coroutine ran synchronously up to its await on the uncompleted input, then returned.
  EXPECT_EQ(log, std::vector<std::string>{"started"});
  EXPECT_FALSE(result.isDone());
  loop.post([&] {
    input.complete(40);
    log.push_back("completed");
  });
  loop.runReadyTasks();
  // "completed" comes before "resumed" because the resume is a microtask that runs after the
  // posted task finishes.
  EXPECT_EQ(log, (std::vector<std::string>{"started", "completed", "resumed"}));
  ASSERT_TRUE(result.hasValue());
  EXPECT_EQ(result.value(), 42);
}

TEST_F(FutureTest, FailuresTravelAsExceptionsThroughAwaits) {
  Completer<int> input;
  // catchIt awaits failAfter's future, which marks the failure observed, so nothing is reported.
  Future<std::string> outcome = catchIt(failAfter(input));
  input.complete(1);
  loop.runReadyTasks();
  ASSERT_TRUE(outcome.hasValue());
  EXPECT_EQ(outcome.value(), "caught boom");
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(FutureTest, AnUnobservedFailureIsReportedOnceWhenDropped) {
  {
    Completer<int> input;
    // The returned Future is dropped at once; the coroutine's promise keeps the state until the
    // throw ends the frame, and then the last reference goes.
    failAfter(input);  // started and not waited for
    input.complete(1);
    loop.runReadyTasks();
  }
  EXPECT_EQ(unhandled, std::vector<std::string>{"boom"});
}

TEST_F(FutureTest, AnObservedOrIgnoredFailureIsNotReported) {
  {
    auto f = Future<int>::failedWith(std::runtime_error("seen"));
    EXPECT_TRUE(f.hasError());
    // hasError alone does not observe the failure; error() does.
    EXPECT_EQ(describeError(f.error()), "seen");
    Future<int>::failedWith(std::runtime_error("ignored")).ignore();
  }
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(FutureTest, ListenersOfACompletedFutureStillRunAsMicrotasks) {
  auto f = Future<int>::ready(7);
  bool ran = false;
  f.onComplete([&] { ran = true; });
  // Even for a future that is already completed, the listener is queued as a microtask rather than
  // run inline.
  EXPECT_FALSE(ran);
  loop.drainMicrotasks();
  EXPECT_TRUE(ran);
}

TEST_F(FutureTest, WorkerResultsArePostedBackAndCompleteOnTheLoop) {
  Completer<std::thread::id> c;
  std::thread worker([&] {
    auto id = std::this_thread::get_id();
    // The lambda copies the Completer, which shares its state, and completes it on the loop
    // thread; the worker itself only posts.
    loop.post([c, id] { c.complete(id); });
  });
  EXPECT_TRUE(loop.runUntil([&] { return c.isCompleted(); }));
  worker.join();
  EXPECT_NE(c.future().value(), std::this_thread::get_id());
}
