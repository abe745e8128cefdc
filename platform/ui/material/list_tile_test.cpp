/*
 * Tests ListTile inside a dark app, where the fixture pumps a column of two tiles with a green
 * hover colour. The first tile has a two-line subtitle and counts taps and long presses into the
 * fixture's fields. Each test drives the WidgetTester with taps, long presses, hovers or a mouse
 * leave, pumps a frame, and then checks either the counters or what was painted.
 */
#include "platform/ui/material/list_tile.h"

#include <gtest/gtest.h>

#include "platform/ui/flex.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;

const Color kGreen{0xFF4CAF50};

class ListTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tester.pumpWidget(materialtest::darkApp(Column({.children = {
        ListTile({.title = Text("Alice"),
                  .subtitle = Column({.crossAxisAlignment = CrossAxisAlignment::start,
                                      .mainAxisSize = MainAxisSize::min,
                                      .children = {Text("UID: 7"), Text("Grp: 1")}}),
                  .onTap = [this] { ++taps; },
                  .onLongPress = [this] { ++longPresses; },
                  .hoverColor = kGreen}),
        ListTile({.title = Text("Bob"), .hoverColor = kGreen}),
    }})));
  }
  // A text counts as highlighted only when a single rectangle or rounded rectangle painted in
  // exactly kGreen encloses the text's whole rect on all four sides; a green fill that only
  // overlaps it does not count.
  bool greenBehind(const std::string& text) {
    const Rect r = tester.paintedText(text).rect;
    for (const auto& p : tester.paintedItems())
      if ((p.item.op == TM_DRAW_RECT || p.item.op == TM_DRAW_RRECT) && p.item.color == kGreen.value &&
          p.rect.left <= r.left && p.rect.right >= r.right && p.rect.top <= r.top && p.rect.bottom >= r.bottom)
        return true;
    return false;
  }
  WidgetTester tester;
  int taps = 0, longPresses = 0;
};

// The tap lands on the title and the long press on a subtitle line, so both gestures hit the same
// tile, yet each one bumps only its own counter.
TEST_F(ListTileTest, ATapPicksAndALongPressDoesOnlyItsOwnThing) {
  tester.tap(find::text("Alice"));
  tester.pump();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(longPresses, 0);
  tester.longPress(find::text("UID: 7"));  // anywhere on the tile
  tester.pump();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(longPresses, 1);
}

TEST_F(ListTileTest, TheHoveredTileIsFilledWithTheHoverColour) {
  EXPECT_FALSE(greenBehind("Alice"));
  // Hovering the second subtitle line must fill the whole first tile, its title included, and
  // leave the second tile unfilled; moving to Bob then moves the fill.
  tester.hover(find::text("Grp: 1"));
  tester.pump();
  EXPECT_TRUE(greenBehind("Alice"));
  EXPECT_TRUE(greenBehind("Grp: 1"));
  EXPECT_FALSE(greenBehind("Bob"));
  tester.hover(find::text("Bob"));
  tester.pump();
  EXPECT_FALSE(greenBehind("Alice"));
  EXPECT_TRUE(greenBehind("Bob"));
  tester.mouseLeave();
  tester.pump();
  EXPECT_FALSE(greenBehind("Bob"));
}

TEST_F(ListTileTest, TitleAndSubtitleHaveTheirOwnSizes) {
  EXPECT_EQ(tester.paintedText("Alice").fontSize, 16);
  EXPECT_EQ(tester.paintedText("Alice").color, Colors::white);
  EXPECT_EQ(tester.paintedText("UID: 7").fontSize, 14);
  // The subtitle is the dark theme's white text at 60% opacity, while the title keeps full white.
  EXPECT_EQ(tester.paintedText("UID: 7").color, Colors::white.withOpacity(0.60f));
  // Subtitle lines stack below the title, aligned at their start.
  EXPECT_GT(tester.paintedText("UID: 7").rect.top, tester.paintedText("Alice").rect.bottom - 0.01f);
  EXPECT_EQ(tester.paintedText("UID: 7").rect.left, tester.paintedText("Alice").rect.left);
  EXPECT_EQ(tester.paintedText("Grp: 1").rect.left, tester.paintedText("Alice").rect.left);
}

}  // namespace
}  // namespace ui
