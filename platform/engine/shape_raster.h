#pragma once
// The display list's shapes as device pixels: the coverage mask of each
// shape, clipped to a box, which the renderer draws as one bitmap (under
// Wine a bitmap costs a fraction of a filled geometry, even a rectangle).
//
// On a transform that keeps axes axis-aligned, a rounded rectangle's box, an
// inside stroke's width and a path's bounds snap to whole device pixels, as
// the aliased drawing did before: straight edges and one-pixel lines stay
// crisp, and only the curves and slants blend. Portable; any thread.

#include <vector>

#include "platform/engine/coverage_mask.h"
#include "platform/engine/shape_outline.h"

namespace engine {

// Logical to device pixels: x' = m[0]*x + m[2]*y + m[4], y' = m[1]*x + m[3]*y + m[5].
struct Affine {
  float m[6] = {1, 0, 0, 1, 0, 0};
  PointF apply(PointF p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
  bool axisAligned() const { return m[1] == 0 && m[2] == 0; }
  // How far a logical pixel reaches in device pixels, on average.
  float scale() const;
};

CoverageMask rasterRoundedRect(const RectF& rect, float radius, const Affine& toDevice, const PixelBox& clip);
// A stroke of strokeWidth inside `rect` (the display list's border).
CoverageMask rasterInsideStroke(const RectF& rect, float radius, float strokeWidth, const Affine& toDevice,
                               const PixelBox& clip);
CoverageMask rasterArcStroke(const RectF& oval, float startAngle, float sweepAngle, float strokeWidth,
                            const Affine& toDevice, const PixelBox& clip);
// Each gives an empty mask (an empty box) when nothing of the shape shows.
// A path, filled when strokeWidth is not above 0; false for malformed data.
bool rasterPath(const float* data, size_t count, float strokeWidth, const Affine& toDevice, const PixelBox& clip,
                CoverageMask& out);

}  // namespace engine
