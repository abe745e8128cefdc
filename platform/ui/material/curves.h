#pragma once
// Easing curves: maps of animation progress t in [0, 1] to eased progress,
// with transform(0) == 0 and transform(1) == 1.

namespace ui {

class Curve {
 public:
  virtual ~Curve() = default;
  // t is clamped to [0, 1].
  virtual double transform(double t) const = 0;
};

class LinearCurve final : public Curve {
 public:
  double transform(double t) const override;
};

// The cubic Bezier from (0, 0) to (1, 1) with control points (a, b) and
// (c, d); a and c must lie in [0, 1] so that x grows with the parameter and
// the curve is a function of x. transform(x) solves x(s) = x for s (Newton's
// method, falling back to bisection) and returns y(s), to 1e-7 wherever
// the curve has no vertical tangent.
class CubicCurve final : public Curve {
 public:
  constexpr CubicCurve(double a, double b, double c, double d) : a_(a), b_(b), c_(c), d_(d) {}
  double transform(double t) const override;

  // The curve's coordinates at parameter s (not at x = s).
  double xAt(double s) const;
  double yAt(double s) const;

 private:
  double a_, b_, c_, d_;
};

struct Curves {
  static const Curve& linear;
  // Slow start and end: control points (0.42, 0) and (0.58, 1).
  static const Curve& easeInOut;
};

}  // namespace ui
