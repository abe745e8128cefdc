// The record list: its states, its entries, the pick and the long press.

#include "records/record_list_panel.h"

#include <cmath>

#include "platform/ui/material/list_tile.h"
#include "platform/ui/text.h"
#include "records/screen_test_support.h"

namespace app::testing {
namespace {

using RecordListTest = RecordsScreenTest;

// Bob's Grp is the empty string, which gives a blank "Grp: " line and, after a pick, a Grp change
// field that stays disabled.
const std::vector<std::string> kPeople = {
    "CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)",
    "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')",
    "INSERT INTO data VALUES ('2', 'Bob', '', '10-12')",
};

TEST_F(RecordListTest, TheListGoesFromProgressToRowsAndShowsEachRecordsFourTexts) {
  std::string path = makeDatabase("people.db", kPeople);
  // With the gate held, the read stays inside its statement, so the panel is seen in its waiting
  // state before any rows exist.
  gate->hold();
  chooseFile(path);
  EXPECT_TRUE(showsProgress());
  EXPECT_TRUE(entryTitles().empty());
  gate->release();
  waitForList();

  // The entries follow the read's order: Alice before Bob.
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alice", "Bob"}));
  for (const char* line : {"UID: 1", "Grp: staff", "AccTime: 08-17", "UID: 2", "Grp: ", "AccTime: 10-12"})
    EXPECT_TRUE(findsOneWidget(tester, find::text(line))) << line;
  // The three lines stand under each other, aligned at their start.
  auto uid = tester.paintedText("UID: 1").rect, grp = tester.paintedText("Grp: staff").rect,
       acc = tester.paintedText("AccTime: 08-17").rect;
  // Equal left edges and rising tops show that the Column stacks its three texts under the title,
  // aligned at their start.
  EXPECT_FLOAT_EQ(uid.left, grp.left);
  EXPECT_FLOAT_EQ(uid.left, acc.left);
  EXPECT_LT(uid.top, grp.top);
  EXPECT_LT(grp.top, acc.top);
  EXPECT_LT(tester.paintedText("Alice").rect.top, uid.top);
}

TEST_F(RecordListTest, AnEmptyTableSaysNoDataAndAMissingTableTheError) {
  // The table exists but has no rows, so the read completes with an empty list instead of failing.
  std::string empty = makeDatabase("empty.db", {"CREATE TABLE data (UID, Name, Grp, AccTime)"});
  chooseFile(empty);
  waitForList();
  EXPECT_TRUE(findsOneWidget(tester, find::text("No data available.")));
  EXPECT_TRUE(findsNothing(tester, find::byType<ui::ListTile>()));

  // This file has no table named data, so the read fails; the shown description must start with
  // SQLite's message and include the path.
  std::string other = makeDatabase("other.db", {"CREATE TABLE people (UID)"});
  chooseFile(other);
  waitForList();
  auto& error = tester.widget<ui::Text>(find::textContaining("Error: "));
  EXPECT_EQ(error.data().rfind("Error: no such table: data", 0), 0u) << error.data();
  EXPECT_NE(error.data().find(other), std::string::npos) << "the description names the file: " << error.data();
  EXPECT_TRUE(findsNothing(tester, find::text("No data available.")));
}

TEST_F(RecordListTest, AnErrorTooLongForThePanelWrapsIntoLinesThatAreEachCentred) {
  // The description includes the path, so a 60-character file name makes it long enough to wrap.
  std::string other = makeDatabase(std::string(60, 'n') + ".db", {"CREATE TABLE people (UID)"});
  chooseFile(other);
  waitForList();
  const ui::Rect paragraph = tester.getRect(find::textContaining("Error: "));
  std::vector<ui::testing::PaintedText> lines;
  // Painted texts whose centre lies inside the error paragraph are taken as its lines.
  for (auto& t : tester.paintedTexts())
    if (paragraph.contains(t.rect.center())) lines.push_back(t);
  ASSERT_GE(lines.size(), 2u) << tester.describeScreen();
  EXPECT_EQ(lines.front().text.rfind("Error: ", 0), 0u);
  bool widthsDiffer = false;
  for (auto& line : lines) {
    // Each line centred on the paragraph's centre shows per-line centring; lines of different
    // widths would be shifted if they were aligned at their start.
    EXPECT_NEAR(line.rect.center().dx, paragraph.center().dx, 0.01f) << line.text;
    widthsDiffer |= std::fabs(line.rect.width() - lines.front().rect.width()) > 1;
  }
  EXPECT_TRUE(widthsDiffer) << "lines of one width would not show the alignment";
}

TEST_F(RecordListTest, ANullNameAndAnIntegerUidReadAsTextsAndAMissingColumnAsNull) {
  // UID is INTEGER and Grp is not declared at all: the checks show that a NULL value and an absent
  // column both read as "null", and the integer as its digits.
  std::string path = makeDatabase("odd.db", {"CREATE TABLE data (UID INTEGER, Name TEXT, AccTime TEXT)",
                                             "INSERT INTO data VALUES (42, NULL, '')"});
  chooseFile(path);
  waitForList();
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"null"});
  EXPECT_TRUE(findsOneWidget(tester, find::text("UID: 42")));
  EXPECT_TRUE(findsOneWidget(tester, find::text("Grp: null")));
  EXPECT_TRUE(findsOneWidget(tester, find::text("AccTime: ")));

