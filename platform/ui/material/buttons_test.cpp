/*
 * Exercises the material buttons at two levels: the style helpers are checked on their own
 * (overlay opacity per interaction, resolved colours), and the widgets are checked end to end
 * through a WidgetTester inside a dark test app. The widget tests drive taps, drags, hover and the
 * keyboard, then read the result back from the handler counters, from the painted text and rounded
 * rectangles, and from the engine's cursor. faceUnder turns the paint list into the colour a user
 * would see behind a label.
 */
#include "platform/ui/material/buttons.h"

#include <gtest/gtest.h>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/key_event.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;

// The fill painted under a text (the button's face), if any.
std::optional<Color> faceUnder(WidgetTester& t, const std::string& text) {
  // The painted label's box is the reference: any rounded rectangle that encloses it counts as
  // part of that button's face.
  const Rect r = t.paintedText(text).rect;
  std::optional<Color> face;
  // Items come in paint order, so the last enclosing rectangle overwrites earlier ones; that is
  // the topmost layer, such as a state layer drawn over a lifted face.
  for (const auto& p : t.paintedItems())
    if (p.item.op == TM_DRAW_RRECT && p.rect.left <= r.left && p.rect.right >= r.right && p.rect.top <= r.top &&
        p.rect.bottom >= r.bottom)
      face = Color(p.item.color);
  return face;
}

// Fields are enabled, hovered, focused, pressed. Press and focus both give 0.12 and outrank
// hover's 0.08; for example hovered and focused together give 0.12. Disabled gives 0 whatever else
// is set.
TEST(ButtonStyle, StateLayersFollowPressFocusAndHover) {
  struct Case {
    ButtonInteraction s;
    float opacity;
  } cases[] = {
      {{true, false, false, false}, 0},     {{true, true, false, false}, 0.08f}, {{true, true, true, false}, 0.12f},
      {{true, true, true, true}, 0.12f},    {{true, false, false, true}, 0.12f}, {{false, true, true, true}, 0},
  };
  // The streamed flags identify the failing case.
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(buttonOverlayOpacity(c.s), c.opacity)
        << c.s.enabled << c.s.hovered << c.s.focused << c.s.pressed;
}

// The theme's primary and onSurface are both white, so the dimmed colours can be checked as white
// at a given opacity.
TEST(ButtonStyle, DisabledButtonsAreDimmedAndExplicitColoursWin) {
  MaterialColors c{};
  c.primary = Colors::white;
  c.onSurface = Colors::white;
  c.surface = Color(0xFF282B40);
  // Disabled: the red passed last is ignored; the foreground becomes onSurface at 0.38 and the
  // background onSurface at 0.12.
  const ButtonColors off = resolveButtonColors(ButtonKind::elevated, c, {.enabled = false}, Colors::red);
  EXPECT_EQ(off.foreground, Colors::white.withOpacity(0.38f));
  EXPECT_EQ(off.background, Colors::white.withOpacity(0.12f));
  // Enabled: the explicit red wins as the foreground, and a text button's background stays
  // transparent.
  const ButtonColors on = resolveButtonColors(ButtonKind::text, c, {}, Colors::red);
  EXPECT_EQ(on.foreground, Colors::red);
  EXPECT_EQ(on.background, Colors::transparent);
}

// Each button bumps its own counter, so a test can tell which one fired.
class ButtonsTest : public ::testing::Test {
 protected:
  // With enabled false both onPressed handlers are empty, which disables the buttons.
  void show(bool enabled) {
    tester.pumpWidget(materialtest::darkApp(Center(Row({
        .mainAxisSize = MainAxisSize::min,
        .children = {
            TextButton({.onPressed = enabled ? std::function<void()>([this] { ++texts; }) : nullptr,
                        .child = Text("Export CSV")}),
            ElevatedButton({.onPressed = enabled ? std::function<void()>([this] { ++elevated; }) : nullptr,
                            .child = Text("Add Record")}),
        },
    }))));
  }
  WidgetTester tester;
  int texts = 0, elevated = 0;
};

TEST_F(ButtonsTest, ATapRunsTheHandlerOnce) {
  show(true);
  // A pump after each tap lets the tap finish before the next gesture starts.
  tester.tap(find::text("Export CSV"));
  tester.pump();
  tester.tap(find::text("Add Record"));
  tester.pump();
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(elevated, 1);
  // A press that slides off the button does not count.
  const Offset at = tester.getCenter(find::text("Export CSV"));
  // The release lands 200 px below the label, off the button, so the press is cancelled and the
  // handler does not run.
  tester.pressAt(at);
  tester.moveTo(at + Offset(0, 200));
  tester.releaseAt(at + Offset(0, 200));
  tester.pump();
  EXPECT_EQ(texts, 1);
}

