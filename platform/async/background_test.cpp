/*
 * Tests runInBackground on a loop the test owns: the call returns before its work has run, the
 * work runs on another thread, and its value or its exception completes the future only when the
 * loop runs the task the worker posted. Work that returns nothing completes its future without an
 * error.
 */
#include "platform/async/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

using namespace async;

namespace {

TEST(RunInBackground, RunsTheWorkOffTheLoopAndAnswersOnIt) {
  EventLoop loop;
  // The work waits until the call has returned: the call never waits for it.
  auto go = std::make_shared<std::atomic<bool>>(false);
  auto ranOn = std::make_shared<std::thread::id>();
  Future<std::string> answer = runInBackground([go, ranOn, text = std::string("big file")] {
    while (!*go) std::this_thread::yield();
    *ranOn = std::this_thread::get_id();
    return text + " read";
  });
  EXPECT_FALSE(answer.isDone());
  *go = true;
  // runUntil runs the posted tasks, so the worker's answer completes the future here, on the test
  // thread.
  ASSERT_TRUE(loop.runUntil([&] { return answer.isDone(); }));
  EXPECT_EQ(answer.value(), "big file read");
  EXPECT_NE(*ranOn, std::this_thread::get_id());

  Future<void> nothing = runInBackground([] {});
  ASSERT_TRUE(loop.runUntil([&] { return nothing.isDone(); }));
  EXPECT_FALSE(nothing.hasError());
}

TEST(RunInBackground, AFailureOfTheWorkFailsTheFuture) {
  EventLoop loop;
  // The exception's message survives the hop to the loop thread unchanged.
  Future<int> answer = runInBackground([]() -> int { throw std::out_of_range("row 3 is short"); });
  ASSERT_TRUE(loop.runUntil([&] { return answer.isDone(); }));
  ASSERT_TRUE(answer.hasError());
  EXPECT_EQ(describeError(answer.error()), "row 3 is short");
}

}  // namespace
