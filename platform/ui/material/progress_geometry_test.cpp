/*
 * Checks the arc function against its stated motion: the dot at twelve o'clock at time zero, the
 * sweep growing and shrinking within one cycle, and head and tail stepping forward without jumps
 * over several cycles.
 */
#include "platform/ui/material/progress_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ui {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
constexpr double kPi = 3.14159265358979323846;

// Brings an angle difference into the range from -pi to pi, so a tail that wraps past a full turn
// through fmod still reads as a small forward step.
double wrapDelta(double d) {
  while (d > kPi) d -= 2 * kPi;
  while (d < -kPi) d += 2 * kPi;
  return d;
}

TEST(IndeterminateProgress, StartsAtTwelveOClockAsADot) {
  const SpinnerArc a = IndeterminateProgress::arcAt(async::Duration::zero());
  EXPECT_NEAR(a.startAngle, -kPi / 2, 1e-9);
  EXPECT_NEAR(a.sweepAngle, IndeterminateProgress::kMinSweep, 1e-9);
}

TEST(IndeterminateProgress, TheArcGrowsThenShrinksWithinACycle) {
  const auto cycle = IndeterminateProgress::kCycle;
  struct Case {
    double fraction;
    double sweep;
  } cases[] = {
      {0.25, IndeterminateProgress::kMinSweep + IndeterminateProgress::kGrowth * 0.5},
      {0.5, IndeterminateProgress::kMinSweep + IndeterminateProgress::kGrowth},
      {0.75, IndeterminateProgress::kMinSweep + IndeterminateProgress::kGrowth * 0.5},
  };
  for (const auto& c : cases) {
    const auto at = microseconds(static_cast<int64_t>(cycle.count() * c.fraction));
    EXPECT_NEAR(IndeterminateProgress::arcAt(at).sweepAngle, c.sweep, 1e-3) << c.fraction;
  }
}

TEST(IndeterminateProgress, HeadAndTailMoveSmoothlyClockwiseAcrossCycles) {
  SpinnerArc last = IndeterminateProgress::arcAt(async::Duration::zero());
  // One-millisecond steps over six seconds cross four cycle ends, at 1333, 2666, 3999 and 5332 ms.
  for (int ms = 1; ms <= 6000; ++ms) {
    const SpinnerArc a = IndeterminateProgress::arcAt(milliseconds(ms));
    const double tailStep = wrapDelta(a.startAngle - last.startAngle);
    const double headStep = wrapDelta(a.startAngle + a.sweepAngle - last.startAngle - last.sweepAngle);
    EXPECT_GE(tailStep, 0) << ms;
    EXPECT_GE(headStep, 0) << ms;
    EXPECT_LT(tailStep, 0.02) << ms;  // no jump, even at a cycle's end
    EXPECT_LT(headStep, 0.02) << ms;
    // The small tolerance absorbs rounding when head and tail meet at the end of a cycle.
    EXPECT_GE(a.sweepAngle, IndeterminateProgress::kMinSweep - 1e-9) << ms;
    last = a;
  }
}

}  // namespace
}  // namespace ui
