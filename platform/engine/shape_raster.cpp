/*
 * Turns shape outlines into clipped coverage masks in device pixels. Each entry point builds
 * polygons, maps them through the Affine and hands them to wholeMask, which bounds them,
 * intersects the clip and rasterises. On an axis-aligned transform, the rounded rectangle and the
 * inside stroke are built directly in device pixels on a snapped box, and paths are snapped after
 * mapping. Otherwise curves are flattened in logical units with the tolerance divided by the
 * scale, so the error in device pixels stays near kTolerance.
 */
#include "platform/engine/shape_raster.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// No chord of a flattened curve strays further than this from the curve,
// in device pixels: well below what blending can show.
constexpr float kTolerance = 0.1f;

// Takes the vector by value, rewrites each point in place and returns it.
std::vector<Polygon> toDevice(std::vector<Polygon> polygons, const Affine& affine) {
  for (Polygon& polygon : polygons) {
    for (PointF& p : polygon) p = affine.apply(p);
  }
  return polygons;
}

// Flattening happens before the transform, so the tolerance is divided by the scale: at scale 2 it
// is 0.05 logical pixels, which is 0.1 device pixels. A scale that is not above 0, or NaN, keeps
// kTolerance unchanged.
float logicalTolerance(const Affine& affine) {
  const float scale = affine.scale();
  return scale > 0 ? kTolerance / scale : kTolerance;
}

// The mask spans only the polygons' pixel bounds inside the clip. An empty intersection, or a mask
// with no coverage, gives the default empty mask.
CoverageMask wholeMask(const std::vector<Polygon>& devicePolygons, const PixelBox& clip) {
  const PixelBox box = pixelBoundsOf(devicePolygons).intersect(clip);
  if (box.empty()) return {};
  CoverageMask mask = CoverageMask::of(devicePolygons, box);
  return mask.blank() ? CoverageMask{} : mask;
}

// Moves and stretches the polygons by less than a pixel so that their
// bounds lie on whole pixels: the straight edges along the bounds (an
// icon's bars, a border's sides) are then crisp, as with the rectangles.
void snapBounds(std::vector<Polygon>& polygons) {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (const Polygon& polygon : polygons) {
    for (const PointF& p : polygon) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      minX = any ? std::min(minX, p.x) : p.x, maxX = any ? std::max(maxX, p.x) : p.x;
      minY = any ? std::min(minY, p.y) : p.y, maxY = any ? std::max(maxY, p.y) : p.y;
      any = true;
    }
  }
  if (!any) return;
  // Maps [lo, hi] onto [round(lo), round(hi)]. For x from 10.4 to 24.4, the ends round to 10 and
  // 24, so scale is 14/14 = 1 and shift is -0.4. When the range is empty or both ends round to the
  // same pixel, scale stays 1 and only the low end moves.
  auto mapping = [](float lo, float hi, float& scale, float& shift) {
    const float snappedLo = std::round(lo), snappedHi = std::round(hi);
    scale = hi - lo > 0 && snappedHi > snappedLo ? (snappedHi - snappedLo) / (hi - lo) : 1;
    shift = snappedLo - lo * scale;
  };
  float sx, dx, sy, dy;
  mapping(minX, maxX, sx, dx);
  mapping(minY, maxY, sy, dy);
  for (Polygon& polygon : polygons) {
    for (PointF& p : polygon) p = {p.x * sx + dx, p.y * sy + dy};
  }
}

// The rectangle in device pixels with its edges on whole pixels.
PixelBox snapped(const RectF& rect, const Affine& affine) {
  const PointF a = affine.apply({rect.left, rect.top}), b = affine.apply({rect.right, rect.bottom});
  // Clamping first keeps infinite and huge coordinates bounded before the conversion to int.
  auto whole = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -16777216.0f, 16777216.0f))); };
  // Taking the min and max per axis keeps the box ordered when the transform mirrors an axis.
  return {whole(std::min(a.x, b.x)), whole(std::min(a.y, b.y)), whole(std::max(a.x, b.x)), whole(std::max(a.y, b.y))};
}

