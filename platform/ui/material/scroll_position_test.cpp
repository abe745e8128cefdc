/*
 * Checks ScrollPosition on its own with explicit time points. It covers clamping of jumps,
 * relative moves and shrinking extents; an eased animation's values and completion; a restart from
 * mid-flight; interruption; zero durations; and when listeners are called.
 */
#include "platform/ui/material/scroll_position.h"

#include <gtest/gtest.h>

#include "platform/ui/material/cubic_bezier.h"

namespace ui {
namespace {

using std::chrono::milliseconds;
// A nonzero start shows that ticks are measured from the start that was passed in.
const async::TimePoint t0{std::chrono::seconds(100)};
const BezierCurve easeInOut(0.42, 0.0, 0.58, 1.0);
const LinearCurve linear;

ScrollPosition laidOut(double viewport, double maxExtent) {
  ScrollPosition p;
  p.applyDimensions(viewport, 0, maxExtent);
  return p;
}

TEST(ScrollPosition, OffsetsStayInsideTheExtents) {
  struct Case {
    double jump, expected;
  } cases[] = {{50, 50}, {-10, 0}, {1000, 400}, {400, 400}};
  for (const auto& c : cases) {
    ScrollPosition p = laidOut(100, 400);
    p.jumpTo(c.jump);
    EXPECT_DOUBLE_EQ(p.pixels(), c.expected) << c.jump;
  }
  ScrollPosition p = laidOut(100, 400);
  // 120, then -80, which clamps to 0.
  p.scrollBy(120);
  p.scrollBy(-200);
  EXPECT_DOUBLE_EQ(p.pixels(), 0);
  // Content that shrinks pulls the offset back in.
  p.jumpTo(300);
  // 300 lies beyond the new max of 150, so it is pulled in to 150.
  p.applyDimensions(100, 0, 150);
  EXPECT_DOUBLE_EQ(p.pixels(), 150);
  EXPECT_DOUBLE_EQ(p.maxScrollExtent(), 150);
  // Content shorter than the viewport cannot scroll at all.
  p.applyDimensions(100, 0, -20);
  EXPECT_DOUBLE_EQ(p.maxScrollExtent(), 0);
  EXPECT_DOUBLE_EQ(p.pixels(), 0);
}

TEST(ScrollPosition, AnimationFollowsTheCurveOverItsDuration) {
  ScrollPosition p = laidOut(100, 1000);
  p.jumpTo(100);
  bool completed = false;
  p.animateTo(700, milliseconds(300), easeInOut, t0, [&](bool c) { completed = c; });
  // Every tick short of 300 ms still runs and returns true, with the offset at 100 plus 600 times
  // the eased fraction.
  for (int ms : {0, 30, 75, 150, 210, 299}) {
    EXPECT_TRUE(p.tick(t0 + milliseconds(ms)));
    EXPECT_NEAR(p.pixels(), 100 + 600 * kEaseInOutBezier.solve(ms / 300.0), 1e-9) << ms;
  }
  EXPECT_FALSE(completed);
  EXPECT_FALSE(p.tick(t0 + milliseconds(300)));
  EXPECT_DOUBLE_EQ(p.pixels(), 700);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(p.isAnimating());
}

TEST(ScrollPosition, ANewAnimationStartsFromWhereTheListHasGot) {
  ScrollPosition p = laidOut(100, 1000);
  std::vector<bool> ends;
  p.animateTo(600, milliseconds(300), easeInOut, t0, [&](bool c) { ends.push_back(c); });
  p.tick(t0 + milliseconds(150));
  const double reached = p.pixels();
  // The curve's control points are symmetric, so halfway in time is halfway in distance: 600 * 0.5
  // = 300.
  EXPECT_NEAR(reached, 300, 1e-9);
  // Starting anew stops the first animation with false and starts from 300, not from 0.
  p.animateTo(900, milliseconds(300), linear, t0 + milliseconds(150), [&](bool c) { ends.push_back(c); });
  EXPECT_EQ(ends, std::vector<bool>{false});
  p.tick(t0 + milliseconds(300));
  // The linear curve is halfway at 300 ms: 300 + 600 * 0.5 = 600.
  EXPECT_NEAR(p.pixels(), reached + (900 - reached) * 0.5, 1e-9);
  p.tick(t0 + milliseconds(450));
  EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

TEST(ScrollPosition, AnimationTargetsAreClampedAndAJumpStopsThem) {
  ScrollPosition p = laidOut(100, 200);
  // The target 5000 clamps to the max, 200.
  p.animateTo(5000, milliseconds(100), linear, t0);
  p.tick(t0 + milliseconds(100));
  EXPECT_DOUBLE_EQ(p.pixels(), 200);

  bool completed = true;
  p.animateTo(0, milliseconds(100), linear, t0, [&](bool c) { completed = c; });
  // The jump stops the animation with false, and the later tick finds nothing running.
  p.jumpTo(50);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(p.tick(t0 + milliseconds(50)));
  EXPECT_DOUBLE_EQ(p.pixels(), 50);

  // A zero duration arrives at once.
  p.animateTo(120, async::Duration::zero(), linear, t0, [&](bool c) { completed = c; });
  EXPECT_DOUBLE_EQ(p.pixels(), 120);
  EXPECT_TRUE(completed);
}

TEST(ScrollPosition, ListenersHearEveryChange) {
  ScrollPosition p;
  int calls = 0;
  p.addListener([&] { ++calls; });
  p.applyDimensions(100, 0, 500);
  EXPECT_EQ(calls, 1);
  // The same dimensions again are no change, so there is no call.
  p.applyDimensions(100, 0, 500);  // nothing changed
  EXPECT_EQ(calls, 1);
  p.jumpTo(10);
  // Jumping to the current offset does not notify.
  p.jumpTo(10);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace ui
