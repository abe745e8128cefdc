#include "platform/engine/shape_outline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app_abi.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kMiterLimit = 10;  // Direct2D's default
constexpr int kMaxSegments = 1024;

// Segments for an arc of `sweep` radians at `radius` so that no chord
// strays further than `tolerance` from the curve.
int arcSegments(float radius, float sweep, float tolerance) {
  if (!(radius > tolerance)) return 1;
  const float step = 2 * std::acos(1 - tolerance / radius);
  const float n = std::ceil(std::fabs(sweep) / step);
  return static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(kMaxSegments)));
}

// Appends the points after the first of an elliptic arc. The points
// between its ends lie a little outside the curve, half as far as the
// chords' middles fall inside it, so that the polygon covers about the
// curve's own area instead of less.
void appendArc(Polygon& out, float cx, float cy, float rx, float ry, float start, float sweep, float tolerance) {
  const int n = arcSegments(std::max(rx, ry), sweep, tolerance);
  const float step = sweep / static_cast<float>(n);
  const float outward = 1 + (1 - std::cos(step / 2)) / 2;
  for (int i = 1; i <= n; ++i) {
    const float a = start + step * static_cast<float>(i);
    const float k = i < n ? outward : 1;
    out.push_back({cx + k * rx * std::cos(a), cy + k * ry * std::sin(a)});
  }
}

