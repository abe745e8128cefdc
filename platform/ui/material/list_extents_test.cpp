/*
 * Checks ListExtents against hand-computed numbers and against a plain running sum over random
 * data. It also covers a count change part-way through, and lookups before the start, on an edge
 * and past the end.
 */
#include "platform/ui/material/list_extents.h"

#include <gtest/gtest.h>

#include <random>

namespace ui {
namespace {

TEST(ListExtents, UnmeasuredItemsTakeTheMeanOfTheMeasuredOnes) {
  ListExtents e(50);
  e.setCount(10);
  // With nothing measured, 10 items at the fallback of 50 total 500.
  EXPECT_DOUBLE_EQ(e.totalExtent(), 500);
  e.setExtent(0, 20);
  e.setExtent(1, 40);
  EXPECT_DOUBLE_EQ(e.estimate(), 30);
  EXPECT_DOUBLE_EQ(e.offsetOf(2), 60);
  EXPECT_DOUBLE_EQ(e.offsetOf(5), 60 + 3 * 30);
  // Two measured items (60) plus eight at the mean of 30 give 300.
  EXPECT_DOUBLE_EQ(e.totalExtent(), 300);
  // Measuring again replaces, not adds.
  e.setExtent(1, 10);
  // Items 0 and 1 now measure 20 + 10 = 30, so the mean drops to 15.
  EXPECT_DOUBLE_EQ(e.offsetOf(2), 30);
  EXPECT_DOUBLE_EQ(e.estimate(), 15);
}

TEST(ListExtents, OffsetsAndLookupsAgreeWithAPlainSum) {
  // A fixed seed makes every run use the same heights.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> height(10, 90);
  ListExtents e;
  e.setCount(1000);
  std::vector<double> h(1000, -1);
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 200; ++k) {
      const size_t i = rng() % 1000;
      h[i] = height(rng);
      // Random indices may repeat, which also re-measures items.
      e.setExtent(i, h[i]);
    }
    if (round == 1) {
      // A count change keeps what was measured.
      e.setCount(1200);
      h.resize(1200, -1);
    }
    double sum = 0, known = 0;
    size_t knownN = 0;
    for (double x : h)
      if (x >= 0) known += x, ++knownN;
    // The same mean estimate the class should use for unmeasured items.
    const double est = known / static_cast<double>(knownN);
    for (size_t i = 0; i < h.size(); ++i) {
      ASSERT_NEAR(e.offsetOf(i), sum, 1e-6) << i;
      // Each item's midpoint must map back to that item.
      const double mid = sum + (h[i] >= 0 ? h[i] : est) / 2;
      ASSERT_EQ(e.indexAt(mid), i) << mid;
      sum += h[i] >= 0 ? h[i] : est;
    }
    EXPECT_NEAR(e.totalExtent(), sum, 1e-6);
  }
}

TEST(ListExtents, LookupsAtTheEdges) {
  ListExtents e(10);
  EXPECT_EQ(e.indexAt(5), 0u);  // empty
  e.setCount(3);
  EXPECT_EQ(e.indexAt(-4), 0u);
  // Offset 10 is exactly item 1's leading edge, and a leading edge belongs to the item it starts.
  EXPECT_EQ(e.indexAt(10), 1u);
  // Past the end, the last item is returned.
  EXPECT_EQ(e.indexAt(1000), 2u);
  e.setCount(1);
  // Shrinking keeps no measurements here, so the single item is the fallback of 10.
  EXPECT_DOUBLE_EQ(e.totalExtent(), 10);
}

}  // namespace
}  // namespace ui
