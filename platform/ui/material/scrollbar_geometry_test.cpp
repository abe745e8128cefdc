#include "platform/ui/material/scrollbar_geometry.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ScrollbarGeometry, TheThumbShowsTheViewportShareAndPlace) {
  struct Case {
    double track, viewport, maxExtent, pixels;
    double length, offset;
  } cases[] = {
      {400, 400, 400, 0, 200, 0},         // half the content in view, at the top
      {400, 400, 400, 400, 200, 200},     // at the end
      {400, 400, 400, 200, 200, 100},     // in the middle
      {400, 400, 1e6, 0, 24, 0},          // a long list keeps a thumb that can be grabbed
      {400, 400, 1e6, 1e6, 24, 376},
      {400, 400, 400, 9999, 200, 200},    // out of range pixels stay on the track
  };
  for (const auto& c : cases) {
    const ScrollbarGeometry g{c.track, c.viewport, c.maxExtent};
    EXPECT_TRUE(g.visible());
    EXPECT_DOUBLE_EQ(g.thumbLength(), c.length) << c.maxExtent;
    EXPECT_DOUBLE_EQ(g.thumbOffset(c.pixels), c.offset) << c.pixels;
  }
}

TEST(ScrollbarGeometry, DraggingTheThumbAcrossItsTravelScrollsTheWholeContent) {
  const ScrollbarGeometry g{400, 400, 400};
  EXPECT_DOUBLE_EQ(g.scrollDeltaForDrag(200), 400);
  EXPECT_DOUBLE_EQ(g.scrollDeltaForDrag(-50), -100);
  const ScrollbarGeometry none{400, 400, 0};
  EXPECT_FALSE(none.visible());
  EXPECT_DOUBLE_EQ(none.scrollDeltaForDrag(100), 0);
}

}  // namespace
}  // namespace ui
