#pragma once
// The display list's shapes as polygons: curves flattened to lines no
// further than `tolerance` from the curve, strokes turned into the area
// they cover. What the polygons mean is filled by the nonzero rule
// (coverage_mask.h). Portable; any thread.
//
// Strokes follow Direct2D's defaults, which the renderer drew with before:
// flat caps, and mitred joins that fall back to bevels beyond a miter
// limit of 10.

#include <cstddef>
#include <vector>

#include "platform/engine/coverage_mask.h"

namespace engine {

struct RectF {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// A rounded rectangle, corner radii clamped to half its sides.
Polygon roundedRectOutline(const RectF& rect, float radiusX, float radiusY, float tolerance);

// The band of a stroke that lies inside `rect`: widthX thick on the left and
// right sides, widthY on the top and bottom; the inner corners are rounded
// by what is left of the radii.
std::vector<Polygon> insideStrokeOutline(const RectF& rect, float radiusX, float radiusY, float widthX, float widthY,
                                         float tolerance);

// The stroke of the arc of the ellipse inscribed in `oval`, from
// startAngle over sweepAngle (radians, clockwise from 3 o'clock).
Polygon arcStrokeOutline(const RectF& oval, float startAngle, float sweepAngle, float strokeWidth, float tolerance);

// A path of the display list (verbs and points, app_abi.h) as its flattened
// figures, each with whether it was closed; false for malformed data.
struct Figure {
  Polygon points;
  bool closed = false;
};
bool flattenPath(const float* data, size_t count, float tolerance, std::vector<Figure>& figures);

// The area a stroke of `width` along the figures covers.
std::vector<Polygon> strokeOutline(const std::vector<Figure>& figures, float width);

}  // namespace engine
