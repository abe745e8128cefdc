#include "platform/async/future.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace async;

namespace {

struct FutureTest : ::testing::Test {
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

}  // namespace

TEST_F(FutureTest, CoroutinesStartEagerlyAndResumeAsMicrotasks) {
  std::vector<std::string> log;
  Completer<int> input;
  Future<int> result = addLater(input, 2, &log);
  EXPECT_EQ(log, std::vector<std::string>{"started"});
  EXPECT_FALSE(result.isDone());
  loop.post([&] {
    input.complete(40);
    log.push_back("completed");
  });
  loop.runReadyTasks();
  EXPECT_EQ(log, (std::vector<std::string>{"started", "completed", "resumed"}));
  ASSERT_TRUE(result.hasValue());
  EXPECT_EQ(result.value(), 42);
}

TEST_F(FutureTest, FailuresTravelAsExceptionsThroughAwaits) {
  Completer<int> input;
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
    EXPECT_EQ(describeError(f.error()), "seen");
    Future<int>::failedWith(std::runtime_error("ignored")).ignore();
  }
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(FutureTest, ListenersOfACompletedFutureStillRunAsMicrotasks) {
  auto f = Future<int>::ready(7);
  bool ran = false;
  f.onComplete([&] { ran = true; });
  EXPECT_FALSE(ran);
  loop.drainMicrotasks();
  EXPECT_TRUE(ran);
}

TEST_F(FutureTest, WorkerResultsArePostedBackAndCompleteOnTheLoop) {
  Completer<std::thread::id> c;
  std::thread worker([&] {
    auto id = std::this_thread::get_id();
    loop.post([c, id] { c.complete(id); });
  });
  EXPECT_TRUE(loop.runUntil([&] { return c.isCompleted(); }));
  worker.join();
  EXPECT_NE(c.future().value(), std::this_thread::get_id());
}
