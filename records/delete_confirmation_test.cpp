// A long press on an entry: the confirmation dialog and the deletion.

#include "platform/ui/key_event.h"
#include "records/screen_test_support.h"

namespace app::testing {
namespace {

// Three rows where Alice and Alice twin share UID '1', so a deletion by UID removes both of them.
class DeleteConfirmationTest : public RecordsScreenTest {
 protected:
  std::string path;
  void SetUp() override {
    RecordsScreenTest::SetUp();
    path = makeDatabase("people.db", {"CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)",
                                      "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')",
                                      "INSERT INTO data VALUES ('2', 'Bob', 'guest', '10-12')",
                                      "INSERT INTO data VALUES ('1', 'Alice twin', 'staff', '08-17')"});
    chooseFile(path);
    waitForList();
  }
  void askToDelete(const std::string& entry) {
    tester.longPress(find::text(entry));
    tester.pump();
  }
  // The dialog counts as shown while its title is painted.
  bool dialogShown() { return paints("Confirm Deletion"); }
};

TEST_F(DeleteConfirmationTest, TheDialogAsksInTheDarkThemeAndYesDeletesEveryRowOfThatUid) {
  askToDelete("Alice twin");
  ASSERT_TRUE(dialogShown());
  EXPECT_TRUE(paints("Are you sure you want to delete this record?"));
  const auto no = tester.paintedText("No"), yes = tester.paintedText("Yes");
  EXPECT_LT(no.rect.right, yes.rect.left) << "No comes before Yes";
  EXPECT_EQ(yes.color, ui::Colors::white) << "the screen's dark theme: white primary";

  // Forgetting the statements recorded so far leaves only those that Yes starts, and holding keeps
  // them pending so the closed dialog and the spinner are seen first.
  gate->forget();
  gate->hold();
  tester.tap(find::text("Yes"));
  tester.pump();
  EXPECT_FALSE(dialogShown()) << "closed at once, before the deletion has run";
  EXPECT_TRUE(showsProgress());
  gate->release();
  waitForList();
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"Bob"});
  // The delete is issued before the re-read, so the list read back no longer holds either UID '1'
  // row.
  EXPECT_EQ(gate->statements(), (std::vector<std::string>{"DELETE FROM data WHERE UID = ?", "SELECT * FROM data"}));
  EXPECT_EQ(query(path, "SELECT Name FROM data"), std::vector<std::string>{"Bob"});
  // A failed deletion would show up in unhandled, since the dialog does not wait for it.
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(DeleteConfirmationTest, NoATapOutsideAndEscapeChangeNothingAndReadNothing) {
  // Each of the three closes a fresh dialog in turn, and each must end as No does.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"No", [&] { tester.tap(find::text("No")); }},
      {"a tap outside", [&] { tester.tapAt({12, 700}); }},
      {"Escape", [&] { tester.sendKey(ui::keys::escape); }},
  };
  for (const auto& [way, close] : ways) {
    askToDelete("Bob");
    ASSERT_TRUE(dialogShown()) << way;
    auto before = state().data;
    gate->forget();
    close();
    tester.pump();
    // Running the ready tasks gives any read or delete started by the close the chance to reach
    // the gate before the checks.
    tester.loop().runReadyTasks();
    EXPECT_FALSE(dialogShown()) << way;
    EXPECT_TRUE(state().data.sameAs(before)) << way << ": no re-read";
    EXPECT_FALSE(showsProgress()) << way;
    EXPECT_TRUE(gate->statements().empty()) << way;
    EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alice", "Bob", "Alice twin"})) << way;
  }
  // After all three closes the file still holds every row.
  EXPECT_EQ(query(path, "SELECT COUNT(*) FROM data"), std::vector<std::string>{"3"});
}

// Deleting the picked record clears none of what the pick filled in: the Change fields,
// previousValues and uidExists keep Bob's values.
TEST_F(DeleteConfirmationTest, TheDeletedPickedRecordLeavesTheChangeFieldsAsTheyWere) {
  tester.tap(find::text("Bob"));
  tester.pump();
  state().setState([&] { state().uidExists = true; });
  askToDelete("Bob");
  tester.tap(find::text("Yes"));
  tester.pump();
  waitForList();
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alice", "Alice twin"}));
  MyAppState& s = state();
  EXPECT_EQ(s.changeNameController.text(), "Bob");
  EXPECT_EQ(s.previousValues, (std::vector<std::string>{"2", "Bob", "guest", "10-12"}));
  EXPECT_TRUE(s.uidExists);
}

}  // namespace
}  // namespace app::testing
