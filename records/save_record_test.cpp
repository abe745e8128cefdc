// "Save Record": the four updates of the picked record's rows.

#include "platform/ui/material/buttons.h"
#include "records/screen_test_support.h"

namespace app::testing {
namespace {

// Each test opens a people database through the screen, may pick an entry, types into the Change
// fields and presses Save Record. It then checks the UPDATE statements the gate recorded, the rows
// left in the file, the uidExists flag and what was printed.
class SaveRecordTest : public RecordsScreenTest {
 protected:
  std::string openPeople(const std::string& declaration, const std::vector<std::string>& rows) {
    std::vector<std::string> statements{declaration};
    // The declaration runs first, then one INSERT per row, so each row string is the SQL literal
    // list of one row, NULL and bare integers included.
    for (const auto& row : rows) statements.push_back("INSERT INTO data VALUES (" + row + ")");
    std::string path = makeDatabase("people.db", statements);
    chooseFile(path);
    waitForList();
    return path;
  }
  void pickEntry(const std::string& shownText) {
    tester.tap(find::text(shownText));
    tester.pump();
  }
  void type(ui::TextEditingController& field, const std::string& text) { tester.enterText(fieldOf(field), text); }
  // Presses the panel's button and waits until the save has re-read the list.
  // Returns what it printed.
  std::string save() {
    // The list's data before the press. The wait below ends only once the save's re-read has
    // replaced it, and that re-read runs after the update steps whether they failed or not.
    auto before = state().data;
    // Clears the statements of opening and listing, so updates() and statements() see only this
    // save's SQL.
    gate->forget();
    ::testing::internal::CaptureStdout();
    tester.tap(find::descendant(find::byType<ui::ElevatedButton>(), find::text("Save Record")));
    tester.pump();
    EXPECT_TRUE(tester.runAsync([&] { return !state().data.sameAs(before); })) << "the save never re-read the list";
    std::string printed = ::testing::internal::GetCapturedStdout();
    waitForList();
    return printed;
  }
  // The gate records every statement before it runs, refused ones included, so a failed UPDATE
  // still counts. The prefix check with rfind at 0 keeps only statements starting with UPDATE.
  std::vector<std::string> updates() {
    std::vector<std::string> out;
    for (const auto& sql : gate->statements())
      if (sql.rfind("UPDATE", 0) == 0) out.push_back(sql);
    return out;
  }
};

const char* kPlainTable = "CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)";
const char* kUniqueTable = "CREATE TABLE data (UID TEXT UNIQUE, Name TEXT, Grp TEXT, AccTime TEXT)";

// With dbPath empty the coroutine returns at its first line: no statement runs, the list is not
// re-read, and a flag set beforehand stays set.
TEST_F(SaveRecordTest, WithNoDatabaseChosenNothingRuns) {
  state().setState([&] { state().uidExists = true; });
  gate->forget();
  tester.tap(find::descendant(find::byType<ui::ElevatedButton>(), find::text("Save Record")));
  tester.pump();
  tester.loop().runReadyTasks();
  EXPECT_TRUE(gate->statements().empty());
  EXPECT_FALSE(state().data.valid()) << "no re-read";
  EXPECT_TRUE(state().uidExists);
  EXPECT_TRUE(findsOneWidget(tester, find::text("No Db selected")));
}

// The steps stop at the first one that throws. One UPDATE with the flag still false means the stop
// was not a database error, since any DatabaseException sets uidExists. The rows, the empty-UID
// one included, stay as written.
TEST_F(SaveRecordTest, BeforeAnyPickOnlyTheUidStepRunsAndTheListIsReadAgain) {
  std::string path = openPeople(kPlainTable, {"'1', 'Alice', 'staff', '08-17'", "'', 'Nobody', '', ''"});
  EXPECT_EQ(save(), "");
  EXPECT_EQ(updates(), std::vector<std::string>{"UPDATE data SET UID = ? WHERE UID = ?"});
  EXPECT_EQ(gate->statements().back(), "SELECT * FROM data");
  EXPECT_FALSE(state().uidExists);
  EXPECT_EQ(query(path, "SELECT * FROM data"), (std::vector<std::string>{"1|Alice|staff|08-17", "|Nobody||"}));
  EXPECT_TRUE(unhandled.empty());
}

// Both rows share Name, Grp and AccTime. After the UID step the rows are selected by the new UID
// "11", so the Name and Grp steps reach only the first row. AccTime, left as picked, is written
// over itself.
TEST_F(SaveRecordTest, TheNewUidAndNameReachThePickedRowsOnly) {
  std::string path = openPeople(kPlainTable, {"'1', 'Alice', 'staff', '08-17'", "'2', 'Alice', 'staff', '08-17'"});
  tester.tap(find::text("UID: 1"));
  tester.pump();
  MyAppState& s = state();
  type(s.changeUidController, "11");
  type(s.changeNameController, "Alicia");
  type(s.changeGrpController, "night");
  EXPECT_EQ(save(), "");
  EXPECT_EQ(updates(), (std::vector<std::string>{"UPDATE data SET UID = ? WHERE UID = ?",
                                                 "UPDATE data SET Name = ? WHERE Name = ? AND UID = ?",
                                                 "UPDATE data SET Grp = ? WHERE Grp = ? AND UID = ?",
                                                 "UPDATE data SET AccTime = ? WHERE AccTime = ? AND UID = ?"}));
  EXPECT_EQ(query(path, "SELECT * FROM data ORDER BY UID"),
            (std::vector<std::string>{"11|Alicia|night|08-17", "2|Alice|staff|08-17"}))
      << "a group or name shared with another person stays his";
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Alicia", "Alice"}));
  EXPECT_FALSE(s.uidExists);
}

// The unique constraint refuses the UID step, which prints the flag's new value. The refused
// statement is the one UPDATE recorded, and the Name step never runs, so Robert appears nowhere.
TEST_F(SaveRecordTest, ADuplicateUidInAUniqueTableTurnsTheFieldRedPrintsTrueAndChangesNothing) {
  std::string path = openPeople(kUniqueTable, {"'1', 'Alice', 'staff', '08-17'", "'2', 'Bob', 'guest', '10-12'"});
  pickEntry("Bob");
  MyAppState& s = state();
  type(s.changeUidController, "1");
  type(s.changeNameController, "Robert");
  EXPECT_EQ(save(), "true\n");
  EXPECT_TRUE(s.uidExists);
  EXPECT_TRUE(paints("UID already existing"));
  EXPECT_EQ(tester.paintedText("UID already existing").color, ui::Color(0xFFFF4D40));
  EXPECT_EQ(updates().size(), 1u) << "the later steps do not run";
  EXPECT_EQ(query(path, "SELECT * FROM data ORDER BY UID"),
            (std::vector<std::string>{"1|Alice|staff|08-17", "2|Bob|guest|10-12"}));
  EXPECT_TRUE(unhandled.empty());
}

// columnText gives "null" for the missing Grp column, so that becomes the picked Grp. UID and Name
// are written, then the Grp step fails in the database and sets the flag without printing. AccTime
// is never written and keeps 08-17.
TEST_F(SaveRecordTest, ATableWithoutGrpTakesUidAndNameThenTheLabelTurnsRedAndAccTimeStays) {
  std::string path = openPeople("CREATE TABLE data (UID TEXT, Name TEXT, AccTime TEXT)", {"'1', 'Alice', '08-17'"});
  pickEntry("Alice");
  MyAppState& s = state();
  EXPECT_EQ(s.changeGrpController.text(), "null");
  type(s.changeUidController, "5");
  type(s.changeNameController, "Zed");
  type(s.changeAccTimeController, "00-24");
  EXPECT_EQ(save(), "") << "only a unique refusal prints";
  EXPECT_TRUE(s.uidExists);
  EXPECT_TRUE(paints("UID already existing"));
  EXPECT_EQ(query(path, "SELECT * FROM data"), std::vector<std::string>{"5|Zed|08-17"});
}

// previousValues is taken only at a pick, so the second save still looks for Name "Alice". The row
// now reads Alicia, so the Name step matches nothing, while the Grp step, selecting staff with UID
// 1, still matches.
TEST_F(SaveRecordTest, ASecondSaveWithoutANewPickSelectsByTheOldValuesAgain) {
  std::string path = openPeople(kPlainTable, {"'1', 'Alice', 'staff', '08-17'"});
  pickEntry("Alice");
  MyAppState& s = state();
  type(s.changeNameController, "Alicia");
  save();
  type(s.changeNameController, "Ally");
  type(s.changeGrpController, "night");
  save();
  EXPECT_EQ(s.previousValues, (std::vector<std::string>{"1", "Alice", "staff", "08-17"}));
  EXPECT_EQ(query(path, "SELECT * FROM data"), std::vector<std::string>{"1|Alicia|night|08-17"})
      << "the Name step looked for Alice and missed";
}

// The picked row's NULL Name reaches previousValues as the text "null". The Name step therefore
// selects the other row, whose Name is that text, and leaves the NULL one as it was.
TEST_F(SaveRecordTest, APickedNullIsTheTextNullAndSelectsThatTextNotNull) {
  std::string path =
      openPeople(kPlainTable, {"'1', NULL, 'a', 't'", "'1', 'null', 'b', 't'"});
  pickEntry("Grp: a");
  MyAppState& s = state();
  EXPECT_EQ(s.previousValues[1], "null");
  type(s.changeNameController, "Named");
  save();
  EXPECT_EQ(query(path, "SELECT Grp, quote(Name) FROM data ORDER BY Grp"),
            (std::vector<std::string>{"a|NULL", "b|'Named'"}));
}

// The test expects the save's connection to accept this double-quoted string literal and write the
// log row, and the save to finish without setting the flag.
TEST_F(SaveRecordTest, ATriggerThatWritesADoubleQuotedStringRunsAsItDoesInTheSqliteShell) {
  std::string path = openPeople(kPlainTable, {"'1', 'Alice', 'staff', '08-17'"});
  query(path, "CREATE TABLE log (what TEXT)");
  query(path, "CREATE TRIGGER logged AFTER UPDATE OF Name ON data BEGIN INSERT INTO log VALUES (\"changed\"); END");
  pickEntry("Alice");
  type(state().changeNameController, "Alicia");
  EXPECT_EQ(save(), "");
  EXPECT_FALSE(state().uidExists);
  EXPECT_EQ(query(path, "SELECT Name FROM data"), std::vector<std::string>{"Alicia"});
  EXPECT_EQ(query(path, "SELECT what FROM log"), std::vector<std::string>{"changed"});
}

// The save only ever sets uidExists. The second save still selects by Bob's picked UID "2" and
// writes "3" over it, yet the flag stays true; only the pick of Alice clears it.
TEST_F(SaveRecordTest, TheRedLabelStaysThroughLaterSavesUntilAPick) {
  std::string path = openPeople(kUniqueTable, {"'1', 'Alice', 'staff', '08-17'", "'2', 'Bob', 'guest', '10-12'"});
  pickEntry("Bob");
  MyAppState& s = state();
  type(s.changeUidController, "1");
  EXPECT_EQ(save(), "true\n");
  type(s.changeUidController, "3");
  EXPECT_EQ(save(), "");
  EXPECT_EQ(query(path, "SELECT UID FROM data ORDER BY UID"), (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(s.uidExists) << "a successful save does not clear it";
  EXPECT_TRUE(paints("UID already existing"));
  pickEntry("Alice");
  EXPECT_FALSE(s.uidExists);
  EXPECT_TRUE(!paints("UID already existing"));
}

// The picked rows are found by their UID as the table holds it, whatever its
// kind; a text that merely reads the same belongs to somebody else.
struct UidKindCase {
  // Becomes the suffix of the generated test's name.
  const char* name;
  const char* picked;  // the entry's name
  const char* newUid;  // typed into the UID field; null: left as picked
  std::vector<std::string> afterwards;  // quote(UID)|Name|Grp, in row order
};

class SavingByUidKind : public SaveRecordTest, public ::testing::WithParamInterface<UidKindCase> {};

TEST_P(SavingByUidKind, ChangesThePickedRowsAndNoOthers) {
  const UidKindCase& c = GetParam();
  // UID has no declared type, so each row keeps the kind it was inserted with: the text "a", the
  // integer 7, the text "7", NULL and the text "null". In such a column, 7 and '7' compare
  // unequal.
  std::string path = openPeople("CREATE TABLE data (UID, Name TEXT, Grp TEXT, AccTime TEXT)",
                                {"'a', 'Ann', 'staff', '9'", "7, 'Seven', 'staff', '9'", "'7', 'TextSeven', 'staff', '9'",
                                 "NULL, 'Nil', 'staff', '9'", "'null', 'TextNull', 'staff', '9'"});
  pickEntry(c.picked);
  MyAppState& s = state();
  // Left untouched, the UID field keeps its picked text, which the save turns back into the UID
  // value the row holds, integer or NULL.
  if (c.newUid) type(s.changeUidController, c.newUid);
  type(s.changeNameController, std::string(c.picked) + "2");
  type(s.changeGrpController, "night");
  EXPECT_EQ(save(), "");
  EXPECT_FALSE(s.uidExists);
  EXPECT_EQ(query(path, "SELECT quote(UID), Name, Grp FROM data ORDER BY rowid"), c.afterwards);
  // The streamed front() is evaluated only when the check fails, that is, only when unhandled is
  // non-empty.
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
}

// In each case only the picked row changes. A new UID typed into the field is written as text, so
// 7 becomes '70' and NULL becomes 'n1'. In the Null cases the NULL row is found, although the text
// row "null" reads the same.
INSTANTIATE_TEST_SUITE_P(
    SaveRecordTest, SavingByUidKind,
    ::testing::Values(
        UidKindCase{"Text", "Ann", nullptr,
                    {"'a'|Ann2|night", "7|Seven|staff", "'7'|TextSeven|staff", "NULL|Nil|staff", "'null'|TextNull|staff"}},
        UidKindCase{"IntegerInAnUntypedColumn", "Seven", nullptr,
                    {"'a'|Ann|staff", "7|Seven2|night", "'7'|TextSeven|staff", "NULL|Nil|staff", "'null'|TextNull|staff"}},
        UidKindCase{"IntegerGivenANewUid", "Seven", "70",
                    {"'a'|Ann|staff", "'70'|Seven2|night", "'7'|TextSeven|staff", "NULL|Nil|staff",
                     "'null'|TextNull|staff"}},
        UidKindCase{"Null", "Nil", nullptr,
                    {"'a'|Ann|staff", "7|Seven|staff", "'7'|TextSeven|staff", "NULL|Nil2|night", "'null'|TextNull|staff"}},
        UidKindCase{"NullGivenANewUid", "Nil", "n1",
                    {"'a'|Ann|staff", "7|Seven|staff", "'7'|TextSeven|staff", "'n1'|Nil2|night", "'null'|TextNull|staff"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::testing
