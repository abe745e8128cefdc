// "Add Record": the insertion and the re-read started in one step.

#include "platform/ui/material/buttons.h"
#include "records/screen_test_support.h"

namespace app::testing {
namespace {

class AddRecordTest : public RecordsScreenTest {
 protected:
  // Texts go in the order UID, Name, Grp, AccTime, and at least four are needed.
  void fillAddFields(const std::vector<std::string>& texts) {
    MyAppState& s = state();
    ui::TextEditingController* fields[] = {&s.addUidController, &s.addNameController, &s.addGrpController,
                                           &s.addAccTimeController};
    for (size_t i = 0; i < 4; ++i) tester.enterText(fieldOf(*fields[i]), texts[i]);
  }
  // The panel's button, not its heading of the same text.
  void pressAddRecord() {
    tester.tap(find::descendant(find::byType<ui::ElevatedButton>(), find::text("Add Record")));
    // One frame after the tap, so the state set by the press is built before the test looks at it.
    tester.pump();
  }
};

TEST_F(AddRecordTest, TheNewRowShowsBecauseTheReReadRunsAfterTheInsert) {
  std::string path = makeDatabase("people.db", {"CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)",
                                                "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')"});
  chooseFile(path);
  waitForList();
  MyAppState& s = state();
  fillAddFields({" 7", "Dana ", "night", "22-06"});
  // From here only the press's statements are counted, and the read it starts is held until
  // release, so the pending state can be seen.
  gate->forget();
  gate->hold();
  pressAddRecord();
  // reReadList replaces data with a new pending read, so the old rows give way to progress.
  EXPECT_TRUE(showsProgress()) << "the earlier rows are not shown while the new read runs";
  gate->release();
  waitForList();

  // Spaces typed into the fields are stored and shown unchanged, and the new row follows the
  // existing one.
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alice", "Dana "}));
  EXPECT_TRUE(findsOneWidget(tester, find::text("UID:  7")));
  auto statements = gate->statements();
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0], "INSERT INTO data (UID, Name, Grp, AccTime) VALUES (?, ?, ?, ?)");
  // The insert comes before the select, which is why the re-read sees the new row.
  EXPECT_EQ(statements[1], "SELECT * FROM data");
  EXPECT_EQ(query(path, "SELECT * FROM data WHERE UID = ' 7'"), std::vector<std::string>{" 7|Dana |night|22-06"});
  EXPECT_EQ(s.addNameController.text(), "Dana ") << "the Add fields are not cleared";
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(AddRecordTest, ARefusedInsertShowsNowhereAndTheListStaysAsTheTableIs) {
  // UID is UNIQUE and '1' already exists, so the insert fails while the re-read still succeeds.
  std::string path = makeDatabase("unique.db", {"CREATE TABLE data (UID TEXT UNIQUE, Name, Grp, AccTime)",
                                                "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')"});
  chooseFile(path);
  waitForList();
  fillAddFields({"1", "Twin", "", ""});
  pressAddRecord();
  waitForList();
  // The failure arrives only as an unhandled error, never on screen.
  ASSERT_TRUE(tester.runAsync([&] { return !unhandled.empty(); }));
  EXPECT_NE(unhandled[0].find("UNIQUE constraint failed: data.UID"), std::string::npos) << unhandled[0];
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"Alice"});
  EXPECT_TRUE(findsNothing(tester, find::textContaining("Error")));
}

TEST_F(AddRecordTest, ATriggerThatWritesADoubleQuotedStringRunsAsItDoesInTheSqliteShell) {
  // Files made by other tools may write strings in double quotes in their
  // own schema; the trigger's body is compiled inside the app's insert.
  std::string path = makeDatabase("logged.db", {"CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)",
                                                "CREATE TABLE log (what TEXT)",
                                                "CREATE TRIGGER logged AFTER INSERT ON data "
                                                "BEGIN INSERT INTO log VALUES (\"added\"); END"});
  chooseFile(path);
  waitForList();
  fillAddFields({"7", "Dana", "night", "22-06"});
  pressAddRecord();
  waitForList();
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"Dana"});
  // The trigger's double-quoted "added" was stored as a string, not refused as an unknown column.
  EXPECT_EQ(query(path, "SELECT what FROM log"), std::vector<std::string>{"added"});
}

TEST_F(AddRecordTest, AddBeforeAnyFileIsChosenFailsSilentlyAndCreatesNothing) {
  // No file is chosen yet, so both the insert and the re-read fail on the missing data table.
  fillAddFields({"1", "Alice", "staff", "08-17"});
  pressAddRecord();
  ASSERT_TRUE(tester.runAsync([&] { return !unhandled.empty(); })) << "the insertion's failure is reported";
  EXPECT_NE(unhandled[0].find("no such table: data"), std::string::npos) << unhandled[0];
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("No Db selected")));
  EXPECT_TRUE(findsOneWidget(tester, find::text("Select file")));
  EXPECT_FALSE(showsProgress());
  // The failed insert left no database file behind in the folder.
  EXPECT_TRUE(folder.files().empty());
  // The re-read ran too and failed the same way; nothing shows it.
  ASSERT_TRUE(tester.runAsync([&] { return state().data.isDone(); }));
  // The re-read's error stays in data while the screen still shows No Db selected.
  EXPECT_TRUE(state().data.hasError());
  state().data.ignore();
}

}  // namespace
}  // namespace app::testing
