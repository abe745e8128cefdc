// Operations on one database file that overlap in time: each holds the
// path's shared connection for itself, so the end of one never cuts off
// another. The worker is held inside a statement to make them overlap.

#include "platform/ui/material/buttons.h"
#include "records/screen_test_support.h"

namespace app::testing {
namespace {

class OverlappingOperationsTest : public RecordsScreenTest {
 protected:
  std::string openPeople() {
    std::string path = makeDatabase("people.db", {"CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)",
                                                  "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')"});
    chooseFile(path);
    waitForList();
    return path;
  }
  void press(const std::string& button) {
    tester.tap(find::descendant(find::byType<ui::ElevatedButton>(), find::text(button)));
    tester.pump();
  }
  size_t seen(const std::string& prefix) {
    size_t n = 0;
    for (const auto& sql : gate->statements()) n += sql.rfind(prefix, 0) == 0;
    return n;
  }
  // Holds the worker and presses `button`; returns once its first statement
  // waits at the gate.
  void pressAndHoldInItsFirstStatement(const std::string& button) {
    gate->forget();
    gate->hold();
    press(button);
    ASSERT_TRUE(tester.runAsync([&] { return !gate->statements().empty(); })) << button << " ran no statement";
  }
  // Waits until `updates` UPDATEs and `reads` list reads have run (or
  // something failed unhandled), and then for the list.
  void waitForStatements(size_t updates, size_t reads) {
    EXPECT_TRUE(tester.runAsync(
        [&] { return (seen("UPDATE") == updates && seen("SELECT") == reads && !showsProgress()) || !unhandled.empty(); }))
        << ::testing::PrintToString(gate->statements());
    tester.loop().runReadyTasks();
  }
};

TEST_F(OverlappingOperationsTest, AnAddPressedWhileASaveUpdatesKeepsItsNewRow) {
  std::string path = openPeople();
  tester.tap(find::text("Alice"));
  tester.pump();
  MyAppState& s = state();
  tester.enterText(fieldOf(s.changeNameController), "Alicia");
  tester.enterText(fieldOf(s.addUidController), "2");
  tester.enterText(fieldOf(s.addNameController), "Bob");
  pressAndHoldInItsFirstStatement("Save Record");
  press("Add Record");  // its open waits behind the save's update
  gate->release();
  waitForStatements(4, 2);

  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  EXPECT_EQ(query(path, "SELECT UID, Name FROM data ORDER BY UID"), (std::vector<std::string>{"1|Alicia", "2|Bob"}));
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alicia", "Bob"}));
  EXPECT_FALSE(s.uidExists);
}

TEST_F(OverlappingOperationsTest, ASecondSaveDuringTheFirstLeavesTheUidFieldAsItWas) {
  std::string path = openPeople();
  tester.tap(find::text("Alice"));
  tester.pump();
  MyAppState& s = state();
  tester.enterText(fieldOf(s.changeNameController), "Alicia");
  pressAndHoldInItsFirstStatement("Save Record");
  press("Save Record");
  gate->release();
  waitForStatements(8, 2);

  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  EXPECT_FALSE(s.uidExists) << "both saves were written";
  EXPECT_FALSE(paints("UID already existing"));
  EXPECT_EQ(query(path, "SELECT * FROM data"), std::vector<std::string>{"1|Alicia|staff|08-17"});
}

TEST_F(OverlappingOperationsTest, ListReadsDuringAnImportLeaveTheImportWhole) {
  std::string path = openPeople();
  std::string file = "UID,Name,Grp,AccTime\r\n";
  for (int i = 0; i < 50; ++i) file += std::to_string(100 + i) + ",P" + std::to_string(i) + ",g,t\r\n";
  std::string csvPath = makeFile("fifty.csv", file);

  auto dialog = fileDialogs->holdOpenFile();
  tester.tap(find::text("Import CSV"));
  tester.pump();
  ASSERT_TRUE(tester.runAsync([&] { return fileDialogs->openFileCalls().size() == 2; })) << "no import dialog";

  // While the import's dialog is open: the file is chosen again, which reads
  // the list on the import's connection and lets go of it.
  chooseFile(path);
  waitForList();

  // And while the import's first statement runs: another read waits behind it.
  gate->forget();
  gate->hold();
  dialog.complete(dialogs::PathAnswer(csvPath));
  ASSERT_TRUE(tester.runAsync([&] { return !gate->statements().empty(); })) << "the import ran no statement";
  auto before = state().data;
  chooseFile(path);
  ASSERT_TRUE(tester.runAsync([&] { return !state().data.sameAs(before); }));
  auto secondRead = state().data;
  gate->release();
  // The import re-reads the list when it has ended without failure.
  EXPECT_TRUE(tester.runAsync([&] { return !state().data.sameAs(secondRead) || !unhandled.empty(); }));
  waitForList();

  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  EXPECT_EQ(query(path, "SELECT COUNT(*), MIN(UID), MAX(UID) FROM data"), std::vector<std::string>{"50|100|149"});
  EXPECT_EQ(entryTitles().front(), "P0");
}

}  // namespace
}  // namespace app::testing
