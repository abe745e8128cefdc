/*
 * Computes the arc from the elapsed time alone, with no stored state, so any frame time maps
 * directly to one arc.
 */
#include "platform/ui/material/progress_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/material/cubic_bezier.h"

namespace ui {

SpinnerArc IndeterminateProgress::arcAt(async::Duration elapsed) {
  constexpr double kPi = 3.14159265358979323846;
  // Negative times are treated as the start.
  if (elapsed < async::Duration::zero()) elapsed = async::Duration::zero();
  const auto cycleIndex = elapsed.count() / kCycle.count();
  const double p = static_cast<double>(elapsed.count() % kCycle.count()) / static_cast<double>(kCycle.count());

  // At p = 0.25 the head is halfway through its ease and the tail has not moved, so the sweep is
  // kMinSweep plus half of kGrowth.
  const double head = kEaseInOutBezier.solve(std::min(1.0, p * 2)) * kGrowth;
  const double tail = kEaseInOutBezier.solve(std::max(0.0, p * 2 - 1)) * kGrowth;
  const double cycles = static_cast<double>(cycleIndex) + p;
  // Each finished cycle adds kGrowth, the distance its tail travelled, so the next cycle starts
  // where that tail stopped.
  const double base = -kPi / 2 + static_cast<double>(cycleIndex) * kGrowth + cycles * kSpinPerCycle;

  const double start = std::fmod(base + tail, 2 * kPi);
  return {start, kMinSweep + head - tail};
}

}  // namespace ui
