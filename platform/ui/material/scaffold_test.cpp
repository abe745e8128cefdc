/*
 * Drives Scaffold, AppBar and OutlinedFrame through a widget tester and checks what they paint:
 * the title's style and placement, the order of actions at the trailing end, and the bar's strip.
 * It also checks the implied back arrow on a pushed route and its pop, and a frame's border and
 * clip. The page helper builds a scaffold whose bar title is a bold Text, so each test only varies
 * title, arrow, actions and body.
 */
#include "platform/ui/material/scaffold.h"

#include <gtest/gtest.h>

#include "platform/ui/material/buttons.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/material/outlined_frame.h"
#include "platform/ui/navigator.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;

// implyLeading matters only when a navigator can pop, which is why the root page in each test
// shows no arrow.
WidgetRef page(const std::string& title, bool implyLeading, WidgetList actions, WidgetRef body) {
  return Scaffold({.appBar = AppBar({.automaticallyImplyLeading = implyLeading,
                                     .title = Text(title, {.style = {.fontWeight = FontWeight::bold()}}),
                                     .actions = std::move(actions)}),
                   .body = std::move(body)});
}

TEST(Scaffold, TheBarShowsItsTitleAndItsActionsInOrderAtTheEnd) {
  WidgetTester tester;
  tester.pumpWidget(materialtest::darkApp(page(
      "Qemvaro", true,
      {TextButton({.onPressed = [] {}, .child = Text("Export CSV")}),
       TextButton({.onPressed = [] {}, .child = Text("Panel Finder")})},
      Center(Text("body")))));
  const PaintedText title = tester.paintedText("Qemvaro");
  // The title's own bold weight wins, while its size, 20, comes from the bar's DefaultTextStyle.
  EXPECT_EQ(title.fontWeight, 700);
  EXPECT_EQ(title.fontSize, 20);
  // With no leading control, the title starts right after the bar's 16 px gap.
  EXPECT_LT(title.rect.left, 40);
  const Rect a = tester.paintedText("Export CSV").rect, b = tester.paintedText("Panel Finder").rect;
  EXPECT_LT(a.right, b.left);
  // The actions sit at the trailing end of a 1280 px wide surface; only the bar's 8 px end gap
  // follows the last one.
  EXPECT_GT(b.right, 1280 - 40);
  EXPECT_LT(b.bottom, AppBar::kHeight);
  // The body begins below the 56 px bar, not under it.
  EXPECT_GT(tester.paintedText("body").rect.top, AppBar::kHeight);
  // The bar on the surface colour over the background.
  bool bar = false;
  // Looks for one painted item in the expected colour that covers the full width at the bar's
  // height.
  for (const auto& p : tester.paintedItems())
    if (p.item.color == 0xFF282B40 && p.rect == Rect::fromLTWH(0, 0, 1280, AppBar::kHeight)) bar = true;
  EXPECT_TRUE(bar);
  EXPECT_TRUE(findsNothing(tester, find::byType<BackButton>()));  // nothing to go back to
}

TEST(Scaffold, APushedPageHasABackArrowUnlessItSaysNo) {
  // Each case builds a fresh tester, so the two runs share no navigator state.
  for (bool imply : {true, false}) {
    WidgetTester tester;
    tester.pumpWidget(materialtest::darkApp(Builder([imply](BuildContext& context) -> WidgetRef {
      // The home page asks for an arrow but, as the root route, has nothing to pop.
      return page("Home", true,
                  {TextButton({.onPressed =
                                   [imply, &context] {
                                     Navigator::push(context, std::make_shared<MaterialPageRoute>(
                                                                  MaterialPageRouteOptions{[imply](BuildContext&) {
                                                                    return page("UdpPanel", imply, {}, Text("x"));
                                                                  }}));
                                   },
                               .child = Text("Open")})},
                  Text("home body"));
    })));
    tester.tap(find::text("Open"));
    // The pump after the tap lets the pushed route build before it is searched.
    tester.pump();
    EXPECT_TRUE(findsOneWidget(tester, find::text("UdpPanel")));
    EXPECT_EQ(tester.count(find::byType<BackButton>()), imply ? 1u : 0u);
    if (imply) {
      // The arrow pops the pushed route, so the home body shows again.
      tester.tap(find::byType<BackButton>());
      tester.pump();
      EXPECT_TRUE(findsOneWidget(tester, find::text("home body")));
    }
  }
}

TEST(OutlinedFrame, DrawsAThinRoundedBorderOverItsClippedChild) {
  WidgetTester tester;
  tester.pumpWidget(materialtest::darkApp(Padding(
      EdgeInsets::all(20), OutlinedFrame({.child = Align(Alignment::topLeft(), Text("inside"))}))));
  std::optional<PaintedItem> border;
  for (const auto& p : tester.paintedItems())
    if (p.item.op == TM_DRAW_BORDER) border = p;
  ASSERT_TRUE(border.has_value());
  // The 20 px padding takes 40 off each dimension of the surface, leaving 1240 by 680 at (20, 20).
  EXPECT_EQ(border->rect, Rect::fromLTWH(20, 20, 1240, 680));
  EXPECT_EQ(border->item.strokeWidth, 1);
  EXPECT_EQ(border->item.radius, 8);
  const PaintedItem* text = nullptr;
  // The items are kept in a local so that the pointer taken below stays valid while it is read.
  auto items = tester.paintedItems();
  for (const auto& p : items)
    if (p.item.op == TM_DRAW_TEXT) text = &p;
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->clip.has_value());
  // The child's text is clipped to exactly the frame's own rectangle.
  EXPECT_EQ(*text->clip, Rect::fromLTWH(20, 20, 1240, 680));
}

}  // namespace
}  // namespace ui
