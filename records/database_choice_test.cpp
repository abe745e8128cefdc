// Choosing the database file with the first bar button.

#include "records/screen_test_support.h"

namespace app::testing {
namespace {

using DatabaseChoiceTest = RecordsScreenTest;

// Two rows of six columns with Bob's last two NULL, so the table has columns beyond the four the
// screen edits and the list still shows one entry per row, titled by Name.
const std::vector<std::string> kPeople = {
    "CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT, Notes TEXT, Grp2 TEXT)",
    "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17', 'n', 'g2')",
    "INSERT INTO data VALUES ('2', 'Bob', 'guest', '10-12', NULL, NULL)",
};

TEST_F(DatabaseChoiceTest, AChosenFileTurnsTheButtonGreenAndTheListShowsItsRecords) {
  std::string path = makeDatabase("people.db", kPeople);
  // Holding the gate keeps the read started by the choice from finishing, so the checks up to
  // release see the bar and the state already changed while the list still waits.
  gate->hold();
  chooseFile(path);

  EXPECT_EQ(tester.paintedText("DB selected").color, ui::Color(0xFF4CAF50));
  EXPECT_EQ(tester.paintedText("DB selected").fontWeight, 700);
  EXPECT_TRUE(findsNothing(tester, find::text("No Db selected")));
  EXPECT_TRUE(showsProgress()) << "the list waits for its read";
  EXPECT_EQ(state().dbPath, path);
  EXPECT_TRUE(state().dbSelected);

  gate->release();
  waitForList();
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alice", "Bob"}));
  // One press opens one dialog, and its filter lets any file through.
  ASSERT_EQ(fileDialogs->openFileCalls().size(), 1u);
  auto filter = dialogs::effectiveFilter(fileDialogs->openFileCalls()[0]);
  EXPECT_EQ(filter.label, "All Files (*.*)");
  EXPECT_EQ(filter.pattern, "*.*");
}

TEST_F(DatabaseChoiceTest, CancellingLeavesEverythingAsItWas) {
  // A cancel before any choice changes nothing, so data stays without state and the list panel
  // keeps its placeholder.
  chooseFile(std::nullopt);
  EXPECT_TRUE(findsOneWidget(tester, find::text("Select file")));
  EXPECT_TRUE(findsOneWidget(tester, find::text("No Db selected")));
  EXPECT_FALSE(state().dbSelected);
  EXPECT_FALSE(state().data.valid());

  std::string path = makeDatabase("people.db", kPeople);
  chooseFile(path);
  waitForList();
  // Compared by identity: a second cancel must keep this very future rather than start another
  // read of the same path.
  auto before = state().data;
  chooseFile(std::nullopt);
  EXPECT_EQ(state().dbPath, path);
  EXPECT_TRUE(state().data.sameAs(before)) << "a cancel reads nothing again";
  EXPECT_FALSE(showsProgress());
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alice", "Bob"}));
}

// Choosing a file sets only the path, the flag and the read, so the picked Change fields,
// previousValues and uidExists carry over to the new file.
TEST_F(DatabaseChoiceTest, ASecondFileIsReadWhileThePickedFieldsAndTheFlagStay) {
  std::string first = makeDatabase("first.db", kPeople);
  std::string second = makeDatabase("second.db", {"CREATE TABLE data (UID, Name, Grp, AccTime)",
                                                  "INSERT INTO data VALUES ('9', 'Carol', 'x', 'y')"});
  chooseFile(first);
  waitForList();
  tester.tap(find::text("Alice"));
  tester.pump();
  state().setState([&] { state().uidExists = true; });

  chooseFile(second);
  EXPECT_TRUE(showsProgress());
  waitForList();
  EXPECT_EQ(state().dbPath, second);
  EXPECT_TRUE(findsOneWidget(tester, find::text("DB selected")));
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"Carol"});
  EXPECT_EQ(state().changeNameController.text(), "Alice");
  EXPECT_EQ(state().previousValues, (std::vector<std::string>{"1", "Alice", "staff", "08-17"}));
  EXPECT_TRUE(state().uidExists);
}

// The choice is applied before anything is read, so the button turns green even for files without
// table data, and the error surfaces only as text in the list.
TEST_F(DatabaseChoiceTest, AFileWithoutTableDataIsChosenAllTheSameAndTheListShowsTheError) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty.db", "", "Error: no such table: data"},
      {"notes.txt", std::string("these are notes, not a database\n") + std::string(600, 'x'),
       "Error: file is not a database"},
  };
  for (const Case& c : cases) {
    std::string path = makeFile(c.name, c.bytes);
    chooseFile(path);
    waitForList();
    EXPECT_EQ(state().dbPath, path) << c.name;
    EXPECT_TRUE(findsOneWidget(tester, find::text("DB selected"))) << c.name;
    EXPECT_TRUE(findsOneWidget(tester, find::textContaining(c.error))) << c.name;
    EXPECT_TRUE(entryTitles().empty()) << c.name;
  }
}

// Each press waits on its own dialog and applies its path when that dialog closes, so completing
// the second first and the first last leaves first.db chosen.
TEST_F(DatabaseChoiceTest, TwoOpenDialogsApplyTheirChoicesInTheOrderTheyClose) {
  std::string first = makeDatabase("first.db", kPeople);
  std::string second = makeDatabase("second.db", {"CREATE TABLE data (UID, Name, Grp, AccTime)"});
  auto one = fileDialogs->holdOpenFile();
  auto two = fileDialogs->holdOpenFile();
  tester.tap(find::text("Select file"));
  tester.tap(find::text("Select file"));
  tester.pump();
  EXPECT_EQ(fileDialogs->openFileCalls().size(), 2u);

  two.complete(dialogs::PathAnswer(second));
  tester.pump();
  one.complete(dialogs::PathAnswer(first));
  tester.pump();
  waitForList();
  EXPECT_EQ(state().dbPath, first) << "the dialog closed last decides";
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alice", "Bob"}));
}

}  // namespace
}  // namespace app::testing
