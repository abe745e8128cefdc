/*
 * Drives tap, long-press and pan recognition end to end through a WidgetTester: each test pumps a
 * widget tree, sends pointer presses, moves and releases, advances the tester's clock, then checks
 * the counters and the order log that the callbacks fill. The fixture gives each test a fresh
 * Counts, and target builds a GestureDetector whose callbacks write into it, tagged with a label
 * so that nested or stacked detectors can be told apart in the log.
 */
#include <gtest/gtest.h>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/stack.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;
using namespace std::chrono_literals;

namespace {

// order holds "tap <label>" or "long <label>" in firing order, which is how the tests see which
// detector won a press.
struct Counts {
  int taps = 0, longPresses = 0, tapDowns = 0, cancels = 0;
  int pans = 0;
  Offset panDelta;
  std::vector<std::string> order;
};

// The callbacks capture the Counts by reference, so it must outlive the pumped tree; the fixture
// member does. The default 100 px square, centred, covers the point that getCenter returns for its
// label.
WidgetRef target(Counts& c, const char* label, float size = 100) {
  return GestureDetector({.onTap = [&c, label] { ++c.taps, c.order.push_back(std::string("tap ") + label); },
                          .onTapDown = [&c](const TapDetails&) { ++c.tapDowns; },
                          .onTapCancel = [&c] { ++c.cancels; },
                          .onLongPress = [&c, label] { ++c.longPresses, c.order.push_back(std::string("long ") + label); },
                          .child = SizedBox(size, size, ColoredBox(Colors::blue, Center(Text(label))))});
}

class GesturesTest : public ::testing::Test {
 protected:
  WidgetTester tester{{.windowSize = {400, 300}}};
  Counts c;
};

TEST_F(GesturesTest, ATapFiresOnceOnRelease) {
  tester.pumpWidget(Center(target(c, "t")));
  Offset at = tester.getCenter(find::text("t"));
  tester.pressAt(at);
  EXPECT_EQ(c.tapDowns, 1);
  EXPECT_EQ(c.taps, 0);
  tester.releaseAt(at);
  EXPECT_EQ(c.taps, 1);
  EXPECT_EQ(c.longPresses, 0);
}

// The long-press timer fires exactly at kLongPressTimeout: nothing at 499 ms, one call at 500 ms.
// The long press winning makes the tap lose, which shows up as exactly one onTapCancel.
TEST_F(GesturesTest, HoldingFiveHundredMillisecondsIsALongPressAndNoTap) {
  tester.pumpWidget(Center(target(c, "t")));
  Offset at = tester.getCenter(find::text("t"));
  tester.pressAt(at);
  tester.pump(499ms);
  EXPECT_EQ(c.longPresses, 0);
  tester.pump(1ms);
  EXPECT_EQ(c.longPresses, 1);
  EXPECT_EQ(c.cancels, 1);  // the tap gave up
  tester.releaseAt(at);
  EXPECT_EQ(c.taps, 0);
}

// The extra second after the release shows that the timer was stopped: no late long press arrives.
TEST_F(GesturesTest, ReleasingBeforeTheTimeoutTapsAndNeverLongPresses) {
  tester.pumpWidget(Center(target(c, "t")));
  Offset at = tester.getCenter(find::text("t"));
  tester.pressAt(at);
  tester.pump(400ms);
  tester.releaseAt(at);
  tester.pump(1s);
  EXPECT_EQ(c.taps, 1);
  EXPECT_EQ(c.longPresses, 0);
}

// The box is 200 px, so the moved point (19 px right of centre, just past kTouchSlop of 18) still
// lies inside it. Both recognizers lose, yet onTapCancel fires only once.
TEST_F(GesturesTest, MovingBeyondTheSlopCancelsBothTapAndLongPress) {
  tester.pumpWidget(Center(target(c, "t", 200)));
  Offset at = tester.getCenter(find::text("t"));
  tester.pressAt(at);
  tester.moveTo(at + Offset(kTouchSlop + 1, 0));
  tester.pump(600ms);
  tester.releaseAt(at + Offset(kTouchSlop + 1, 0));
  EXPECT_EQ(c.taps, 0);
  EXPECT_EQ(c.longPresses, 0);
  EXPECT_EQ(c.cancels, 1);
}

// A move of (3, 3) is about 4.2 px, well within the 18 px slop, so the timer keeps running.
TEST_F(GesturesTest, SmallMovesWithinTheSlopStillLongPress) {
  tester.pumpWidget(Center(target(c, "t")));
  Offset at = tester.getCenter(find::text("t"));
  tester.pressAt(at);
  tester.moveTo(at + Offset(3, 3));
  tester.pump(500ms);
  EXPECT_EQ(c.longPresses, 1);
}

// Window focus loss ends the press: after it, neither the timer nor the later release produce a
// gesture, and one cancel is reported.
TEST_F(GesturesTest, LosingTheWindowFocusCancelsAPress) {
  tester.pumpWidget(Center(target(c, "t")));
  Offset at = tester.getCenter(find::text("t"));
  tester.pressAt(at);
  tester.engine().sendFocus(false);
  tester.pump(600ms);
  tester.releaseAt(at);
  EXPECT_EQ(c.taps, 0);
  EXPECT_EQ(c.longPresses, 0);
  EXPECT_EQ(c.cancels, 1);
}

// The outer box is 100 + 2 * 20 = 140 px, centred in 400x300, so it spans x 130..270 and y
// 80..220, while the inner one spans 150..250 and 100..200. The point (135, 85) is therefore
// inside the outer box only.
TEST_F(GesturesTest, TheInnermostOfNestedDetectorsWinsTheTap) {
  tester.pumpWidget(Center(GestureDetector({.behavior = HitTestBehavior::opaque,
                                            .onTap = [this] { c.order.push_back("outer"); },
                                            .child = Padding(EdgeInsets::all(20), target(c, "inner"))})));
  tester.tap(find::text("inner"));
  EXPECT_EQ(c.order, std::vector<std::string>{"tap inner"});
  // Outside the inner one, inside the padding: the outer one taps.
  tester.tapAt({135, 85});
  EXPECT_EQ(c.order, (std::vector<std::string>{"tap inner", "outer"}));
}

// The bottom box covers 0..200 and the top one 0..100, both anchored at the top left. At (50, 50)
// only the top one taps; at (150, 150) only the bottom one is hit.
TEST_F(GesturesTest, HitTestingGoesTopDownThroughAStackAndStopsAtTheFirstHit) {
  tester.pumpWidget(Align(Alignment::topLeft(),
                          Stack({.children = {target(c, "bottom", 200),
                                              Positioned({.left = 0, .top = 0, .child = target(c, "top", 100)})}})));
  tester.tapAt({50, 50});    // both are there: the one on top takes it
  tester.tapAt({150, 150});  // only the bottom one is there
  EXPECT_EQ(c.order, (std::vector<std::string>{"tap top", "tap bottom"}));
}

// The 200 px box is centred, so (200, 150) is its middle. The drag of (40, -20) comes in 4 steps
// of (10, -5), each larger than kPanSlop; the updates must still add up to the whole offset, with
// nothing held back before the pan wins.
TEST_F(GesturesTest, APanReportsItsMovement) {
  Offset total;
  int starts = 0, ends = 0;
  tester.pumpWidget(Center(GestureDetector({.behavior = HitTestBehavior::opaque,
                                            .onPanStart = [&](const DragStartDetails&) { ++starts; },
                                            .onPanUpdate = [&](const DragUpdateDetails& d) { total = total + d.delta; },
                                            .onPanEnd = [&](const DragEndDetails&) { ++ends; },
                                            .child = SizedBox(200, 200)})));
  tester.dragFrom({200, 150}, {40, -20}, 4);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  // No movement is lost to the slop.
  EXPECT_NEAR(total.dx, 40, 0.01);
  EXPECT_NEAR(total.dy, -20, 0.01);
}

}  // namespace
