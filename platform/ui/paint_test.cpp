/*
 * Exercises the paint path from widget tree to the engine frame. Each test pumps a tree into a
 * tester with a 400 by 300 window, then inspects the last frame in one of three ways: as draw
 * items filtered by opcode, as painted text runs, or as the raw op sequence. The last test drives
 * a stateful counter through setState and pump. It checks that a repaint boundary whose subtree
 * did not change is not painted again.
 */
#include <gtest/gtest.h>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/icon.h"
#include "platform/ui/stack.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;

namespace {

class PaintTest : public ::testing::Test {
 protected:
  WidgetTester tester{{.windowSize = {400, 300}}};
  // Keeps the painted items whose op matches, in frame order; an empty vector means the frame had
  // no item of that kind.
  std::vector<PaintedItem> itemsOf(uint32_t op) {
    std::vector<PaintedItem> out;
    for (auto& p : tester.paintedItems())
      if (p.item.op == op) out.push_back(p);
    return out;
  }
};

TEST_F(PaintTest, DecoratedBoxPaintsItsFillBorderAndRadius) {
  tester.pumpWidget(Align(Alignment::topLeft(),
                          Padding(EdgeInsets::all(10),
                                  DecoratedBox({.decoration = {.color = Color(0xFF282B40),
                                                               .border = BorderSide{Color(0xFFFFFFFF), 2},
                                                               .borderRadius = 8},
                                                .child = SizedBox(100, 50)}))));
  // The radius of 8 is above zero, so drawRRect records the fill as TM_DRAW_RRECT rather than
  // TM_DRAW_RECT.
  auto fills = itemsOf(TM_DRAW_RRECT);
  auto borders = itemsOf(TM_DRAW_BORDER);
  ASSERT_EQ(fills.size(), 1u);
  ASSERT_EQ(borders.size(), 1u);
  // A padding of 10 on every side under a top-left Align places the 100x50 box at (10,10).
  EXPECT_EQ(fills[0].rect, Rect::fromLTWH(10, 10, 100, 50));
  EXPECT_EQ(fills[0].item.color, 0xFF282B40u);
  EXPECT_EQ(fills[0].item.radius, 8);
  EXPECT_EQ(borders[0].item.strokeWidth, 2);
  EXPECT_EQ(borders[0].item.color, 0xFFFFFFFFu);
}

TEST_F(PaintTest, TextRunsCarryTheirStyleAndLineBox) {
  tester.pumpWidget(Align(Alignment::topLeft(),
                          DefaultTextStyle({.color = Color(0xFF123456)},
                                           Column({.crossAxisAlignment = CrossAxisAlignment::start,
                                                   .children = {Text("Select file", {.style = {.fontSize = 20, .fontWeight = FontWeight::bold(), .color = Colors::red}}),
                                                                Text("plain")}}))));
  PaintedText a = tester.paintedText("Select file");
  EXPECT_EQ(a.color, Colors::red);
  EXPECT_EQ(a.fontSize, 20);
  EXPECT_EQ(a.fontWeight, 700);
  // The expected box assumes each character measures 0.6 times the font size: 11 characters times
  // 0.6 times 20 gives 132 wide, on a 24-high line box.
  EXPECT_EQ(a.rect, Rect::fromLTWH(0, 0, 11 * 0.6f * 20, 24));
  PaintedText b = tester.paintedText("plain");
  EXPECT_EQ(b.color, Color(0xFF123456));  // from the default style
  EXPECT_EQ(b.fontSize, 14);
  EXPECT_EQ(b.fontWeight, 400);
  // The second line starts where the first line box ends, so its top is that box's height, 24.
  EXPECT_FLOAT_EQ(b.rect.top, 24);
}

TEST_F(PaintTest, ClipOpacityAndTransformWrapWhatTheyPaint) {
  tester.pumpWidget(Align(Alignment::topLeft(),
                          SizedBox(200, 100,
                                   ClipRRect({.borderRadius = 4,
                                              .child = Opacity({.opacity = 0.5f,
                                                                .child = Align(Alignment::topLeft(), Transform::translate({30, 40}, Text("moved")))})}))));
  PaintedText t = tester.paintedText("moved");
  EXPECT_FLOAT_EQ(t.opacity, 0.5f);
  // The translate by (30,40) moves the text's corner from the aligned origin (0,0) to (30,40).
  EXPECT_EQ(t.rect.topLeft(), Offset(30, 40));
  auto all = tester.paintedItems();
  std::vector<uint32_t> ops;
  // Reads the ops of the composed frame rather than the layer recordings, so nesting across layers
  // shows in the order.
  for (auto& i : tester.engine().lastFrame().items) ops.push_back(i.op);
  // A missing op yields ops.size(), so a missing push sorts last and fails the ordering checks
  // below.
  auto pos = [&](uint32_t op) { return std::find(ops.begin(), ops.end(), op) - ops.begin(); };
  // Pushes must appear in tree order: the clip outermost, then opacity, then the transform.
  EXPECT_LT(pos(TM_DRAW_PUSH_CLIP), pos(TM_DRAW_PUSH_OPACITY));
  EXPECT_LT(pos(TM_DRAW_PUSH_OPACITY), pos(TM_DRAW_PUSH_TRANSFORM));
  EXPECT_LT(pos(TM_DRAW_TEXT), pos(TM_DRAW_POP_TRANSFORM));
  // Every push needs a matching pop, or later items would inherit a stale clip or opacity.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), TM_DRAW_PUSH_CLIP), std::count(ops.begin(), ops.end(), TM_DRAW_POP_CLIP));
  EXPECT_EQ(std::count(ops.begin(), ops.end(), TM_DRAW_PUSH_OPACITY),
            std::count(ops.begin(), ops.end(), TM_DRAW_POP_OPACITY));
}

TEST_F(PaintTest, TextOutsideAClipIsNotVisible) {
  tester.pumpWidget(Align(Alignment::topLeft(),
                          SizedBox(50, 20, ClipRect(Stack({.children = {Positioned({.left = 100, .top = 0, .child = Text("hidden")}),
                                                                         Text("shown")}})))));
  // "hidden" sits at left 100, outside the 50x20 clip, so only "shown" counts as on screen, while
  // paintedTexts(true) still reports both recorded runs.
  EXPECT_EQ(tester.textsOnScreen(), std::vector<std::string>{"shown"});
  EXPECT_EQ(tester.paintedTexts(true).size(), 2u);
}

TEST_F(PaintTest, IconPaintsItsPathScaledToItsSize) {
  IconData square{"square", {0, 0, 0, 1, 24, 0, 1, 24, 24, 1, 0, 24, 3}};
  tester.pumpWidget(Align(Alignment::topLeft(), Padding(EdgeInsets::all(5), Icon(square, {.size = 48, .color = Colors::green}))));
  auto paths = itemsOf(TM_DRAW_PATH);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].item.color, Colors::green.value);
  // The path item's rect is the icon box: offset by the padding of 5 and sized 48x48 from the
  // icon's size.
  EXPECT_EQ(paths[0].rect, Rect::fromLTWH(5, 5, 48, 48));
  EXPECT_EQ(paths[0].item.strokeWidth, 0);  // filled
}