  tester.tap(find::text("null"));
  tester.pump();
  MyAppState& s = state();
  // The pick copies the entry's kept texts into the change fields and into previousValues, in the
  // order UID, Name, Grp, AccTime.
  EXPECT_EQ(s.changeUidController.text(), "42");
  EXPECT_EQ(s.changeNameController.text(), "null");
  EXPECT_EQ(s.changeGrpController.text(), "null");
  EXPECT_EQ(s.changeAccTimeController.text(), "");
  EXPECT_EQ(s.previousValues, (std::vector<std::string>{"42", "null", "null", ""}));
  // Fields that got text are editable from this rebuild on; the empty one is not.
  EXPECT_TRUE(enabled(s.changeUidController));
  EXPECT_TRUE(enabled(s.changeNameController));
  EXPECT_TRUE(enabled(s.changeGrpController));
  EXPECT_FALSE(enabled(s.changeAccTimeController));
  EXPECT_FALSE(showsProgress()) << "a pick reads nothing again";
}

TEST_F(RecordListTest, APickReplacesEditedFieldsAndEndsUidAlreadyExisting) {
  std::string path = makeDatabase("people.db", kPeople);
  chooseFile(path);
  waitForList();
  tester.tap(find::text("Alice"));
  tester.pump();
  MyAppState& s = state();
  tester.enterText(fieldOf(s.changeNameController), "Alicia");
  // uidExists is set directly to bring up the warning, so the test can check that a later pick
  // clears it.
  s.setState([&] { s.uidExists = true; });
  tester.pump();
  ASSERT_TRUE(paints("UID already existing"));

  // Picking another entry replaces the edited "Alicia" as well, not only the fields left
  // untouched.
  tester.tap(find::text("Bob"));
  tester.pump();
  EXPECT_FALSE(s.uidExists);
  EXPECT_FALSE(paints("UID already existing"));
  EXPECT_EQ(s.changeUidController.text(), "2");
  EXPECT_EQ(s.changeNameController.text(), "Bob");
  EXPECT_EQ(s.changeGrpController.text(), "");
  EXPECT_EQ(s.changeAccTimeController.text(), "10-12");
  EXPECT_EQ(s.previousValues, (std::vector<std::string>{"2", "Bob", "", "10-12"}));
  EXPECT_FALSE(enabled(s.changeGrpController)) << "the picked Grp is empty";
}

