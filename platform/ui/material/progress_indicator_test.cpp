/*
 * Shows the indicator alone in the dark app, compares the painted arc with the geometry at the
 * same elapsed times, and checks that once removed it asks for no further frames.
 */
#include "platform/ui/material/progress_indicator.h"

#include <gtest/gtest.h>

#include "platform/ui/material/material_test_support.h"
#include "platform/ui/material/progress_geometry.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;
using std::chrono::milliseconds;

// Keeps only the arc draws among the painted items.
std::vector<PaintedItem> arcs(WidgetTester& t) {
  std::vector<PaintedItem> out;
  for (const auto& p : t.paintedItems())
    if (p.item.op == TM_DRAW_ARC) out.push_back(p);
  return out;
}

TEST(CircularProgressIndicator, TheArcMovesWithEveryFrame) {
  WidgetTester tester;
  tester.pumpWidget(materialtest::darkApp(Center(CircularProgressIndicator())));
  tester.pump();  // the ticker's first frame
  ASSERT_EQ(arcs(tester).size(), 1u);
  const PaintedItem first = arcs(tester)[0];
  // No colour is passed, so the arc takes the theme's primary, which this dark scheme expects to
  // be white.
  EXPECT_EQ(first.item.color, Colors::white.value);
  EXPECT_EQ(first.item.strokeWidth, 4);
  EXPECT_NEAR(first.rect.width(), 32, 0.01f);  // 36 px less the stroke
  // Centred in the window: half of its 1280 px width.
  EXPECT_NEAR(first.rect.center().dx, 640, 0.01f);
  for (int ms : {100, 400, 900}) {
    // Pumps add to the clock: 100 ms, then 300 more, then 500 more, reaching 100, 400 and 900 ms
    // in total.
    tester.pump(milliseconds(ms == 100 ? 100 : ms == 400 ? 300 : 500));
    const auto a = arcs(tester);
    ASSERT_EQ(a.size(), 1u);
    const SpinnerArc want = IndeterminateProgress::arcAt(milliseconds(ms));
    EXPECT_NEAR(a[0].item.startAngle, want.startAngle, 1e-4) << ms;
    EXPECT_NEAR(a[0].item.sweepAngle, want.sweepAngle, 1e-4) << ms;
  }
  // While the indicator is shown, its ticker keeps a next frame requested.
  EXPECT_TRUE(tester.engine().frameRequested());
  // Gone from the screen, it asks for no more frames.
  tester.pumpWidget(materialtest::darkApp(Center(Text("done"))));
  tester.pump(milliseconds(16));
  EXPECT_FALSE(tester.engine().frameRequested());
  EXPECT_TRUE(arcs(tester).empty());
}

}  // namespace
}  // namespace ui
