#include "platform/ui/material/cubic_bezier.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// One coordinate of a cubic Bezier whose end points are 0 and 1.
double bezier(double p1, double p2, double s) {
  const double u = 1 - s;
  return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

double bezierSlope(double p1, double p2, double s) {
  const double u = 1 - s;
  return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

}  // namespace

double CubicBezier::xAt(double s) const { return bezier(a_, c_, s); }
double CubicBezier::yAt(double s) const { return bezier(b_, d_, s); }

double CubicBezier::solve(double x) const {
  x = std::clamp(x, 0.0, 1.0);
  if (x == 0.0 || x == 1.0) return x;
  // Newton from s = x converges in a few steps where the slope is healthy;
  // it must reach the root closely, since y's error is x's times dy/dx.
  double s = x;
  for (int i = 0; i < 8; ++i) {
    const double err = xAt(s) - x;
    if (std::fabs(err) < 1e-12) return yAt(s);
    const double slope = bezierSlope(a_, c_, s);
    if (std::fabs(slope) < 1e-6) break;
    s -= err / slope;
    if (s < 0.0 || s > 1.0) break;
  }
  // x(s) is monotonic: bisection always brackets the root.
  double lo = 0.0, hi = 1.0;
  while (hi - lo > 1e-12) {
    const double mid = (lo + hi) / 2;
    if (xAt(mid) < x)
      lo = mid;
    else
      hi = mid;
  }
  return yAt((lo + hi) / 2);
}

}  // namespace ui
