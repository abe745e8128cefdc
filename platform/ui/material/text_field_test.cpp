// The text field in the headless engine: what a user does with the mouse
// and the keyboard, and what the field paints. Glyphs advance 0.55 x 16 =
// 8.8 px each in the headless engine; the text starts 12 px into the field.

#include "platform/ui/material/text_field.h"

#include <gtest/gtest.h>

#include "platform/ui/flex.h"
#include "platform/ui/key_event.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/testing/widget_tester.h"

namespace ui {
namespace {

using namespace ui::testing;
using materialtest::centered;

// Glyph advance from the header comment: a code-point boundary i lies 12 + i × 8.8 px right of the
// field's left edge. For example, boundary 2 is 29.6 px in.
constexpr float kAdvance = 8.8f;
// Modifier bits as this test hands them to sendKey and to the binding's key events.
constexpr uint32_t kShift = 1, kCtrl = 2;

class TextFieldTest : public ::testing::Test {
 protected:
  // With blinking off the caret is painted on every frame, so the paint checks below do not depend
  // on how much time has been pumped. TearDown turns blinking back on for the tests that follow.
  void SetUp() override { TextField::setCaretBlinks(false); }
  void TearDown() override { TextField::setCaretBlinks(true); }

  // Each call pumps a fresh tree with the field centred in a 300 x 56 box. The fixture's
  // controller is bound in, so tests read and set the text only through it.
  void show(TextFieldOptions o) {
    o.controller = &controller;
    tester.pumpWidget(centered(TextField(std::move(o)), 300, 56));
  }
  Rect field() { return tester.getRect(find::byType<TextField>()); }
  // The point over code-point boundary i of the text (no scrolling).
  Offset atBoundary(float i) { return {field().left + 12 + i * kAdvance, field().center().dy}; }