RectF rectOf(const PixelBox& box) {
  return {static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.right),
          static_cast<float>(box.bottom)};
}

}  // namespace

// This is the square root of the determinant's magnitude, the linear factor behind the area
// scaling: a uniform 1.5 gives determinant 2.25 and scale 1.5.
float Affine::scale() const { return std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2])); }

CoverageMask rasterRoundedRect(const RectF& rect, float radius, const Affine& affine, const PixelBox& clip) {
  if (!affine.axisAligned()) {
    return wholeMask(toDevice({roundedRectOutline(rect, radius, radius, logicalTolerance(affine))}, affine), clip);
  }
  // The box is snapped first and the radii are scaled per axis, so the outline is built in device
  // pixels and flattened with kTolerance directly, with no toDevice step.
  const PixelBox box = snapped(rect, affine);
  if (box.empty()) return {};
  const float rx = radius * std::fabs(affine.m[0]), ry = radius * std::fabs(affine.m[3]);
  return wholeMask({roundedRectOutline(rectOf(box), rx, ry, kTolerance)}, clip);
}

CoverageMask rasterInsideStroke(const RectF& rect, float radius, float strokeWidth, const Affine& affine,
                               const PixelBox& clip) {
  if (!affine.axisAligned()) {
    const float tolerance = logicalTolerance(affine);
    return wholeMask(toDevice(insideStrokeOutline(rect, radius, radius, strokeWidth, strokeWidth, tolerance), affine),
                     clip);
  }
  const PixelBox box = snapped(rect, affine);
  if (box.empty()) return {};
  // A line of any width covers at least one whole pixel.
  auto widthOf = [&](float scale) {
    // Rounds the device width to whole pixels, with a floor of one: a width of 1 at scale 1.25
    // gives 1, at scale 1.5 gives 2, and 0.3 gives 1.
    return static_cast<float>(std::max(1L, std::lround(std::min(strokeWidth * scale, 16777216.0f))));
  };
  const float rx = radius * std::fabs(affine.m[0]), ry = radius * std::fabs(affine.m[3]);
  return wholeMask(insideStrokeOutline(rectOf(box), rx, ry, widthOf(std::fabs(affine.m[0])),
                                       widthOf(std::fabs(affine.m[3])), kTolerance),
                   clip);
}

CoverageMask rasterArcStroke(const RectF& oval, float startAngle, float sweepAngle, float strokeWidth,
                            const Affine& affine, const PixelBox& clip) {
  // Arcs are never snapped; whatever the transform, they are flattened in logical units and then
  // mapped.
  const Polygon band = arcStrokeOutline(oval, startAngle, sweepAngle, strokeWidth, logicalTolerance(affine));
  return wholeMask(toDevice({band}, affine), clip);
}

bool rasterPath(const float* data, size_t count, float strokeWidth, const Affine& affine, const PixelBox& clip,
                CoverageMask& out) {
  std::vector<Figure> figures;
  // On malformed data, `out` is left as it was.
  if (!flattenPath(data, count, logicalTolerance(affine), figures)) return false;
  std::vector<Polygon> polygons;
  // A stroke is outlined in logical units, so its width scales with the transform; a fill uses
  // each figure's flattened points as one polygon.
  if (strokeWidth > 0) {
    polygons = strokeOutline(figures, strokeWidth);
  } else {
    for (Figure& figure : figures) polygons.push_back(std::move(figure.points));
  }
  polygons = toDevice(std::move(polygons), affine);
  // Snapping runs on device coordinates, so the bounds land on whole device pixels.
  if (affine.axisAligned()) snapBounds(polygons);
  out = wholeMask(polygons, clip);
  return true;
}

}  // namespace engine