TEST_F(RecordListTest, AnEmptiedChangeFieldStaysEditableUntilTheNextRebuild) {
  std::string path = makeDatabase("people.db", kPeople);
  chooseFile(path);
  waitForList();
  tester.tap(find::text("Alice"));
  tester.pump();
  MyAppState& s = state();
  tester.enterText(fieldOf(s.changeNameController), "");
  tester.pump();
  EXPECT_EQ(s.changeNameController.text(), "");
  EXPECT_TRUE(enabled(s.changeNameController)) << "typing does not rebuild the screen";
  tester.typeText("A");
  EXPECT_EQ(s.changeNameController.text(), "A");
  tester.sendKey(0x08);  // Backspace
  EXPECT_EQ(s.changeNameController.text(), "");

  chooseFile(path);  // choosing the file again rebuilds the screen
  // After the rebuild, the emptied Name field is disabled, while UID, which kept its text, stays
  // enabled.
  EXPECT_FALSE(enabled(s.changeNameController));
  EXPECT_TRUE(enabled(s.changeUidController));
  waitForList();
}

TEST_F(RecordListTest, AnEntryTurnsGreenUnderTheMouse) {
  std::string path = makeDatabase("people.db", kPeople);
  chooseFile(path);
  waitForList();
  // Looks for a visible rectangle painted in the hover green, ignoring the alpha byte, that covers
  // the point.
  auto greenUnder = [&](ui::Offset point) {
    for (auto& item : tester.paintedItems())
      if ((item.item.op == TM_DRAW_RECT || item.item.op == TM_DRAW_RRECT) && (item.item.color & 0xFFFFFF) == 0x4CAF50 &&
          item.visible() && item.rect.contains(point))
        return true;
    return false;
  };
  ui::Offset alice = tester.paintedText("Alice").rect.center();
  ui::Offset bob = tester.paintedText("Bob").rect.center();
  // There is no green before hovering, and hovering Alice colours only her tile, not Bob's.
  EXPECT_FALSE(greenUnder(alice));
  tester.hover(find::text("Alice"));
  tester.pump();
  EXPECT_TRUE(greenUnder(alice));
  EXPECT_FALSE(greenUnder(bob));
}

TEST_F(RecordListTest, ALongPressNeitherPicksNorDeletes) {
  std::string path = makeDatabase("people.db", kPeople);
  chooseFile(path);
  waitForList();
  tester.tap(find::text("Alice"));
  tester.pump();
  // The long press on Bob must change neither the picked fields, which stay Alice's, nor the
  // table, which keeps both UIDs.
  tester.longPress(find::text("Bob"));
  tester.pump();
  EXPECT_EQ(state().changeNameController.text(), "Alice");
  EXPECT_EQ(state().previousValues, (std::vector<std::string>{"1", "Alice", "staff", "08-17"}));
  EXPECT_EQ(query(path, "SELECT UID FROM data"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(RecordListTest, EntriesAreMadeOnlyAsTheyComeIntoView) {
  // The recursive query inserts 500 rows, i from 0 to 499, so the list is far longer than the
  // screen.
  std::vector<std::string> statements = {"CREATE TABLE data (UID, Name, Grp, AccTime)",
                                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
                                         "INSERT INTO data SELECT i, 'person ' || i, 'g', 't' FROM n"};
  std::string path = makeDatabase("many.db", statements);
  chooseFile(path);
  waitForList();
  // includingOffstage also counts tiles that were built but are not shown; fewer than 50 of 500
  // means only entries near the view were built.
  size_t built = tester.findAll(find::byType<ui::ListTile>().includingOffstage()).size();
  EXPECT_GT(built, 0u);
  EXPECT_LT(built, 50u);
  EXPECT_TRUE(findsOneWidget(tester, find::text("person 0")));
  // The last row's title was never built, not even offstage.
  EXPECT_EQ(tester.count(find::text("person 499").includingOffstage()), 0u);
}

}  // namespace
}  // namespace app::testing
