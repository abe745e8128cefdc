/*
 * Tests the curves, the Ticker and the AnimationController against the WidgetTester's manual frame
 * clock. Each pump steps the clock by the given time and delivers a frame, so values are checked
 * at exact elapsed times.
 */
#include <gtest/gtest.h>

#include "platform/ui/animation.h"
#include "platform/ui/change_notifier.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;
using namespace std::chrono_literals;

namespace {

TEST(CurveTest, EaseInOutFollowsItsBezierCurve) {
  // Points of the curve from its parameter: x(m), y(m) with control points
  // (0.42, 0) and (0.58, 1); the curve must map each x to its y.
  auto bez = [](double p1, double p2, double m) {
    return 3 * p1 * (1 - m) * (1 - m) * m + 3 * p2 * (1 - m) * m * m + m * m * m;
  };
  for (double m : {0.1, 0.25, 0.5, 0.7, 0.9}) {
    // Sampling x and y at the same parameter gives points on the curve without solving it.
    double x = bez(0.42, 0.58, m), y = bez(0.0, 1.0, m);
    EXPECT_NEAR(Curves::easeInOut.transform(x), y, 1e-6) << m;
  }
  EXPECT_EQ(Curves::easeInOut.transform(0), 0);
  EXPECT_EQ(Curves::easeInOut.transform(1), 1);
  EXPECT_NEAR(Curves::easeInOut.transform(0.5), 0.5, 1e-9);
}

TEST(TickerTest, TicksWithTheTimeSinceItsFirstFrame) {
  WidgetTester tester;
  // A widget is pumped first so there is a Binding to schedule frames with.
  tester.pumpWidget(Text("x"));
  std::vector<int64_t> ticks;
  Ticker ticker([&](async::Duration elapsed) { ticks.push_back(elapsed.count() / 1000); });
  ticker.start();
  EXPECT_TRUE(tester.engine().frameRequested());
  // The first frame after start gives elapsed 0, even though 10 ms passed; the next two add 16 and
  // 34.
  tester.pump(10ms);
  tester.pump(16ms);
  tester.pump(34ms);
  ticker.stop();
  // After stop, this frame brings no tick and requests no further frame.
  tester.pump(16ms);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 16, 50}));
  EXPECT_FALSE(tester.engine().frameRequested());
}

TEST(AnimationControllerTest, AnimateToMovesAlongTheCurveAndCompletes) {
  WidgetTester tester;
  tester.pumpWidget(Text("x"));
  AnimationController c({.duration = 300ms, .lowerBound = 0, .upperBound = 1000});
  std::vector<AnimationStatus> statuses;
  c.addStatusListener([&](AnimationStatus s) { statuses.push_back(s); });
  auto done = c.animateTo(600, 300ms, Curves::easeInOut);
  // An unadvanced pump delivers the first frame, which sets elapsed 0.
  tester.pump();  // the first frame starts the clock
  EXPECT_EQ(c.value(), 0);
  for (int ms : {75, 150, 225}) {
    tester.pump(75ms);
    // At 75, 150 and 225 ms, t is 0.25, 0.5 and 0.75 of the 300 ms run.
    EXPECT_NEAR(c.value(), 600 * Curves::easeInOut.transform(ms / 300.0), 1e-6) << ms;
  }
  EXPECT_FALSE(done.isDone());
  tester.pump(75ms);
  // At 300 ms, t reaches 1, so the value is exactly the target.
  EXPECT_EQ(c.value(), 600);
  EXPECT_TRUE(done.isDone());
  EXPECT_FALSE(c.isAnimating());
  EXPECT_EQ(statuses.front(), AnimationStatus::forward);
  // A new target starts from where the value is.
  c.animateTo(0, 100ms);
  tester.pump();
  tester.pump(50ms);
  // From 600 to 0 over 100 ms with the linear curve, 50 ms gives 300.
  EXPECT_NEAR(c.value(), 300, 1e-6);
}

TEST(AnimationControllerTest, ARepeatingAnimationNeverSettles) {
  WidgetTester tester;
  tester.pumpWidget(Text("x"));
  AnimationController spinner({.duration = 1s});
  spinner.repeat();
  tester.pump();
  tester.pump(250ms);
  EXPECT_NEAR(spinner.value(), 0.25, 1e-9);
  tester.pump(1s);
  // 1.25 s into a 1 s period wraps back to 0.25.
  EXPECT_NEAR(spinner.value(), 0.25, 1e-9);  // wrapped around
  // The repeating ticker keeps requesting frames, so settling fails until it is stopped.
  EXPECT_THROW(tester.pumpAndSettle(100ms, 2s), TesterError);
  spinner.stop();
  EXPECT_NO_THROW(tester.pumpAndSettle());
}

TEST(ListenableBuilderTest, RebuildsAtEveryValueOfAnAnimation) {
  WidgetTester tester;
  AnimationController c({.duration = 100ms});
  tester.pumpWidget(ListenableBuilder({.listenable = &c, .builder = [&c](BuildContext&) -> WidgetRef {
                                         return Text("v=" + std::to_string(static_cast<int>(c.value() * 100)));
                                       }}));
  EXPECT_TRUE(findsOneWidget(tester, find::text("v=0")));
  c.forward();
  tester.pump();
  tester.pump(50ms);
  // 50 of 100 ms on the linear curve gives 0.5, shown as 50.
  EXPECT_TRUE(findsOneWidget(tester, find::text("v=50")));
  tester.pumpAndSettle();
  EXPECT_TRUE(findsOneWidget(tester, find::text("v=100")));
  tester.pumpWidget(Text("gone"));  // unsubscribed: later values rebuild nothing
  c.setValue(0.2);
  // The builder is gone, so the new value schedules no frame.
  EXPECT_FALSE(tester.engine().frameRequested());
}

}  // namespace
