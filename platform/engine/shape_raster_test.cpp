/*
 * Checks coverage masks and the shape rasterisers against hand-computed pixels and areas. Image
 * copies a mask into a zeroed kSide-square view, so tests can read any pixel, including ones
 * outside the mask's box, and can measure the total area and the number of partly covered pixels.
 * Every transform is a uniform scale from scaled(), so it is axis-aligned.
 */
#include "platform/engine/shape_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/engine/app_abi.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kSide = 300;
const PixelBox kView{0, 0, kSide, kSide};

Affine scaled(float s) { return {{s, 0, 0, s, 0, 0}}; }

// The mask on the whole view.
struct Image {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kSide * kSide, 0);
  // Only pixels inside the mask's box are copied; the rest stay 0, which is what a pixel outside
  // the box means.
  explicit Image(const CoverageMask& m) {
    for (int y = m.box.top; y < m.box.bottom; ++y)
      for (int x = m.box.left; x < m.box.right; ++x) set(x, y, m.at(x, y));
  }
  void set(int x, int y, uint8_t v) {
    uint8_t& p = pixels[static_cast<size_t>(y) * kSide + x];
    p = v;
  }
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * kSide + x]; }
  // The coverage sum divided by 255 gives the covered area in square pixels.
  float area() const { return std::accumulate(pixels.begin(), pixels.end(), 0.0f) / 255.0f; }
  // Counts pixels strictly between empty and full, that is, the blended edges.
  int blended() const {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint8_t p) { return p > 0 && p < 255; }));
  }
};

TEST(CoverageMask, GivesEachPixelTheAreaThePolygonsCoverByTheNonzeroRule) {
  const Polygon square{{2, 2}, {6, 2}, {6, 6}, {2, 6}};
  const Polygon halfOff{{2.5f, 2.5f}, {6.5f, 2.5f}, {6.5f, 6.5f}, {2.5f, 6.5f}};
  const Polygon hole{{3, 3}, {3, 5}, {5, 5}, {5, 3}};  // wound the other way
  const Polygon overlap{{4, 2}, {8, 2}, {8, 6}, {4, 6}};
  const Polygon farLeft{{-50, 3}, {5, 3}, {5, 4}, {-50, 4}};
  // halfOff is shifted by half a pixel, so pixel (2,4) is half covered (128) and the corner pixel
  // (2,2) a quarter covered (64). The reversed hole cancels the winding to 0 inside 3..5, while
  // the overlap's winding of 2 still counts as full. farLeft starts far left of the box, yet pixel
  // (0,3) is full.
  struct Case {
    const char* name;
    std::vector<Polygon> polygons;
    std::vector<std::pair<PointF, int>> expected;  // pixel, coverage
  } cases[] = {
      {"on whole pixels", {square}, {{{2, 2}, 255}, {{5, 5}, 255}, {{1, 3}, 0}, {{6, 3}, 0}}},
      {"half a pixel off", {halfOff}, {{{2, 4}, 128}, {{6, 4}, 128}, {{4, 2}, 128}, {{2, 2}, 64}, {{4, 4}, 255}}},
      {"a hole", {square, hole}, {{{2, 2}, 255}, {{3, 3}, 0}, {{4, 4}, 0}, {{5, 5}, 255}}},
      {"overlapping", {square, overlap}, {{{4, 4}, 255}, {{5, 3}, 255}, {{7, 5}, 255}}},
      {"from far left of the box", {farLeft}, {{{0, 3}, 255}, {{4, 3}, 255}, {{5, 3}, 0}, {{0, 2}, 0}}},
  };
  for (const Case& c : cases) {
    // Every case uses the same 10 by 10 box, and each coverage may differ from the expected value
    // by 1.
    const CoverageMask mask = CoverageMask::of(c.polygons, {0, 0, 10, 10});
    for (const auto& [p, coverage] : c.expected) {
      EXPECT_NEAR(mask.at(static_cast<int>(p.x), static_cast<int>(p.y)), coverage, 1)
          << c.name << " at " << p.x << "," << p.y;
    }
  }
}

