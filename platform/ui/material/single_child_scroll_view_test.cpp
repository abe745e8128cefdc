#include "platform/ui/material/single_child_scroll_view.h"

#include <gtest/gtest.h>

#include "platform/ui/flex.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;

// Twenty 100 px rows in a 300 px box at the top of a 800 x 600 window.
class SingleChildScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WidgetList rows;
    for (int i = 0; i < 20; ++i) {
      rows.push_back(SizedBox({.height = 100, .child = TextButton({.onPressed = [this, i] { tapped = i; },
                                                                    .child = Text("Row " + std::to_string(i))})}));
    }
    tester.pumpWidget(materialtest::darkApp(Align(
        Alignment::topLeft(),
        SizedBox(400, 300, SingleChildScrollView({.controller = &controller,
                                                  .child = Column({.children = std::move(rows)})})))));
  }
  ScrollController controller;
  WidgetTester tester{WidgetTesterOptions{.windowSize = {800, 600}}};
  int tapped = -1;
};

TEST_F(SingleChildScrollViewTest, TheChildScrollsInsideItsClip) {
  EXPECT_DOUBLE_EQ(controller.position().maxScrollExtent(), 2000 - 300);
  EXPECT_TRUE(tester.paintedText("Row 2").visible);
  bool clippedAway = false;  // painted, but outside the clip
  for (const auto& t : tester.paintedTexts(true))
    if (t.text == "Row 5") clippedAway = !t.visible;
  EXPECT_TRUE(clippedAway);
  tester.scrollAt({200, 150}, {0, 250});
  tester.pump();
  EXPECT_DOUBLE_EQ(controller.offset(), 250);
  EXPECT_NEAR(tester.paintedText("Row 5").rect.center().dy, 550 - 250, 0.01f);
  EXPECT_TRUE(tester.paintedText("Row 5").visible);
  // Hits follow the content: the press lands on the row now shown there.
  tester.tapAt({200, 220});  // 470 px into the content: row 4
  tester.pump();
  EXPECT_EQ(tapped, 4);
  // Below the box nothing of the content can be hit.
  tester.tapAt({200, 450});
  tester.pump();
  EXPECT_EQ(tapped, 4);
}

TEST_F(SingleChildScrollViewTest, TheControllerMovesItAndTheWheelStopsAtTheEnd) {
  controller.jumpTo(100000);
  tester.pump();
  EXPECT_DOUBLE_EQ(controller.offset(), 1700);
  EXPECT_TRUE(tester.paintedText("Row 19").visible);
  tester.scrollAt({200, 150}, {0, 100});
  tester.pump();
  EXPECT_DOUBLE_EQ(controller.offset(), 1700);
}

}  // namespace
}  // namespace ui
