/*
 * Checks layout geometry in an 800x600 window: flex sharing and alignment in Row and Column, the
 * constraints of Padding, Center, Align and SizedBox, positioned Stack children, FittedBox
 * scaling, text wrapping with per-line alignment, and that a rebuild lays out only what changed.
 * Boxes are keyed SizedBoxes found with byKey, and expected rects are written as left, top, width,
 * height through R.
 */
#include <gtest/gtest.h>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/stack.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;

namespace {

Rect R(float l, float t, float w, float h) { return Rect::fromLTWH(l, t, w, h); }

WidgetRef box(const char* key, float w, float h) { return SizedBox({.key = Key(key), .width = w, .height = h}); }

class LayoutTest : public ::testing::Test {
 protected:
  WidgetTester tester{{.windowSize = {800, 600}}};
  Rect rectOf(const char* key) { return tester.getRect(find::byKey(Key(key))); }
};

// The fixed box takes 200 px; the remaining 600 px are split three ways, 200 each. The row fills
// the 600 px window height, so the 10 px children sit at y = (600 - 10) / 2 = 295.
TEST_F(LayoutTest, ExpandedChildrenShareTheRowEquallyAfterFixedOnes) {
  tester.pumpWidget(Row({.children = {box("fixed", 200, 10), Expanded(box("a", 1, 10)), Expanded(box("b", 1, 10)),
                                      Expanded(box("c", 1, 10))}}));
  EXPECT_EQ(rectOf("fixed").width(), 200);
  EXPECT_EQ(rectOf("a"), R(200, 295, 200, 10));
  EXPECT_EQ(rectOf("b"), R(400, 295, 200, 10));
  EXPECT_EQ(rectOf("c"), R(600, 295, 200, 10));
}

// Flex 1 and 3 split 800 px into quarters: 200 and 600.
TEST_F(LayoutTest, FlexFactorsSplitTheFreeSpaceInProportion) {
  tester.pumpWidget(Row({.children = {Expanded({.flex = 1, .child = box("a", 0, 0)}),
                                      Expanded({.flex = 3, .child = box("b", 0, 0)})}}));
  EXPECT_EQ(rectOf("a").width(), 200);
  EXPECT_EQ(rectOf("b").width(), 600);
}

struct AlignmentCase {
  MainAxisAlignment main;
  float firstLeft, secondLeft;
};

// The two 100 px boxes leave 600 px free. center: 300 before the first box. spaceBetween: 0 and
// 700. spaceAround: 300 per child, half on each side, so 150 and 150 + 100 + 300 = 550.
// spaceEvenly: three 200 px gaps, so 200 and 500.
TEST_F(LayoutTest, MainAxisAlignmentPlacesChildrenAlongTheRow) {
  AlignmentCase cases[] = {
      {MainAxisAlignment::start, 0, 100},        {MainAxisAlignment::end, 600, 700},
      {MainAxisAlignment::center, 300, 400},     {MainAxisAlignment::spaceBetween, 0, 700},
      {MainAxisAlignment::spaceAround, 150, 550}, {MainAxisAlignment::spaceEvenly, 200, 500},
  };
  for (const auto& c : cases) {
    tester.pumpWidget(Row({.mainAxisAlignment = c.main, .children = {box("p", 100, 10), box("q", 100, 10)}}));
    EXPECT_EQ(rectOf("p").left, c.firstLeft) << static_cast<int>(c.main);
    EXPECT_EQ(rectOf("q").left, c.secondLeft) << static_cast<int>(c.main);
  }
}

// The column is 800 px wide, so end puts the 100 px box at 700, and stretch widens the childless
// box to 800.
TEST_F(LayoutTest, CrossAxisAlignmentAndStretchInAColumn) {
  tester.pumpWidget(Column({.crossAxisAlignment = CrossAxisAlignment::end, .children = {box("a", 100, 50)}}));
  EXPECT_EQ(rectOf("a"), R(700, 0, 100, 50));
  tester.pumpWidget(Column({.crossAxisAlignment = CrossAxisAlignment::start, .children = {box("a", 100, 50)}}));
  EXPECT_EQ(rectOf("a"), R(0, 0, 100, 50));
  tester.pumpWidget(Column({.crossAxisAlignment = CrossAxisAlignment::stretch,
                            .children = {SizedBox({.key = Key("s"), .height = 50})}}));
  EXPECT_EQ(rectOf("s"), R(0, 0, 800, 50));
}

// The row shrinks to 100 + 50 = 150 by 40 and is centred at ((800 - 150) / 2, (600 - 40) / 2) =
// (325, 280). The 20 px box is centred across the row's height: 280 + 10 = 290.
TEST_F(LayoutTest, MainAxisSizeMinShrinkWrapsTheChildren) {
  tester.pumpWidget(Center(Row({.key = Key("row"), .mainAxisSize = MainAxisSize::min,
                                .children = {box("a", 100, 20), box("b", 50, 40)}})));
  EXPECT_EQ(rectOf("row"), R(325, 280, 150, 40));
  EXPECT_EQ(rectOf("b"), R(425, 280, 50, 40));
  EXPECT_EQ(rectOf("a"), R(325, 290, 100, 20));  // centred across
}

// The insets are left 10, top 20, right 30, bottom 40, leaving 760 by 540 around the centred box.
// bottomRight puts the box at (800 - 50, 600 - 60). The root gets tight window constraints, so the
// 10 px box becomes 800x600. The last box's height is one line of 14 px text, 14 * 1.2 = 16.8.
TEST_F(LayoutTest, PaddingCenterAlignAndSizedBoxConstrainTheirChild) {
  tester.pumpWidget(Padding(EdgeInsets::only(10, 20, 30, 40), Center(box("c", 100, 100))));
  EXPECT_EQ(rectOf("c"), R(10 + (760 - 100) / 2.f, 20 + (540 - 100) / 2.f, 100, 100));
  tester.pumpWidget(Align(Alignment::bottomRight(), box("br", 50, 60)));
  EXPECT_EQ(rectOf("br"), R(750, 540, 50, 60));
  // A sized box inside tight constraints cannot escape them.
  tester.pumpWidget(SizedBox({.key = Key("tight"), .width = 10, .height = 10}));
  EXPECT_EQ(rectOf("tight"), R(0, 0, 800, 600));
  tester.pumpWidget(Center(SizedBox({.key = Key("w"), .width = 120, .child = Text("x")})));
  EXPECT_EQ(rectOf("w").width(), 120);
  EXPECT_NEAR(rectOf("w").height(), 14 * 1.2f, 1e-3);
}

// The bottom-right box is at 300 - 5 - 40 = 255 and 200 - 6 - 40 = 154. The box with all four
// edges set is 300 - 10 - 10 = 280 wide and 200 - 0 - 150 = 50 high.
TEST_F(LayoutTest, StackPlacesPositionedChildrenByTheirEdges) {
  tester.pumpWidget(Align(Alignment::topLeft(), Stack({.children = {box("base", 300, 200),
                                        Positioned({.left = 10, .top = 20, .child = box("lt", 30, 30)}),
                                        Positioned({.right = 5, .bottom = 6, .child = box("rb", 40, 40)}),
                                        Positioned({.left = 10, .top = 0, .right = 10, .bottom = 150,
                                                    .child = SizedBox({.key = Key("stretched")})})}})));
  EXPECT_EQ(rectOf("base"), R(0, 0, 300, 200));
  EXPECT_EQ(rectOf("lt"), R(10, 20, 30, 30));
  EXPECT_EQ(rectOf("rb"), R(300 - 5 - 40, 200 - 6 - 40, 40, 40));
  EXPECT_EQ(rectOf("stretched"), R(10, 0, 280, 50));
}

// The 198 px title in a 99 px box scales by 0.5, so it is painted at 15 px, and the box is centred
// at (800 - 99) / 2 = 350.5. In a 400 px box it fits, so scaleDown leaves it at scale 1.
TEST_F(LayoutTest, FittedBoxScalesAWideChildDownAndLeavesASmallOneAlone) {
  // "Readed Data" at 30 px, bold: 11 code points * 0.6 * 30 = 198 px wide.
  auto title = [](float width) {
    return Center(SizedBox({.width = width, .height = 100,
                            .child = FittedBox({.fit = BoxFit::scaleDown,
                                                .child = Text("Readed Data", {.style = {.fontSize = 30, .fontWeight = FontWeight::bold()}})})}));
  };
  tester.pumpWidget(title(99));
  PaintedText t = tester.paintedText("Readed Data");
  EXPECT_FLOAT_EQ(t.scale, 0.5f);
  EXPECT_FLOAT_EQ(t.effectiveFontSize(), 15);
  EXPECT_NEAR(t.rect.width(), 99, 0.01);
  EXPECT_NEAR(t.rect.left, (800 - 99) / 2.f, 0.01);

  tester.pumpWidget(title(400));
  t = tester.paintedText("Readed Data");
  EXPECT_FLOAT_EQ(t.scale, 1);
  EXPECT_NEAR(t.rect.width(), 198, 0.01);
}

// "aaaa bbbb" is 9 code points, 49.5 px, which fits in 55; adding " cccc" would make 77, so the
// text wraps there. The second line starts at 12 px, one line height of 10 * 1.2. Without the box,
// the single line measures the full 77.
TEST_F(LayoutTest, TextWrapsAtSpacesToTheAvailableWidth) {
  // Each code point is 0.55 * 10 = 5.5 px: "aaaa bbbb cccc" is 77 px.
  tester.pumpWidget(Align(Alignment::topLeft(), SizedBox({.width = 55, .child = Text("aaaa bbbb cccc", {.style = {.fontSize = 10}})})));
  auto texts = tester.paintedTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "aaaa bbbb");
  EXPECT_EQ(texts[1].text, "cccc");
  EXPECT_FLOAT_EQ(texts[1].rect.top, 12);
  tester.pumpWidget(Align(Alignment::topLeft(), Text("aaaa bbbb cccc", {.style = {.fontSize = 10}})));
  ASSERT_EQ(tester.paintedTexts().size(), 1u);
  EXPECT_FLOAT_EQ(tester.paintedTexts()[0].rect.width(), 77);
}

