// The records screen as built from its state: bar, panels, fields.

#include "records/my_app.h"

#include "platform/ui/icon.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/text.h"
#include "records/screen_test_support.h"

namespace app::testing {
namespace {

// The painted weight of text styled with FontWeight::bold.
constexpr uint32_t kBold = 700;

using MyAppTest = RecordsScreenTest;

// The painted runs of exactly this text, visible ones only.
std::vector<ui::testing::PaintedText> painted(ui::testing::WidgetTester& tester, const std::string& text) {
  std::vector<ui::testing::PaintedText> out;
  // Every matching run is kept, so Add Record yields both the heading and the button label,
  // heading first.
  for (auto& t : tester.paintedTexts())
    if (t.text == text) out.push_back(t);
  return out;
}

bool buttonEnabled(ui::testing::WidgetTester& tester, const std::string& text) {
  // Only a run with a button above it matches, so the Add Record heading is passed over in favour
  // of the button.
  auto& button = tester.element(find::ancestor(find::text(text), find::byWidgetPredicate(
                                                                      [](const ui::Widget& w) {
                                                                        return dynamic_cast<const ui::ButtonBase*>(&w);
                                                                      },
                                                                      "a button")));
  return static_cast<const ui::ButtonBase&>(button.widget()).enabled();
}

TEST_F(MyAppTest, StartsWithSelectFileInRedNoDbSelectedAndOnlyTheAddFieldsEditable) {
  auto title = tester.paintedText("Qemvaro");
  EXPECT_EQ(title.fontWeight, kBold);

  auto selectFile = tester.paintedText("Select file");
  EXPECT_EQ(selectFile.color, ui::Color(0xFFF44336));
  EXPECT_EQ(selectFile.fontWeight, kBold);
  EXPECT_TRUE(findsNothing(tester, find::text("DB selected")));

  auto noDb = tester.paintedText("No Db selected");
  EXPECT_EQ(noDb.color, ui::Color(0xFFFF5D65));
  EXPECT_EQ(noDb.fontWeight, kBold);
  EXPECT_FLOAT_EQ(noDb.effectiveFontSize(), 30);
  // No progress indicator: without a file no read has started.
  EXPECT_TRUE(findsNothing(tester, find::byType<ui::CircularProgressIndicator>()));

  for (const char* heading : {"Readed Data", "Change Record", "Add Record"}) {
    auto runs = painted(tester, heading);
    ASSERT_FALSE(runs.empty()) << heading;
    EXPECT_EQ(runs.front().fontWeight, kBold) << heading;  // the heading is the first, above the button
    EXPECT_FLOAT_EQ(runs.front().effectiveFontSize(), 30) << heading;
  }
  EXPECT_TRUE(findsOneWidget(tester, find::byWidgetPredicate(
                                         [](const ui::Widget& w) {
                                           auto* icon = dynamic_cast<const ui::Icon*>(&w);
                                           return icon && icon->icon().name == "download";
                                         },
                                         "the download icon")));

  // Every bar and panel button is enabled before a file is chosen.
  for (const char* button : {"Select file", "Export CSV", "Import CSV", "Panel Finder", "Save Record", "Add Record"})
    EXPECT_TRUE(buttonEnabled(tester, button)) << button;

  MyAppState& s = state();
  EXPECT_EQ(s.dbPath, "");
  EXPECT_FALSE(s.dbSelected);
  EXPECT_FALSE(s.data.valid());
  // One empty text before any pick, not an empty vector.
  EXPECT_EQ(s.previousValues, std::vector<std::string>{""});
  EXPECT_FALSE(s.uidExists);
  // The Change controllers are empty before a pick, so all four fields are disabled, while the Add
  // fields are enabled.
  for (auto* c : {&s.changeUidController, &s.changeNameController, &s.changeGrpController, &s.changeAccTimeController})
    EXPECT_FALSE(enabled(*c));
  for (auto* c : {&s.addUidController, &s.addNameController, &s.addGrpController, &s.addAccTimeController})
    EXPECT_TRUE(enabled(*c));

  // A disabled field takes no typing; an Add field does.
  tester.tap(fieldOf(s.changeUidController));
  tester.typeText("7");
  tester.tap(fieldOf(s.addUidController));
  tester.typeText("8");
  tester.pump();
  EXPECT_EQ(s.changeUidController.text(), "");
  EXPECT_EQ(s.addUidController.text(), "8");
}

TEST_F(MyAppTest, TheFieldsCarryTheirHints) {
  MyAppState& s = state();
  const std::pair<ui::TextEditingController*, const char*> hints[] = {
      {&s.changeUidController, "UID"}, {&s.changeNameController, "Name"},  {&s.changeGrpController, "Grp"},
      {&s.changeAccTimeController, "AccTime"}, {&s.addUidController, "UID"}, {&s.addNameController, "Name"},
      {&s.addGrpController, "Group"},  {&s.addAccTimeController, "AccTime"},
  };
  // The Add panel's hint is Group, while the Change panel's is Grp.
  for (auto& [controller, hint] : hints)
    EXPECT_EQ(tester.widget<ui::TextField>(fieldOf(*controller)).options().decoration.hintText, hint) << hint;
}

TEST_F(MyAppTest, ThePanelsShareTheWidthAndHeadingsShrinkToFitANarrowWindow) {
  // In the 1280-wide window each Expanded panel is 1280 / 3 ≈ 426.7 wide, so the middle heading,
  // centred in its panel, sits at about 640.
  float third = 1280.f / 3;
  EXPECT_LT(tester.paintedText("Readed Data").rect.center().dx, third);
  float change = tester.paintedText("Change Record").rect.center().dx;
  EXPECT_NEAR(change, 640, 1);
  // Add Record is painted twice; the first run is the heading.
  EXPECT_GT(painted(tester, "Add Record").front().rect.left, 2 * third);
  // The headings stand on one line, and so do the panels' first fields.
  EXPECT_FLOAT_EQ(tester.paintedText("Readed Data").rect.top, tester.paintedText("Change Record").rect.top);
  EXPECT_FLOAT_EQ(painted(tester, "Add Record").front().rect.top, tester.paintedText("Change Record").rect.top);
  EXPECT_FLOAT_EQ(tester.getRect(fieldOf(state().changeUidController)).top,
                  tester.getRect(fieldOf(state().addUidController)).top);

  // At 450 wide each panel is about 150, so FittedBox must shrink each 30-point heading below its
  // set size to fit.
  tester.setWindowSize({450, 720});
  for (const char* heading : {"Readed Data", "Change Record", "Add Record"}) {
    auto run = painted(tester, heading).front();
    EXPECT_LT(run.effectiveFontSize(), 30) << heading;
    EXPECT_LE(run.rect.width(), 150) << heading;
  }
}

TEST_F(MyAppTest, UidAlreadyExistingLabelsTheUidFieldWhileTheFlagHolds) {
  EXPECT_FALSE(paints("UID already existing"));
  // Set directly, as a failed save of a changed record would.
  state().setState([&] { state().uidExists = true; });
  tester.pump();
  // The decoration is read from the rebuilt widget, so it reflects the flag after the pump.
  auto& uidField = tester.widget<ui::TextField>(fieldOf(state().changeUidController));
  ASSERT_TRUE(uidField.options().decoration.labelText.has_value());
  EXPECT_EQ(*uidField.options().decoration.labelText, "UID already existing");
  EXPECT_EQ(tester.paintedText("UID already existing").color, ui::Color(0xFFFF4D40));
  // The label belongs to the UID field alone.
  EXPECT_FALSE(tester.widget<ui::TextField>(fieldOf(state().changeNameController)).options().decoration.labelText);
}

// Panel Finder pushes a page over the whole screen, and leaving it must find the state untouched:
// the typed name, the flag and the very same read.
TEST_F(MyAppTest, PanelFinderCoversTheWholeScreenAndExitShowsItAsItWas) {
  std::string path = makeDatabase("people.db", {"CREATE TABLE data (UID, Name, Grp, AccTime)",
                                                "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')"});
  chooseFile(path);
  waitForList();
  tester.tap(find::text("Alice"));
  tester.pump();
  MyAppState& s = state();
  // The Name field is editable because the pick just filled it.
  tester.enterText(fieldOf(s.changeNameController), "Alicia");
  s.setState([&] { s.uidExists = true; });
  tester.pump();
  auto read = s.data;
  // From here any statement would mean a new read.
  gate->forget();

  tester.tap(find::text("Panel Finder"));
  tester.pump();
  EXPECT_TRUE(paints("UdpPanel"));
  for (const char* covered : {"Qemvaro", "Select file", "DB selected", "Alice", "Change Record"})
    EXPECT_FALSE(paints(covered)) << covered;

  // Exit pops the page, and the screen underneath shows again as it was.
  tester.tap(find::text("Exit"));
  tester.pump();
  EXPECT_FALSE(paints("UdpPanel"));
  EXPECT_TRUE(paints("Qemvaro"));
  EXPECT_TRUE(paints("Alice"));
  EXPECT_TRUE(paints("UID already existing"));
  EXPECT_EQ(s.changeNameController.text(), "Alicia");
  // Identity, not equality: the list shown is still the read from before Panel Finder.
  EXPECT_TRUE(s.data.sameAs(read));
  EXPECT_TRUE(gate->statements().empty()) << "nothing was read again";
}

}  // namespace
}  // namespace app::testing