TEST(ShapeRaster, BlendsARoundedRectanglesCornersAndKeepsItsStraightEdgesWhole) {
  for (float scale : {1.0f, 1.25f, 1.5f}) {
    // A pill, as the buttons are, at a place that is not on whole pixels.
    const RectF pill{20.3f, 30.6f, 140.3f, 70.6f};
    const Image image(rasterRoundedRect(pill, 20, scaled(scale), kView));
    // At scale 1.25, the box snaps to rows lround(38.25) = 38 and lround(88.25) = 88. The row
    // above 38 and row 88 must be empty and the rows between full, with no blending along the
    // straight edges.
    const int top = static_cast<int>(std::lround(30.6f * scale));
    const int bottom = static_cast<int>(std::lround(70.6f * scale));
    // This column lies on the straight stretch between the two rounded ends.
    const int middle = static_cast<int>(80 * scale);
    EXPECT_EQ(image.at(middle, top), 255) << scale;
    EXPECT_EQ(image.at(middle, top - 1), 0) << scale;
    EXPECT_EQ(image.at(middle, bottom - 1), 255) << scale;
    EXPECT_EQ(image.at(middle, bottom), 0) << scale;
    EXPECT_GT(image.blended(), 20) << scale;
    // The area is a full circle made of the two half-round ends plus the middle band. At scale
    // 1.25, radius 25 and length 150 give pi*625 + 100*50, about 6963.5, with 6 square pixels of
    // slack.
    const float radius = 20 * scale, length = 120 * scale;
    EXPECT_NEAR(image.area(), kPi * radius * radius + (length - 2 * radius) * 2 * radius, length * 2 * 0.02f) << scale;
  }
}

TEST(ShapeRaster, DrawsAOnePixelBorderAsWholePixelLinesWithRoundedCorners) {
  for (float scale : {1.0f, 1.25f, 2.0f}) {
    const RectF field{10, 10, 110, 66};
    const Image image(rasterInsideStroke(field, 4, 1, scaled(scale), kView));
    // At scale 1.25, the edges are lround(12.5) = 13 and lround(137.5) = 138, and the width is
    // lround(1.25) = 1, as in rasterInsideStroke's widthOf. At scale 2 the line is 2 pixels wide.
    const int left = static_cast<int>(std::lround(10 * scale)), right = static_cast<int>(std::lround(110 * scale));
    const int width = std::max(1, static_cast<int>(std::lround(scale)));
    const int y = static_cast<int>(38 * scale);
    for (int x = left; x < left + width; ++x) EXPECT_EQ(image.at(x, y), 255) << scale;
    EXPECT_EQ(image.at(left + width, y), 0) << scale;
    EXPECT_EQ(image.at(right - 1, y), 255) << scale;
    EXPECT_EQ(image.at(static_cast<int>(60 * scale), y), 0) << "inside is left open at " << scale;
    // The very corner pixel lies outside the rounding; the arc blends.
    EXPECT_EQ(image.at(left, left), 0) << scale;
    EXPECT_GT(image.blended(), 4) << scale;
  }
}