// In the 55 px box, centring gives (55 - 49.5) / 2 = 2.75 and (55 - 22) / 2 = 16.5, and right
// alignment gives 5.5 and 33. Inside a Center the 49.5 px paragraph sits at 2.75 and "cccc" is
// centred within it: 2.75 + (49.5 - 22) / 2 = 16.5, the same positions as before.
TEST_F(LayoutTest, EachWrappedLineOfAlignedTextIsAlignedOnItsOwn) {
  // "aaaa bbbb" is 49.5 px and "cccc" 22 px, in a box 55 px wide; inside a
  // Center the paragraph is as wide as its widest line.
  struct Case {
    TextAlign align;
    bool centred;  // the paragraph inside a Center
    float lineLeft[2];
  } cases[] = {
      {TextAlign::left, false, {0, 0}},
      {TextAlign::center, false, {2.75f, 16.5f}},
      {TextAlign::right, false, {5.5f, 33}},
      {TextAlign::center, true, {2.75f, 16.5f}},
  };
  for (const Case& c : cases) {
    WidgetRef text = Text("aaaa bbbb cccc", {.style = {.fontSize = 10}, .textAlign = c.align});
    if (c.centred) text = Center(text);
    tester.pumpWidget(Align(Alignment::topLeft(), SizedBox({.width = 55, .child = text})));
    auto texts = tester.paintedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "cccc");
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(texts[i].rect.left, c.lineLeft[i]) << i << " centred " << c.centred;
  }
}

// layoutCount counts render-object layouts, so the difference between two readings is how many
// were laid out in that interval.
TEST_F(LayoutTest, AStateChangeLaysOutOnlyWhatChanged) {
  // Two texts side by side, each in a tight box: changing one re-lays out that one only.
  tester.pumpWidget(Row({.children = {Expanded(Text("static")), Expanded(Text("other"))}}));
  uint64_t before = tester.binding().pipelineOwner().layoutCount;
  tester.pump();
  EXPECT_EQ(tester.binding().pipelineOwner().layoutCount, before);  // nothing dirty, nothing laid out
  tester.pumpWidget(Row({.children = {Expanded(Text("static")), Expanded(Text("changed"))}}));
  // The row (whose height follows its texts) and the new paragraph are laid
  // out again; the static text, given the same constraints, is not.
  EXPECT_EQ(tester.binding().pipelineOwner().layoutCount, before + 2);
}

}  // namespace