// A counter whose text repaints without touching a sibling behind a repaint boundary.
class Ticking : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Holds the counter n; build renders "n=" followed by n, so a setState that changes n changes only
// this one text.
class TickingState : public State<Ticking> {
 public:
  int n = 0;
  WidgetRef build(BuildContext&) override { return Text("n=" + std::to_string(n)); }
};
// Each created state starts with n at 0, which the test finds as "n=0".
std::unique_ptr<StateBase> Ticking::createState() const { return std::make_unique<TickingState>(); }

TEST_F(PaintTest, ARepaintBoundaryKeepsItsRecordingWhenASiblingChanges) {
  WidgetList manyTexts;
  // Putting fifty rows behind one boundary means repainting them would push the count far past the
  // bound of 4.
  for (int i = 0; i < 50; ++i) manyTexts.push_back(Text("row " + std::to_string(i)));
  tester.pumpWidget(Row({.children = {Expanded(RepaintBoundary(Column({.children = manyTexts}))),
                                      Expanded(RepaintBoundary(Ticking()))}}));
  auto& s = tester.state<TickingState>(find::text("n=0"));
  // paintCount rises once for each render object painted, so the difference counts the paints in
  // the next frame alone.
  uint64_t before = tester.binding().pipelineOwner().paintCount;
  s.setState([&] { s.n = 1; });
  tester.pump();
  uint64_t painted = tester.binding().pipelineOwner().paintCount - before;
  // The view and the row (the text's new layout reached the row), the changed
  // boundary and its text; the other boundary's 50 rows are not painted again.
  EXPECT_LE(painted, 4u);
  EXPECT_TRUE(findsOneWidget(tester, find::text("n=1")));
  // The untouched boundary's rows are still in the frame.
  EXPECT_EQ(tester.paintedTexts().size(), 51u);
  EXPECT_EQ(tester.paintedText("row 49").text, "row 49");
}

}  // namespace