  // Declared first, so that it outlives the fields that listen to it.
  TextEditingController controller;
  WidgetTester tester;
};

// "aé😀b" is 1 + 2 + 4 + 1 = 8 bytes but 4 code points. Every caret move and every deletion below
// covers one code point, never part of one.
TEST_F(TextFieldTest, TypedTextGoesInAtTheCaretByWholeCodePoints) {
  show({});
  tester.tap(find::byType<TextField>());
  tester.pump();
  tester.typeText("aé😀b");
  EXPECT_EQ(controller.text(), "aé😀b");
  // From the end, one Left puts the caret between the emoji and b, so Backspace hits the emoji.
  tester.sendKey(keys::left);
  tester.sendKey(keys::backspace);  // removes the 4-byte emoji whole
  EXPECT_EQ(controller.text(), "aéb");
  tester.sendKey(keys::home);
  // Home then Right leaves the caret after "a", so Delete takes the 2-byte é.
  tester.sendKey(keys::right);
  tester.sendKey(keys::del);  // removes é
  EXPECT_EQ(controller.text(), "ab");
  tester.typeText("€");
  EXPECT_EQ(controller.text(), "a€b");
  tester.sendKey(keys::end);
  // Two Shift+Left from the end extend the selection over b and then €. That is 2 code points but
  // 4 bytes.
  tester.sendKey(keys::left, kShift);
  tester.sendKey(keys::left, kShift);
  EXPECT_EQ(controller.value().selectedText(), "€b");
  tester.typeText("x");  // replaces the selection
  EXPECT_EQ(controller.text(), "ax");
  // Ctrl+Backspace deletes back to the start of the word; with "ax" and the caret at the end, that
  // is all of it.
  tester.sendKey(keys::backspace, kCtrl);
  EXPECT_EQ(controller.text(), "");
  tester.pump();
  // With no text and no hint the field paints no text at all.
  EXPECT_EQ(tester.paintedTexts().size(), 0u) << tester.describeScreen();
}

// Ctrl+Z restores the whole deleted word in one step. A second Ctrl+Z takes back all the typing in
// one step.
TEST_F(TextFieldTest, CtrlZUndoesTheLastChange) {
  show({});
  tester.tap(find::byType<TextField>());
  tester.pump();
  tester.typeText("héllo");
  tester.sendKey(keys::backspace, kCtrl);
  EXPECT_EQ(controller.text(), "");
  tester.sendKey('Z', kCtrl);
  EXPECT_EQ(controller.text(), "héllo");
  tester.sendKey('Z', kCtrl);
  EXPECT_EQ(controller.text(), "");
}

TEST_F(TextFieldTest, ClicksPlaceTheCaretAtTheNearestCharacterEdge) {
  controller.setText("héllo wörld");
  show({});
  // 2.4 is nearer boundary 2 than 3, so the caret goes to code point 2, which is byte 3 because é
  // takes two bytes.
  tester.tapAt(atBoundary(2.4f));
  tester.pump();
  EXPECT_EQ(controller.selection(), TextSelection::collapsed(3));  // after "hé" (3 bytes)
  // 8.6 rounds to boundary 9, after r. In bytes that is the 10 of "héllo wö" plus 1 for r.
  tester.tapAt(atBoundary(8.6f));
  tester.pump();
  EXPECT_EQ(controller.value().caret(), std::string("héllo wö").size() + 1);  // after "wör"
  // Shift+click extends from where the caret was.
  tester.tapAt(atBoundary(1));
  tester.pump();
  // The Shift key-down goes straight to the binding, so the modifier is held across the separate
  // press and release. The selection then runs from the earlier caret at code point 1 to boundary
  // 5.
  tester.binding().handleKey({TM_KEY_DOWN, keys::shift, kShift, 0});
  tester.pressAt(atBoundary(5));
  tester.releaseAt(atBoundary(5));
  tester.pump();
  tester.binding().handleKey({TM_KEY_UP, keys::shift, 0, 0});
  EXPECT_EQ(controller.value().selectedText(), "éllo");
}

TEST_F(TextFieldTest, DoubleClickSelectsAWordAndADragSelectsARange) {
  controller.setText("one two three");
  show({});
  // 5.2 lies inside "two", which spans code points 4 to 7, so the double tap selects that word.
  tester.doubleTapAt(atBoundary(5.2f));
  tester.pump();
  EXPECT_EQ(controller.value().selectedText(), "two");

  // The base stays where the press was even though the pointer passes boundary 3. The extent
  // follows the last position, 9.
  tester.pressAt(atBoundary(1));
  tester.moveTo(atBoundary(3));
  tester.moveTo(atBoundary(9));
  tester.releaseAt(atBoundary(9));
  tester.pump();
  EXPECT_EQ(controller.value().selectedText(), "ne two t");
  EXPECT_EQ(controller.selection().base, 1u);
  EXPECT_EQ(controller.selection().extent, 9u);
  // The selection is painted behind the text while the field has focus.
  bool highlight = false;
  // The highlight spans the 8 selected code points: 8 × 8.8 = 70.4 px, allowed ±1 px.
  for (const auto& p : tester.paintedItems())
    if (p.item.op == TM_DRAW_RECT && p.rect.width() > 8 * kAdvance - 1 && p.rect.width() < 8 * kAdvance + 1)
      highlight = true;
  EXPECT_TRUE(highlight);
}

TEST_F(TextFieldTest, CopyCutAndPasteUseTheSystemClipboard) {
  controller.setText("grüße");
  show({});
  tester.tap(find::byType<TextField>());
  tester.pump();
  // Ctrl+A selects everything before Ctrl+C copies, so the clipboard gets the whole UTF-8 text.
  tester.sendKey('A', kCtrl);
  tester.sendKey('C', kCtrl);
  EXPECT_EQ(tester.engine().clipboard, "grüße");
  tester.sendKey(keys::end);
  // Two Shift+Left from the end select "ße", which Ctrl+X then moves to the clipboard.
  tester.sendKey(keys::left, kShift);
  tester.sendKey(keys::left, kShift);
  tester.sendKey('X', kCtrl);
  EXPECT_EQ(tester.engine().clipboard, "ße");
  EXPECT_EQ(controller.text(), "grü");
  // Only the part before the CR LF is inserted, as the expected text shows.
  tester.engine().clipboard = "日本\r\nsecond line";
  tester.sendKey('V', kCtrl);
  EXPECT_EQ(controller.text(), "grü日本");
}

TEST_F(TextFieldTest, ADisabledFieldCanBeNeitherFocusedNorEdited) {
  controller.setText("fixed");
  show({.enabled = false});
  tester.tap(find::byType<TextField>());
  tester.pump();
  tester.typeText("zz");
  tester.sendKey(keys::backspace);
  EXPECT_EQ(controller.text(), "fixed");
  FocusNode* focused = tester.binding().focusManager().primaryFocus();
  // Focus may rest on nothing or on another node; the check only rules out the field's own node.
  EXPECT_TRUE(focused == nullptr || focused->debugLabel() != "TextField");
  // Tab traversal skips it too.
  tester.sendKey(keys::tab);
  focused = tester.binding().focusManager().primaryFocus();
  EXPECT_TRUE(focused == nullptr || focused->debugLabel() != "TextField");
  // Dimmed text, arrow cursor.
  EXPECT_EQ(tester.paintedText("fixed").color, Colors::white.withOpacity(0.38f));
  tester.hover(find::byType<TextField>());
  tester.pump();
  EXPECT_EQ(tester.engine().cursor(), TM_CURSOR_ARROW);
}

TEST_F(TextFieldTest, AnEnabledFieldShowsTheIBeamAndTheCaret) {
  show({});
  tester.hover(find::byType<TextField>());
  tester.pump();
  EXPECT_EQ(tester.engine().cursor(), TM_CURSOR_IBEAM);
  tester.tap(find::byType<TextField>());
  tester.pump();
  tester.typeText("ab");
  tester.pump();
  // The caret: a 2 px bar after the second glyph.
  const float caretX = field().left + 12 + 2 * kAdvance;
  bool caret = false;
  for (const auto& p : tester.paintedItems())
    if (p.item.op == TM_DRAW_RECT && p.rect.width() == 2 && std::abs(p.rect.left - caretX) < 0.01f) caret = true;
  EXPECT_TRUE(caret) << tester.describeScreen();
}

TEST_F(TextFieldTest, HintAndLabelShowAsTheDecorationSays) {
  show({.decoration = {.hintText = "UID"}});
  // While the field is empty, the hint shows at 60 % white.
  EXPECT_EQ(tester.paintedText("UID").color, Colors::white.withOpacity(0.60f));
  // Text set from code, not typed, still hides the hint; the value is then the only text painted.
  controller.setText("42");  // replaced from code
  tester.pump();
  EXPECT_TRUE(findsNothing(tester, find::text("UID")));
  EXPECT_EQ(tester.paintedText("42").color, Colors::white);
  EXPECT_EQ(tester.paintedTexts().size(), 1u);

  // A label in its own colour, floated onto the border once there is text.
  show({.decoration = {.hintText = "UID", .labelText = "UID already existing",
                       .labelStyle = {.color = Color(0xFFFF4D40)}}});
  const PaintedText label = tester.paintedText("UID already existing");
  EXPECT_EQ(label.color, Color(0xFFFF4D40));
  EXPECT_EQ(label.fontSize, 12);
  // Once there is text, the 12 px label sits above the field's top edge, on the border.
  EXPECT_LT(label.rect.top, field().top);
}

TEST_F(TextFieldTest, TheFillColourShowsOnlyWhenFilled) {
  const Color tint{0xFFED7D75};
  auto filledWith = [&]() {
    for (const auto& p : tester.paintedItems())
      if (p.item.op == TM_DRAW_RRECT && p.item.color == tint.value && p.rect == field()) return true;
    return false;
  };
  show({.decoration = {.fillColor = tint}});
  // A fillColor without filled = true paints no fill.
  EXPECT_FALSE(filledWith());
  show({.decoration = {.fillColor = tint, .filled = true}});
  EXPECT_TRUE(filledWith());
}

TEST_F(TextFieldTest, TheCaretBlinksWhileFocusedAndShowsAgainOnEveryEdit) {
  // This test needs real blinking. TearDown switches it back on afterwards either way.
  TextField::setCaretBlinks(true);
  show({});
  tester.tap(find::byType<TextField>());
  tester.pump();
  auto caretShown = [&] {
    for (const auto& p : tester.paintedItems())
      if (p.item.op == TM_DRAW_RECT && p.rect.width() == 2) return true;
    return false;
  };
  EXPECT_TRUE(caretShown());
  // Each kBlinkPeriod flips the caret's visibility: shown, hidden, shown, hidden.
  tester.pump(TextField::kBlinkPeriod);
  EXPECT_FALSE(caretShown());
  tester.pump(TextField::kBlinkPeriod);
  EXPECT_TRUE(caretShown());
  tester.pump(TextField::kBlinkPeriod);
  EXPECT_FALSE(caretShown());
  // An edit makes the caret visible again at once, even in the hidden half of the blink.
  tester.typeText("a");
  tester.pump();
  EXPECT_TRUE(caretShown());
}

TEST_F(TextFieldTest, ALongTextScrollsToKeepTheCaretInView) {
  show({});
  tester.tap(find::byType<TextField>());
  tester.pump();
  // 60 × 8.8 = 528 px, wider than the 300 px field, so the text must scroll to keep the caret at
  // its end in view.
  tester.typeText(std::string(60, 'w'));
  tester.pump();
  const PaintedText t = tester.paintedText(std::string(60, 'w'));
  // The end of the text (and the caret) is inside the field, its start is not.
  EXPECT_LE(t.rect.right, field().right - 12 + 0.01f);
  EXPECT_LT(t.rect.left, field().left);
  tester.sendKey(keys::home);
  tester.pump();
  // Home scrolls back so the text starts at the 12 px padding again.
  EXPECT_NEAR(tester.paintedText(std::string(60, 'w')).rect.left, field().left + 12, 0.01f);
}

TEST_F(TextFieldTest, TabMovesTheFocusBetweenFieldsInOrder) {
  // Static so it outlives the fixture's tester and the field listening to it, as the fixture's own
  // controller does by being declared first.
  static TextEditingController second;
  tester.pumpWidget(materialtest::darkApp(Column({.children = {
      SizedBox(300, 56, TextField({.key = Key("first"), .controller = &controller})),
      SizedBox(300, 56, TextField({.key = Key("second"), .controller = &second})),
  }})));
  tester.tap(find::byKey(Key("first")));
  tester.pump();
  tester.typeText("1");
  tester.sendKey(keys::tab);
  tester.pump();
  tester.typeText("2");
  EXPECT_EQ(controller.text(), "1");
  EXPECT_EQ(second.text(), "2");
  // Shift+Tab returns focus to the first field with its caret after "1", so "3" is appended.
  tester.sendKey(keys::tab, kShift);
  tester.typeText("3");
  EXPECT_EQ(controller.text(), "13");
}

}  // namespace
}  // namespace ui
