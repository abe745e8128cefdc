#pragma once
// A cubic Bezier easing from (0, 0) to (1, 1) with control points (a, b) and
// (c, d), solved for y at a given x. a and c must lie in [0, 1] so that x
// grows with the curve's parameter and y is a function of x.
//
// solve(x) finds the parameter s with x(s) = x by Newton's method, falling
// back to bisection where the slope is too flat for it, and returns y(s): to
// 1e-7 wherever the curve has no vertical tangent.

#include "platform/ui/animation.h"

namespace ui {

class CubicBezier {
 public:
  constexpr CubicBezier(double a, double b, double c, double d) : a_(a), b_(b), c_(c), d_(d) {}
  // x is clamped to [0, 1].
  double solve(double x) const;
  // The curve's coordinates at parameter s (not at x = s).
  double xAt(double s) const;
  double yAt(double s) const;

 private:
  double a_, b_, c_, d_;
};

// The toolkit's Curve over this solver.
class BezierCurve final : public Curve {
 public:
  constexpr BezierCurve(double a, double b, double c, double d) : bezier_(a, b, c, d) {}
  double transform(double t) const override { return bezier_.solve(t); }
  const CubicBezier& bezier() const { return bezier_; }

 private:
  CubicBezier bezier_;
};

// Slow start and end: control points (0.42, 0) and (0.58, 1).
inline constexpr CubicBezier kEaseInOutBezier(0.42, 0.0, 0.58, 1.0);

}  // namespace ui