float length(PointF v) { return std::hypot(v.x, v.y); }
PointF minus(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
PointF plus(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
PointF times(PointF a, float s) { return {a.x * s, a.y * s}; }

float signedArea(const Polygon& polygon) {
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const PointF& a = polygon[i];
    const PointF& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// Pieces of a stroke all wind the same way, so that where they overlap
// they add up instead of cancelling out.
void addPiece(std::vector<Polygon>& out, Polygon piece) {
  if (signedArea(piece) < 0) std::reverse(piece.begin(), piece.end());
  out.push_back(std::move(piece));
}

// The wedge that fills the outside of the turn at `vertex` between a
// segment along unit direction d0 and the next along d1.
void addJoin(std::vector<Polygon>& out, PointF vertex, PointF d0, PointF d1, float half) {
  const float cross = d0.x * d1.y - d0.y * d1.x;
  const float dot = d0.x * d1.x + d0.y * d1.y;
  if (std::fabs(cross) < 1e-6f && dot > 0) return;  // straight on
  // The outer side is the one the path turns away from.
  const float side = cross > 0 ? -1.0f : 1.0f;
  const PointF n0{-d0.y * half * side, d0.x * half * side};
  const PointF n1{-d1.y * half * side, d1.x * half * side};
  const PointF a = plus(vertex, n0), b = plus(vertex, n1);
  const PointF bisector = plus(n0, n1);
  const float bisectorLength = length(bisector);
  if (bisectorLength > 1e-6f) {
    const PointF u = times(bisector, 1 / bisectorLength);
    const float cosHalf = (u.x * n0.x + u.y * n0.y) / half;
    if (cosHalf > 1 / kMiterLimit) {
      addPiece(out, {vertex, a, plus(vertex, times(u, half / cosHalf)), b});
      return;
    }
  }
  addPiece(out, {vertex, a, b});
}

}  // namespace

Polygon roundedRectOutline(const RectF& rect, float radiusX, float radiusY, float tolerance) {
  const float w = rect.right - rect.left, h = rect.bottom - rect.top;
  const float rx = std::clamp(radiusX, 0.0f, w / 2), ry = std::clamp(radiusY, 0.0f, h / 2);
  Polygon out;
  if (!(w > 0 && h > 0)) return out;
  if (rx <= 0 || ry <= 0) {
    return {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
  }
  out.push_back({rect.left + rx, rect.top});
  out.push_back({rect.right - rx, rect.top});
  appendArc(out, rect.right - rx, rect.top + ry, rx, ry, -kPi / 2, kPi / 2, tolerance);
  out.push_back({rect.right, rect.bottom - ry});
  appendArc(out, rect.right - rx, rect.bottom - ry, rx, ry, 0, kPi / 2, tolerance);
  out.push_back({rect.left + rx, rect.bottom});
  appendArc(out, rect.left + rx, rect.bottom - ry, rx, ry, kPi / 2, kPi / 2, tolerance);
  out.push_back({rect.left, rect.top + ry});
  appendArc(out, rect.left + rx, rect.top + ry, rx, ry, kPi, kPi / 2, tolerance);
  return out;
}

std::vector<Polygon> insideStrokeOutline(const RectF& rect, float radiusX, float radiusY, float widthX, float widthY,
                                         float tolerance) {
  std::vector<Polygon> out;
  Polygon outer = roundedRectOutline(rect, radiusX, radiusY, tolerance);
  if (outer.empty()) return out;
  out.push_back(std::move(outer));
  const RectF inner{rect.left + widthX, rect.top + widthY, rect.right - widthX, rect.bottom - widthY};
  const float w = rect.right - rect.left, h = rect.bottom - rect.top;
  const float rx = std::clamp(radiusX, 0.0f, w / 2), ry = std::clamp(radiusY, 0.0f, h / 2);
  Polygon hole = roundedRectOutline(inner, std::max(rx - widthX, 0.0f), std::max(ry - widthY, 0.0f), tolerance);
  // Wound the other way, the inner shape cuts the hole.
  std::reverse(hole.begin(), hole.end());
  if (!hole.empty()) out.push_back(std::move(hole));
  return out;
}

Polygon arcStrokeOutline(const RectF& oval, float startAngle, float sweepAngle, float strokeWidth, float tolerance) {
  const float rx = (oval.right - oval.left) / 2, ry = (oval.bottom - oval.top) / 2;
  const float cx = oval.left + rx, cy = oval.top + ry;
  const float half = strokeWidth / 2;
  const float sweep = std::clamp(sweepAngle, -2 * kPi, 2 * kPi);
  const float outerX = rx + half, outerY = ry + half;
  const float innerX = std::max(rx - half, 0.0f), innerY = std::max(ry - half, 0.0f);
  Polygon out{{cx + outerX * std::cos(startAngle), cy + outerY * std::sin(startAngle)}};
  appendArc(out, cx, cy, outerX, outerY, startAngle, sweep, tolerance);
  const float end = startAngle + sweep;
  out.push_back({cx + innerX * std::cos(end), cy + innerY * std::sin(end)});
  appendArc(out, cx, cy, innerX, innerY, end, -sweep, tolerance);
  return out;
}

bool flattenPath(const float* data, size_t count, float tolerance, std::vector<Figure>& figures) {
  figures.clear();
  const float* p = data;
  const float* const end = data + count;
  auto need = [&](ptrdiff_t n) { return end - p >= n; };
  Figure* open = nullptr;
  while (p < end) {
    const float verbValue = *p++;
    if (!std::isfinite(verbValue)) return false;
    switch (static_cast<int>(verbValue)) {
      case TM_PATH_MOVE:
        if (!need(2)) return false;
        figures.emplace_back();
        open = &figures.back();
        open->points.push_back({p[0], p[1]});
        p += 2;
        break;
      case TM_PATH_LINE:
        if (!need(2) || !open) return false;
        open->points.push_back({p[0], p[1]});
        p += 2;
        break;
      case TM_PATH_CUBIC: {
        if (!need(6) || !open) return false;
        const PointF p0 = open->points.back(), p1{p[0], p[1]}, p2{p[2], p[3]}, p3{p[4], p[5]};
        // The chords of n equal steps stay within M/(8 n^2) of the curve,
        // M being the largest second derivative, 6 times these.
        const float bend = std::max(length(plus(minus(p0, times(p1, 2)), p2)), length(plus(minus(p1, times(p2, 2)), p3)));
        const float steps = std::ceil(std::sqrt(0.75f * bend / tolerance));
        const int n = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 1.0f, 256.0f)) : 1;
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
          const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          open->points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
        p += 6;
        break;
      }
      case TM_PATH_CLOSE:
        if (open) open->closed = true;
        open = nullptr;
        break;
      default:
        return false;
    }
  }
  return true;
}

std::vector<Polygon> strokeOutline(const std::vector<Figure>& figures, float width) {
  std::vector<Polygon> out;
  const float half = width / 2;
  if (!(half > 0)) return out;
  for (const Figure& figure : figures) {
    // Points that repeat give no direction: leave them out.
    Polygon points;
    for (const PointF& p : figure.points) {
      if (points.empty() || length(minus(p, points.back())) > 1e-4f) points.push_back(p);
    }
    if (figure.closed && points.size() > 1 && length(minus(points.front(), points.back())) <= 1e-4f) points.pop_back();
    if (points.size() < 2) continue;
    const size_t segments = figure.closed ? points.size() : points.size() - 1;
    std::vector<PointF> directions;
    for (size_t i = 0; i < segments; ++i) {
      const PointF a = points[i], b = points[(i + 1) % points.size()];
      const PointF d = times(minus(b, a), 1 / length(minus(b, a)));
      directions.push_back(d);
      const PointF n{-d.y * half, d.x * half};
      addPiece(out, {plus(a, n), plus(b, n), minus(b, n), minus(a, n)});
    }
    for (size_t i = 1; i < segments; ++i) addJoin(out, points[i], directions[i - 1], directions[i], half);
    if (figure.closed && segments > 1) addJoin(out, points[0], directions[segments - 1], directions[0], half);
  }
  return out;
}

}  // namespace engine
