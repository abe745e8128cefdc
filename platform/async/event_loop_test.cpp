/*
 * Tests of EventLoop ordering, timers and threads. Most cases use the ManualLoop fixture, whose
 * ManualClock moves only when advanceBy is called, so timer tests can compare exact tick counts.
 * The thread cases use a real clock and drive the loop with runUntil or run. RecordingDriver
 * records what the loop reports to an embedder.
 */
#include "platform/async/event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/async/timer.h"

using namespace async;
using namespace std::chrono_literals;

namespace {
struct ManualLoop : ::testing::Test {
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  // Declared after clock so the clock exists when the loop is built; the constructor binds the
  // loop to the test thread, which Timer's factories reach through EventLoop::current().
  EventLoop loop{clock};
};
}  // namespace

TEST_F(ManualLoop, TasksRunInOrderAndMicrotasksDrainBetweenThem) {
  std::vector<std::string> log;
  loop.post([&] {
    log.push_back("task1");
    loop.postMicrotask([&] {
      log.push_back("micro1");
      loop.postMicrotask([&] { log.push_back("micro1.1"); });
    });
  });
  loop.post([&] { log.push_back("task2"); });
  loop.runReadyTasks();
  // micro1.1 is queued by a microtask and still runs before task2, because the drain continues
  // until the microtask queue is empty.
  EXPECT_EQ(log, (std::vector<std::string>{"task1", "micro1", "micro1.1", "task2"}));
}

TEST_F(ManualLoop, TimersFireAtTheirDueTimesInStartOrder) {
  std::vector<std::pair<std::string, int64_t>> log;
  // The expectations read these counts as microseconds from a clock starting at zero.
  auto at = [&](const char* name) { log.emplace_back(name, clock->now().time_since_epoch().count()); };
  loop.startTimer(2000us, false, [&] { at("b"); });
  loop.startTimer(1000us, false, [&] { at("a"); });
  loop.startTimer(2000us, false, [&] { at("c"); });
  // At 1999us only "a" (due at 1000) has fired; "b" and "c" are both due at 2000.
  loop.advanceBy(1999us);
  ASSERT_EQ(log.size(), 1u);
  loop.advanceBy(1us);
  // "b" and "c" share a due time and fire in start order, each with the clock set to 2000.
  EXPECT_EQ(log, (std::vector<std::pair<std::string, int64_t>>{{"a", 1000}, {"b", 2000}, {"c", 2000}}));
}

TEST_F(ManualLoop, PeriodicTimerTicksWithoutDriftUntilCancelled) {
  std::vector<int64_t> ticks;
  auto timer = Timer::periodic(5s, [&] { ticks.push_back(clock->now().time_since_epoch().count()); });
  loop.advanceBy(4999ms);
  EXPECT_TRUE(ticks.empty());
  // 4999ms + 10001ms reaches 15s exactly, so the ticks land at 5s, 10s and 15s, each measured from
  // the previous due time.
  loop.advanceBy(10001ms);
  EXPECT_EQ(ticks, (std::vector<int64_t>{5'000'000, 10'000'000, 15'000'000}));
  timer->cancel();
  EXPECT_FALSE(timer->isActive());
  loop.advanceBy(60s);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(ManualLoop, APeriodicTimerMayCancelItselfFromItsTick) {
  int count = 0;
  std::shared_ptr<Timer> timer;
  timer = Timer::periodic(1s, [&] {
    // timer is captured by reference and is assigned before the first tick, which only runs inside
    // advanceBy; after the second tick the timer is not re-armed, so count stays 2 over 10s.
    if (++count == 2) timer->cancel();
  });
  loop.advanceBy(10s);
  EXPECT_EQ(count, 2);
}

TEST(EventLoopThreads, PostsFromWorkerThreadsRunOnTheLoopThread) {
  EventLoop loop;
  auto loopThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&] { loop.post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
  // ranOn is touched only by posted tasks on the loop thread, so no lock guards it; runUntil waits
  // in real time for the workers' posts.
  EXPECT_TRUE(loop.runUntil([&] { return ranOn.size() == 4; }));
  for (auto& w : workers) w.join();
  for (auto id : ranOn) EXPECT_EQ(id, loopThread);
}

TEST(EventLoopThreads, RealClockTimerWakesRun) {
  EventLoop loop;
  bool fired = false;
  loop.startTimer(std::chrono::duration_cast<Duration>(20ms), false, [&] {
    fired = true;
    // quit() from the callback is what ends run().
    loop.quit();
  });
  loop.run();
  EXPECT_TRUE(fired);
}

namespace {
struct RecordingDriver : EventLoop::Driver {
  int wakes = 0;
  std::vector<std::optional<TimePoint>> deadlines;
  void wakeUp() override { ++wakes; }
  void timerDeadlineChanged(std::optional<TimePoint> when) override { deadlines.push_back(when); }
};
}  // namespace

TEST_F(ManualLoop, DriverIsToldOfPostsAndOfTheEarliestTimer) {
  RecordingDriver driver;
  loop.setDriver(&driver);
  loop.post([] {});
  EXPECT_EQ(driver.wakes, 1);
  auto id = loop.startTimer(300us, false, [] {});
  loop.startTimer(900us, false, [] {});
  // Only the 300us timer changed the earliest deadline; the later 900us one adds no report.
  ASSERT_EQ(driver.deadlines.size(), 1u);
  EXPECT_EQ(driver.deadlines.back()->time_since_epoch().count(), 300);
  loop.cancelTimer(id);
  EXPECT_EQ(driver.deadlines.back()->time_since_epoch().count(), 900);
  // The driver is a local that dies before the fixture's loop, so it is detached first.
  loop.setDriver(nullptr);
}
