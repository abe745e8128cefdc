#pragma once
// Anti-aliased coverage of polygons on the pixel grid, computed on the CPU.
//
// Wine's Direct2D ignores the antialias mode and fills every geometry with
// hard pixel-centre edges, so the renderer works out the exact area that a
// shape covers of each device pixel itself and hands Direct2D the result as
// a bitmap; the same code runs on Windows, so both draw alike.
//
// Polygons are closed implicitly and filled by the nonzero rule; where
// polygons overlap with the same orientation the coverage stays at most 1,
// and a polygon of the opposite orientation cuts a hole. Portable; any
// thread.

#include <cstdint>
#include <vector>

namespace engine {

struct PointF {
  float x = 0, y = 0;
};
using Polygon = std::vector<PointF>;

// Whole device pixels [left, right) x [top, bottom).
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  PixelBox intersect(const PixelBox& other) const;
  bool operator==(const PixelBox&) const = default;
};

// The smallest box of whole pixels that holds every point; empty for no points.
PixelBox pixelBoundsOf(const std::vector<Polygon>& polygons);

struct CoverageMask {
  PixelBox box;
  std::vector<uint8_t> alpha;  // row by row, box.width() per row; 255 is full coverage

  // The coverage of the polygons inside `box` (pixels outside it are left out).
  static CoverageMask of(const std::vector<Polygon>& polygons, const PixelBox& box);
  // Coverage at a pixel in device coordinates; 0 outside the box.
  uint8_t at(int x, int y) const;
  bool blank() const;
};

}  // namespace engine