TEST(ShapeRaster, StrokesArcsAndPathsWithBlendedEdges) {
  // A circle as the progress indicator draws it: a full turn.
  const Image ring(rasterArcStroke({50, 50, 90, 90}, -kPi / 2, 2 * kPi, 4, scaled(1), kView));
  // The outer radius is 20 + 2 and the inner 20 - 2 about the centre (70, 70): pi*(484 - 324) is
  // about 502.7. Pixel (70, 49) lies between the outer edge at y 48 and the inner edge at y 52.
  EXPECT_NEAR(ring.area(), kPi * (22 * 22 - 18 * 18), 2.0f);
  EXPECT_EQ(ring.at(70, 70), 0);
  EXPECT_EQ(ring.at(70, 49), 255);
  EXPECT_GT(ring.blended(), 40);

  // An L stroked 2 wide: the corner is mitred, the free ends are flat.
  const std::vector<float> l = {TM_PATH_MOVE, 10, 10, TM_PATH_LINE, 10, 30, TM_PATH_LINE, 30, 30};
  CoverageMask stroke;
  ASSERT_TRUE(rasterPath(l.data(), l.size(), 2, scaled(1), kView, stroke));
  const Image el(stroke);
  // The vertical leg covers x 9..11 and the horizontal leg y 29..31. The miter wedge fills the
  // square from (9, 30) to (10, 31), so that pixel is full. The area is 40 + 40, minus the 1-pixel
  // overlap, plus the 1-pixel wedge: 80.
  EXPECT_EQ(el.at(9, 30), 255);   // the miter's tip
  EXPECT_EQ(el.at(9, 9), 0);      // flat start
  EXPECT_EQ(el.at(30, 30), 0);    // flat end
  EXPECT_NEAR(el.area(), 2 * 20 + 2 * 20, 0.5f);

  // A filled triangle with a slanted side blends it.
  const std::vector<float> triangle = {TM_PATH_MOVE, 100, 100, TM_PATH_LINE, 140, 100, TM_PATH_LINE, 100, 130,
                                       TM_PATH_CLOSE};
  CoverageMask fill;
  ASSERT_TRUE(rasterPath(triangle.data(), triangle.size(), 0, scaled(1), kView, fill));
  const Image tri(fill);
  // Half of 40 by 30 is 600 square pixels.
  EXPECT_NEAR(tri.area(), 40 * 30 / 2.0f, 0.5f);
  EXPECT_GT(tri.blended(), 30);

  // A bar off whole pixels, as an icon's tray is: its bounds snap, so it
  // is drawn in whole pixels, not blurred over its neighbours.
  const std::vector<float> bar = {TM_PATH_MOVE, 10.4f, 150.6f, TM_PATH_LINE, 24.4f, 150.6f, TM_PATH_LINE, 24.4f,
                                  152.6f, TM_PATH_LINE, 10.4f, 152.6f, TM_PATH_CLOSE};
  CoverageMask barRaster;
  ASSERT_TRUE(rasterPath(bar.data(), bar.size(), 0, scaled(1), kView, barRaster));
  const Image barImage(barRaster);
  // snapBounds moves x 10.4..24.4 to 10..24 and y 150.6..152.6 to 151..153 at scale 1, so the bar
  // covers exactly 14 by 2 whole pixels.
  EXPECT_EQ(barImage.blended(), 0);
  EXPECT_EQ(barImage.area(), 14 * 2);
  EXPECT_EQ(barImage.at(10, 151), 255);

  // A line with no move before it has no open figure, so flattening fails.
  const std::vector<float> malformed = {TM_PATH_LINE, 1, 2};
  EXPECT_FALSE(rasterPath(malformed.data(), malformed.size(), 0, scaled(1), kView, fill));
}

TEST(ShapeRaster, LeavesOutWhatLiesOutsideTheClip) {
  const PixelBox clip{0, 0, 50, 40};
  const CoverageMask mask = rasterRoundedRect({20, 20, 180, 180}, 8, scaled(1), clip);
  // The mask's box is the shape's bounds intersected with the clip.
  EXPECT_EQ(mask.box, (PixelBox{20, 20, 50, 40}));
  const Image image(mask);
  EXPECT_EQ(image.at(40, 30), 255);
  // (60, 30) is outside the mask's box, so Image leaves it at 0.
  EXPECT_EQ(image.at(60, 30), 0);
  // The clip keeps 30 by 20 pixels, less the top-left corner's cut of (1 - pi/4) * 8 * 8, about
  // 13.7.
  EXPECT_NEAR(image.area(), 30 * 20 - (1 - kPi / 4) * 64, 1.0f);
}

}  // namespace
}  // namespace engine
