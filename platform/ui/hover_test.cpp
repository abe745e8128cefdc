/*
 * Tests hover tracking through MouseRegion and wheel routing through Listener. HoverEntry is a
 * stateful row whose state logs enter and exit and rebuilds with a green background while hovered.
 * The fixture stacks two such rows in a stretched Column, and greenBehind looks in the painted
 * items for a green rectangle under a row's text. A separate wheel test checks that a signal
 * passes outward from a Listener that declines it to the next one that takes it.
 */
#include <gtest/gtest.h>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;

namespace {

// A list entry that turns green while the mouse is over it.
class HoverEntry : public StatefulWidget {
 public:
  explicit HoverEntry(std::string label) : label(std::move(label)) {}
  std::string label;
  std::unique_ptr<StateBase> createState() const override;
};
class HoverEntryState : public State<HoverEntry> {
 public:
  bool hovered = false;
  std::vector<std::string> events;
  // hovered changes only through setState, so the green colour appears on the next pump, not
  // inside the callback.
  WidgetRef build(BuildContext&) override {
    // The comma operator first logs the event and then schedules the rebuild.
    return MouseRegion({.onEnter = [this](const PointerEvent&) { events.push_back("enter"), setState([this] { hovered = true; }); },
                        .onExit = [this](const PointerEvent&) { events.push_back("exit"), setState([this] { hovered = false; }); },
                        .cursor = TM_CURSOR_HAND,
                        .child = SizedBox({.height = 40,
                                           .child = ColoredBox(hovered ? Colors::green : Colors::transparent,
                                                               Text(widget().label))})});
  }
};
std::unique_ptr<StateBase> HoverEntry::createState() const { return std::make_unique<HoverEntryState>(); }

class HoverTest : public ::testing::Test {
 protected:
  WidgetTester tester{{.windowSize = {300, 200}}};
  void SetUp() override {
    tester.pumpWidget(Column({.crossAxisAlignment = CrossAxisAlignment::stretch,
                              .children = {HoverEntry("first"), HoverEntry("second")}}));
  }
  // Finds the row's state through its label text; the label must be unique on screen.
  HoverEntryState& entry(const char* t) { return tester.state<HoverEntryState>(find::text(t)); }
  // Looks for a rectangle painted in exactly the green colour that covers the centre of the row's
  // text. An unhovered row paints transparent, which never matches.
  bool greenBehind(const char* t) {
    Rect r = tester.paintedText(t).rect;
    for (auto& p : tester.paintedItems())
      if (p.item.op == TM_DRAW_RECT && p.item.color == Colors::green.value && p.rect.contains(r.center())) return true;
    return false;
  }
};

// Each hover is followed by a pump so that the setState rebuild is painted before the colours are
// checked. The cursor follows the innermost region: the hand while over a row, back to the arrow
// once the mouse has left.
TEST_F(HoverTest, EnterAndExitFollowTheMouseAndTheHighlightFollowsThem) {
  tester.hover(find::text("first"));
  tester.pump();
  EXPECT_EQ(entry("first").events, std::vector<std::string>{"enter"});
  EXPECT_TRUE(greenBehind("first"));
  EXPECT_FALSE(greenBehind("second"));
  EXPECT_EQ(tester.engine().cursor(), TM_CURSOR_HAND);

  tester.hover(find::text("second"));
  tester.pump();
  EXPECT_EQ(entry("first").events, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_EQ(entry("second").events, std::vector<std::string>{"enter"});
  EXPECT_FALSE(greenBehind("first"));
  EXPECT_TRUE(greenBehind("second"));

  tester.mouseLeave();
  tester.pump();
  EXPECT_EQ(entry("second").events, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_FALSE(greenBehind("second"));
  EXPECT_EQ(tester.engine().cursor(), TM_CURSOR_ARROW);
}

// Each row is 40 px high, so they span y 0..40 and 40..80; (150, 150) lies below both. The move
// jumps there directly, so the second row is never entered and logs nothing.
TEST_F(HoverTest, MovingOutsideEveryRegionExitsTheLastOne) {
  tester.hover(find::text("first"));
  tester.moveTo({150, 150});  // below both entries
  tester.pump();
  EXPECT_EQ(entry("first").events, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_TRUE(entry("second").events.empty());
}

// The three Listeners are nested and all cover the full 300x200 area. The innermost one returns
// false, so the event goes outward to "inner", which takes it; "outer" therefore never sees it.
// The logged number is the wheel delta dy of 120.
TEST(WheelTest, TheWheelGoesToTheInnermostTargetThatTakesIt) {
  WidgetTester tester({.windowSize = {300, 200}});
  std::vector<std::string> got;
  auto taker = [&](const char* name, bool takes, WidgetRef child) {
    return Listener({.behavior = HitTestBehavior::opaque,
                     .onPointerSignal =
                         [&got, name, takes](const PointerEvent& e) {
                           got.push_back(std::string(name) + " " + std::to_string(static_cast<int>(e.scrollDelta.dy)));
                           return takes;
                         },
                     .child = child});
  };
  tester.pumpWidget(taker("outer", true, taker("inner", true, taker("declines", false, SizedBox(300, 200)))));
  tester.scrollAt({10, 10}, {0, 120});
  EXPECT_EQ(got, (std::vector<std::string>{"declines 120", "inner 120"}));
}

}  // namespace
