#pragma once
// Where the arc of an indeterminate circular progress indicator stands at a
// given time since it started.
//
// One cycle lasts kCycle: in its first half the arc's head runs ahead by
// three quarters of a turn while the tail waits, in its second half the tail
// catches up; both move with the ease-in-out curve. Each cycle starts where
// the last one's tail stopped, and the whole figure turns slowly as well, so
// the arc never jumps: its head and tail are continuous in time and always
// move clockwise. The arc never vanishes (kMinSweep).
//
// Angles are radians, clockwise from 3 o'clock (the display list's
// convention); at time 0 the arc starts at 12 o'clock.

#include "platform/async/clock.h"

namespace ui {

struct SpinnerArc {
  double startAngle;  // the tail
  double sweepAngle;  // from the tail to the head, > 0
};

struct IndeterminateProgress {
  static constexpr async::Duration kCycle = std::chrono::milliseconds(1333);
  static constexpr double kGrowth = 4.71238898038469;  // three quarters of a turn
  static constexpr double kMinSweep = 0.1;
  // The figure's own turn per cycle, on top of the arc's travel.
  static constexpr double kSpinPerCycle = 1.0471975511965976;  // a sixth of a turn

  static SpinnerArc arcAt(async::Duration elapsed);
};

}  // namespace ui
