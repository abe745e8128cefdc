/*
 * The fixture pumps a dark app with a Delete button whose press opens an AlertDialog through
 * showDialog. SetUp taps it and pumps, so every test starts with the dialog open. "No" only pops
 * the route; "Yes" also counts into yes. The tests check the dialog's painted layout, that its
 * actions run and close it, and that a tap outside dismisses it.
 */
#include "platform/ui/material/alert_dialog.h"

#include <gtest/gtest.h>

#include "platform/ui/material/buttons.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/navigator.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;

class AlertDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tester.pumpWidget(materialtest::darkApp(Center(Builder([this](BuildContext& context) -> WidgetRef {
      return TextButton({.onPressed = [this, &context] { open(context); }, .child = Text("Delete")});
    }))));
    tester.tap(find::text("Delete"));
    // The pump after the tap builds the dialog's route.
    tester.pump();
  }
  void open(BuildContext& context) {
    showDialog(context, [this](BuildContext& dialogContext) -> WidgetRef {
      return AlertDialog({
          .title = Text("Confirm Deletion"),
          .content = Text("Are you sure you want to delete this record?"),
          .actions = {TextButton({.onPressed = [&dialogContext] { Navigator::pop(dialogContext); },
                                  .child = Text("No")}),
                      TextButton({.onPressed = [this, &dialogContext] {
                                     // yes counts only "Yes" presses, so the tests can tell the
                                     // two actions apart.
                                     ++yes;
                                     Navigator::pop(dialogContext);
                                   },
                                   .child = Text("Yes")})},
      });
    });
  }
  WidgetTester tester;
  int yes = 0;
};

TEST_F(AlertDialogTest, ShowsTitleContentAndActionsInARowAtTheEnd) {
  const PaintedText title = tester.paintedText("Confirm Deletion");
  const PaintedText content = tester.paintedText("Are you sure you want to delete this record?");
  const PaintedText no = tester.paintedText("No"), yesText = tester.paintedText("Yes");
  EXPECT_EQ(title.fontSize, 24);
  EXPECT_EQ(content.fontSize, 14);
  EXPECT_LT(title.rect.bottom, content.rect.top);
  // The actions row sits below the content, and the two buttons share a top edge.
  EXPECT_LT(content.rect.bottom, no.rect.top);
  EXPECT_EQ(no.rect.top, yesText.rect.top);
  EXPECT_LT(no.rect.right, yesText.rect.left);
  // The actions end where the content's column ends; the content starts it.
  EXPECT_GT(yesText.rect.right, content.rect.right - 40);
  // The title starts left of the first action, because the actions row is end-aligned.
  EXPECT_LT(title.rect.left, no.rect.left);
  EXPECT_EQ(title.rect.left, content.rect.left);
  // On the dialog's own rounded surface, in the middle of the window.
  bool surface = false;
  // Looks for a rounded rect with the dialog's radius that contains the title's centre, and
  // requires its centre within half a pixel of (640, 360). If several match, the last one painted
  // decides.
  for (const auto& p : tester.paintedItems())
    if (p.item.op == TM_DRAW_RRECT && p.item.radius == AlertDialog::kRadius && p.rect.contains(title.rect.center()))
      surface = std::abs(p.rect.center().dx - 640) < 0.5f && std::abs(p.rect.center().dy - 360) < 0.5f;
  EXPECT_TRUE(surface);
}

TEST_F(AlertDialogTest, ItsActionsRunAndCloseIt) {
  tester.tap(find::text("Yes"));
  tester.pump();
  EXPECT_EQ(yes, 1);
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
  // The dialog is reopened, and "No" must close it while leaving yes at 1.
  tester.tap(find::text("Delete"));
  tester.pump();
  tester.tap(find::text("No"));
  tester.pump();
  EXPECT_EQ(yes, 1);
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
}

TEST_F(AlertDialogTest, ATapOutsideDismissesIt) {
  // (20, 20) is near the window corner, outside the centred surface.
  tester.tapAt({20, 20});
  tester.pump();
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
  EXPECT_EQ(yes, 0);
}

}  // namespace
}  // namespace ui