TEST_F(ButtonsTest, HoverAndPressShowTheStateLayer) {
  show(true);
  // At rest a text button paints no rectangle behind its label, so faceUnder finds none.
  EXPECT_FALSE(faceUnder(tester, "Export CSV").has_value());  // a text button has no face at rest
  tester.hover(find::text("Export CSV"));
  tester.pump();
  // Hover adds the 0.08 state layer; press below raises it to 0.12.
  EXPECT_EQ(faceUnder(tester, "Export CSV"), Colors::white.withOpacity(0.08f));
  EXPECT_EQ(tester.engine().cursor(), TM_CURSOR_HAND);
  tester.pressAt(tester.getCenter(find::text("Export CSV")));
  tester.pump();
  EXPECT_EQ(faceUnder(tester, "Export CSV"), Colors::white.withOpacity(0.12f));
  tester.releaseAt(tester.getCenter(find::text("Export CSV")));
  // mouseLeave clears the hover so the elevated button is measured at rest.
  tester.mouseLeave();
  tester.pump();
  // The elevated button has a lifted face of its own; hover lightens it.
  const Color rest = *faceUnder(tester, "Add Record");
  // The resting elevated face is the surface colour lifted by 5% white.
  EXPECT_EQ(rest, blend(Color(0xFF282B40), Colors::white, 0.05f));
  tester.hover(find::text("Add Record"));
  tester.pump();
  // Hover blends 8% white over the resting face rather than replacing it.
  EXPECT_EQ(faceUnder(tester, "Add Record"), blend(rest, Colors::white, 0.08f));
  EXPECT_EQ(tester.paintedText("Add Record").color, Colors::white);
  EXPECT_EQ(tester.paintedText("Add Record").fontSize, 14);
}

TEST_F(ButtonsTest, EnterAndSpaceActivateTheFocusedButton) {
  show(true);
  // With nothing focused, Enter reaches no button.
  tester.sendKey(keys::enter);  // nothing focused yet
  EXPECT_EQ(texts + elevated, 0);
  // The first Tab focuses the first button in the row, the text button.
  tester.sendKey(keys::tab);
  tester.pump();
  // Activation is counted without a pump, so Enter and Space run the handler during key dispatch.
  tester.sendKey(keys::enter);
  EXPECT_EQ(texts, 1);
  tester.sendKey(keys::space);
  EXPECT_EQ(texts, 2);
  tester.sendKey(keys::tab);
  tester.pump();
  // The second Tab moves focus to the elevated button; its face is the rested lift with a 12%
  // focus layer on top.
  EXPECT_EQ(faceUnder(tester, "Add Record"), blend(blend(Color(0xFF282B40), Colors::white, 0.05f), Colors::white, 0.12f));
  tester.sendKey(keys::space);
  EXPECT_EQ(elevated, 1);
}

TEST_F(ButtonsTest, ADisabledButtonIsDimmedAndDeaf) {
  show(false);
  tester.tap(find::text("Export CSV"));
  tester.tap(find::text("Add Record"));
  // Tab cannot focus a disabled button, so the Enter that follows finds no target.
  tester.sendKey(keys::tab);
  tester.sendKey(keys::enter);
  tester.pump();
  EXPECT_EQ(texts + elevated, 0);
  EXPECT_EQ(tester.paintedText("Export CSV").color, Colors::white.withOpacity(0.38f));
  EXPECT_EQ(faceUnder(tester, "Add Record"), Colors::white.withOpacity(0.12f));
  tester.hover(find::text("Export CSV"));
  tester.pump();
  // The cursor stays an arrow over a disabled button.
  EXPECT_EQ(tester.engine().cursor(), TM_CURSOR_ARROW);
}

TEST(Buttons, AButtonWiderThanItsPlaceScalesDownInAFittedBox) {
  WidgetTester tester;
  tester.pumpWidget(materialtest::darkApp(Center(SizedBox(
      60, 40, FittedBox({.fit = BoxFit::scaleDown,
                         .child = ElevatedButton({.onPressed = [] {}, .child = Text("Save Record")})})))));
  const PaintedText t = tester.paintedText("Save Record");
  EXPECT_LT(t.effectiveFontSize(), 14);
  EXPECT_LE(t.rect.width(), 60);
  // The box is centred at x = 640, so its left edge is at 610; the label cannot start left of it.
  // The 0.01 allows for rounding.
  EXPECT_GE(t.rect.left, 640 - 30 - 0.01f);
}

}  // namespace
}  // namespace ui
