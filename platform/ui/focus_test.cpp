/*
 * Tests keyboard focus end to end through a WidgetTester: four focusable fields sit in a column,
 * the third disabled, under an outer Focus that records the keys that bubble up to it. Each test
 * drives taps, Tab, keys or typed text, then checks which node holds the primary focus and what
 * each field's handlers recorded.
 */
#include <gtest/gtest.h>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/focus_widgets.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;

namespace {

// A focusable box that records what reaches it.
struct Field {
  FocusNode node;
  // Key codes of down events only, as decimal strings, recorded before the field decides whether
  // it handles the key.
  std::vector<std::string> keys;
  std::u32string typed;
  explicit Field(const char* name) : node(name) {}
};

// handleEnter lets the field stop Enter from reaching the outer Focus; every other key is ignored
// and bubbles on, while the character handler accepts everything it receives.
WidgetRef field(Field& f, const char* label, bool enabled = true, bool handleEnter = false) {
  return Focus({.focusNode = &f.node,
                .canRequestFocus = enabled,
                .focusOnTap = true,
                .onKeyEvent =
                    [&f, handleEnter](FocusNode&, const KeyEvent& e) {
                      if (!e.isDown()) return KeyEventResult::ignored;
                      f.keys.push_back(std::to_string(e.keyCode));
                      return handleEnter && e.keyCode == keys::enter ? KeyEventResult::handled : KeyEventResult::ignored;
                    },
                .onCharEvent =
                    [&f](FocusNode&, uint32_t cp) {
                      f.typed.push_back(static_cast<char32_t>(cp));
                      return KeyEventResult::handled;
                    },
                .child = SizedBox({.height = 30, .child = ColoredBox(Colors::white, Text(label))})});
}

class FocusTest : public ::testing::Test {
 protected:
  // The nodes outlive the widgets that use them: declared before the tester.
  Field a{"a"}, b{"b"}, disabled{"disabled"}, c{"c"};
  // Down keys that reached the outer Focus, that is, keys no field handled.
  std::vector<std::string> parentKeys;
  WidgetTester tester{{.windowSize = {300, 200}}};
  void SetUp() override {
    // skipTraversal keeps the outer node out of the Tab order, so only the fields are visited.
    tester.pumpWidget(Focus({.skipTraversal = true,
                             .onKeyEvent =
                                 [this](FocusNode&, const KeyEvent& e) {
                                   if (e.isDown()) parentKeys.push_back(std::to_string(e.keyCode));
                                   return KeyEventResult::ignored;
                                 },
                             .child = Column({.children = {field(a, "A"), field(b, "B"), field(disabled, "D", false),
                                                           field(c, "C", true, true)}})}));
  }
  FocusNode* focused() { return tester.binding().focusManager().primaryFocus(); }
};

TEST_F(FocusTest, TabAndShiftTabWalkTheFocusableNodesInOrderAndWrap) {
  std::vector<FocusNode*> seen;
  // Four Tabs over three traversable fields: the fourth wraps back to the first.
  for (int i = 0; i < 4; ++i) {
    tester.sendKey(keys::tab);
    seen.push_back(focused());
  }
  EXPECT_EQ(seen, (std::vector<FocusNode*>{&a.node, &b.node, &c.node, &a.node}));  // the disabled one is skipped
  // Shift+Tab from a wraps backwards to the last traversable field.
  tester.sendKey(keys::tab, TM_MOD_SHIFT);
  EXPECT_EQ(focused(), &c.node);
  tester.sendKey(keys::tab, TM_MOD_SHIFT);
  EXPECT_EQ(focused(), &b.node);
  EXPECT_TRUE(b.node.hasPrimaryFocus());
  EXPECT_FALSE(a.node.hasFocus());
}

TEST_F(FocusTest, AClickFocusesTheFieldUnderTheMouse) {
  tester.tap(find::text("B"));
  EXPECT_EQ(focused(), &b.node);
  // The disabled field's press still calls requestFocus, but a node that cannot request focus is
  // never focused, so b keeps it.
  tester.tap(find::text("D"));  // cannot take focus
  EXPECT_EQ(focused(), &b.node);
}

TEST_F(FocusTest, KeysGoToTheFocusedNodeThenToItsAncestorsUntilHandled) {
  tester.tap(find::text("C"));
  tester.sendKey(keys::enter);     // C handles Enter
  tester.sendKey(keys::letter('x'));  // C ignores it: the parent sees it
  // Both keys reach C first; only the one C leaves unhandled reaches the parent.
  EXPECT_EQ(c.keys, (std::vector<std::string>{"13", "88"}));
  EXPECT_EQ(parentKeys, std::vector<std::string>{"88"});
  EXPECT_TRUE(a.keys.empty());
}

TEST_F(FocusTest, CharactersGoToTheFocusedNodeAndControlCharactersDoNot) {
  tester.tap(find::text("A"));
  tester.typeText("h\xC3\xA9\xF0\x9F\x98\x80");  // h, é, an emoji: whole code points
  // The expectation below shows that neither 8 nor 0x7F reaches onCharEvent.
  tester.sendChar(8);     // backspace arrives as a key, not a character
  tester.sendChar(0x7F);
  EXPECT_EQ(a.typed, std::u32string(U"h\u00E9\U0001F600"));
  EXPECT_TRUE(b.typed.empty());
}

TEST_F(FocusTest, DisablingTheFocusedNodeGivesTheFocusUp) {
  tester.tap(find::text("A"));
  // After the focus is given up, the next Tab lands on b.
  a.node.setCanRequestFocus(false);
  EXPECT_FALSE(a.node.hasFocus());
  tester.sendKey(keys::tab);
  EXPECT_EQ(focused(), &b.node);
}

}  // namespace
