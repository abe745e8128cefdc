#include "platform/engine/coverage_mask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Signed-area accumulation: each edge adds, to the cells of the rows it
// crosses, how much the coverage changes from the cell before; a running
// sum along each row then gives every pixel's covered area, signed by the
// edges' directions (the winding number where the area is whole).
class Accumulator {
 public:
  Accumulator(int width, int height) : width_(width), height_(height), cells_(static_cast<size_t>(stride()) * height) {}

  // An edge in box coordinates, x already within [0, width].
  void addEdge(PointF p0, PointF p1) {
    if (p0.y == p1.y) return;
    float direction = 1;
    if (p0.y > p1.y) {
      std::swap(p0, p1);
      direction = -1;
    }
    const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    const int firstRow = std::max(0, static_cast<int>(std::floor(p0.y)));
    const int endRow = std::min(height_, static_cast<int>(std::ceil(p1.y)));
    for (int row = firstRow; row < endRow; ++row) {
      const float top = std::max(static_cast<float>(row), p0.y);
      const float bottom = std::min(static_cast<float>(row + 1), p1.y);
      if (bottom <= top) continue;
      const float xa = p0.x + (top - p0.y) * dxdy;
      const float xb = p0.x + (bottom - p0.y) * dxdy;
      addSlice(&cells_[static_cast<size_t>(row) * stride()], std::min(xa, xb), std::max(xa, xb),
               (bottom - top) * direction);
    }
  }

  void writeCoverage(std::vector<uint8_t>& alpha) const {
    alpha.assign(static_cast<size_t>(width_) * height_, 0);
    for (int row = 0; row < height_; ++row) {
      const float* cells = &cells_[static_cast<size_t>(row) * stride()];
      uint8_t* out = &alpha[static_cast<size_t>(row) * width_];
      float sum = 0;
      for (int x = 0; x < width_; ++x) {
        sum += cells[x];
        out[x] = static_cast<uint8_t>(std::lround(std::min(1.0f, std::fabs(sum)) * 255.0f));
      }
    }
  }

 private:
  // Two cells beyond the width: an edge on the right border still adds
  // its (invisible) change there.
  int stride() const { return width_ + 2; }

  // One row's part of an edge: it runs from x0 to x1 (x0 <= x1) over a
  // height of |d|; pixels right of it gain d.
  static void addSlice(float* cells, float x0, float x1, float d) {
    const int x0i = static_cast<int>(std::floor(x0));
    const int x1i = static_cast<int>(std::ceil(x1));
    if (x1i <= x0i + 1) {
      // Within one pixel column: the part right of the edge's middle.
      const float middle = 0.5f * (x0 + x1) - static_cast<float>(x0i);
      cells[x0i] += d * (1 - middle);
      cells[x0i + 1] += d * middle;
      return;
    }
    // Across columns: the covered area grows as a quadratic in the first
    // and last column and by a constant step in between.
    const float step = 1 / (x1 - x0);
    const float x0f = x0 - static_cast<float>(x0i);
    const float firstArea = 0.5f * step * (1 - x0f) * (1 - x0f);
    const float x1f = x1 - static_cast<float>(x1i) + 1;
    const float lastGap = 0.5f * step * x1f * x1f;
    cells[x0i] += d * firstArea;
    if (x1i == x0i + 2) {
      cells[x0i + 1] += d * (1 - firstArea - lastGap);
    } else {
      const float second = step * (1.5f - x0f);
      cells[x0i + 1] += d * (second - firstArea);
      for (int x = x0i + 2; x < x1i - 1; ++x) cells[x] += d * step;
      const float beforeLast = second + static_cast<float>(x1i - x0i - 3) * step;
      cells[x1i - 1] += d * (1 - beforeLast - lastGap);
    }
    cells[x1i] += d * lastGap;
  }

  int width_, height_;
  std::vector<float> cells_;
};

// Adds the edge with the parts left and right of the box moved onto its
// sides: left of the box an edge still changes the coverage of the whole
// row, right of it nothing that shows.
void addClippedEdge(Accumulator& acc, PointF p0, PointF p1, float width) {
  auto at = [&](float x) {
    const float t = (x - p0.x) / (p1.x - p0.x);
    return PointF{x, p0.y + (p1.y - p0.y) * t};
  };
  std::vector<PointF> points{p0};
  float cuts[2] = {0, width};
  if (p0.x > p1.x) std::swap(cuts[0], cuts[1]);
  for (float cut : cuts) {
    if ((p0.x < cut && cut < p1.x) || (p1.x < cut && cut < p0.x)) points.push_back(at(cut));
  }
  points.push_back(p1);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    PointF a = points[i], b = points[i + 1];
    a.x = std::clamp(a.x, 0.0f, width);
    b.x = std::clamp(b.x, 0.0f, width);
    acc.addEdge(a, b);
  }
}

bool finitePoint(const PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

PixelBox PixelBox::intersect(const PixelBox& other) const {
  PixelBox box{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom)};
  if (box.empty()) return {};
  return box;
}

PixelBox pixelBoundsOf(const std::vector<Polygon>& polygons) {
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -minX, maxY = -minX;
  for (const Polygon& polygon : polygons) {
    for (const PointF& p : polygon) {
      if (!finitePoint(p)) continue;
      minX = std::min(minX, p.x), minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
  }
  if (!(minX <= maxX && minY <= maxY)) return {};
  // Far outside any screen: the caller clips to its view anyway.
  constexpr float kLimit = 1 << 24;
  auto whole = [&](float v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
  return {whole(std::floor(minX)), whole(std::floor(minY)), whole(std::ceil(maxX)), whole(std::ceil(maxY))};
}

CoverageMask CoverageMask::of(const std::vector<Polygon>& polygons, const PixelBox& box) {
  CoverageMask mask;
  mask.box = box.empty() ? PixelBox{} : box;
  if (mask.box.empty()) return mask;
  Accumulator acc(box.width(), box.height());
  const float dx = static_cast<float>(box.left), dy = static_cast<float>(box.top);
  const float width = static_cast<float>(box.width());
  for (const Polygon& polygon : polygons) {
    if (polygon.size() < 3) continue;
    if (!std::all_of(polygon.begin(), polygon.end(), finitePoint)) continue;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const PointF& a = polygon[i];
      const PointF& b = polygon[(i + 1) % polygon.size()];
      addClippedEdge(acc, {a.x - dx, a.y - dy}, {b.x - dx, b.y - dy}, width);
    }
  }
  acc.writeCoverage(mask.alpha);
  return mask;
}

uint8_t CoverageMask::at(int x, int y) const {
  if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return 0;
  return alpha[static_cast<size_t>(y - box.top) * box.width() + (x - box.left)];
}

bool CoverageMask::blank() const {
  return std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 0; });
}

}  // namespace engine
