#include "platform/ui/material/cubic_bezier.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// The ease-in-out Bezier evaluated straight from its Bernstein form, apart
// from the solver under test.
struct Point {
  double x, y;
};
Point easeInOutAt(double s) {
  const double u = 1 - s;
  const double b1 = 3 * u * u * s, b2 = 3 * u * s * s, b3 = s * s * s;
  return {b1 * 0.42 + b2 * 0.58 + b3, b1 * 0.0 + b2 * 1.0 + b3};
}

TEST(CubicBezier, EaseInOutMatchesTheBezierEverywhere) {
  for (int i = 0; i <= 1000; ++i) {
    const Point p = easeInOutAt(i / 1000.0);
    EXPECT_NEAR(kEaseInOutBezier.solve(p.x), p.y, 1e-7) << "x " << p.x;
  }
}

TEST(CubicBezier, EaseInOutHasItsKnownShape) {
  struct Case {
    double t, y;
  } cases[] = {{0, 0}, {1, 1}, {0.5, 0.5}, {-1, 0}, {2, 1}};
  for (const auto& c : cases) EXPECT_NEAR(kEaseInOutBezier.solve(c.t), c.y, 1e-9) << c.t;
  // Symmetric about the middle, slow at both ends, and never going back.
  double last = 0;
  for (int i = 1; i <= 200; ++i) {
    const double t = i / 200.0;
    const double y = kEaseInOutBezier.solve(t);
    EXPECT_NEAR(y + kEaseInOutBezier.solve(1 - t), 1.0, 1e-7) << t;
    EXPECT_GE(y, last) << t;
    last = y;
  }
  EXPECT_LT(kEaseInOutBezier.solve(0.1), 0.1);
  EXPECT_GT(kEaseInOutBezier.solve(0.9), 0.9);
}

TEST(CubicBezier, SteepAndFlatCurvesAreStillSolved) {
  // A plateau in the middle, and a curve whose x barely moves there, where
  // Newton's steps go astray and bisection must take over.
  const CubicBezier flat(0.0, 1.0, 1.0, 0.0);
  const CubicBezier sharp(0.9, 0.0, 0.1, 1.0);
  for (const CubicBezier* c : {&flat, &sharp}) {
    for (int i = 0; i <= 500; ++i) {
      const double s = i / 500.0;
      EXPECT_NEAR(c->solve(c->xAt(s)), c->yAt(s), 1e-7) << s;
    }
  }
}

}  // namespace
}  // namespace ui
