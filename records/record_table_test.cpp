// The four operations on table `data`, on real database files.

#include "records/record_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/sqlite/database_factory.h"
#include "platform/sqlite/layer_test_support.h"
#include "platform/sqlite/utf8_path.h"

namespace fs = std::filesystem;
using namespace sqlite;
using async::Future;

namespace {

// Notes and Grp2 are extra columns that the operations never name; reads still return them, and
// they stay NULL after an add.
const char* kPeopleTable = "CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT, Notes TEXT, Grp2 TEXT)";

class RecordTableTest : public sqlite::testing::LayerTest {
 protected:
  std::string path;

  // Points the default factory at the fixture's own factory through a shared pointer whose deleter
  // does nothing, so the fixture keeps ownership; TearDown resets it to null before the base tears
  // down.
  void SetUp() override {
    LayerTest::SetUp();
    path = utf8FromPath(folder.path / "records.db");
    // The operations use the default factory: make it this test's one.
    setDefaultDatabaseFactory(std::shared_ptr<DatabaseFactory>(factory.get(), [](DatabaseFactory*) {}));
  }
  void TearDown() override {
    setDefaultDatabaseFactory(nullptr);
    LayerTest::TearDown();
  }

  // Runs setup SQL on its own connection and then forgets the recorded statements, so statements()
  // lists only what the operations under test ran.
  void exec(const std::string& sql) {
    Database db = open(path);
    await(db.execute(sql));
    await(db.close());
    forgetStatements();
  }
  // Each person is four strings in UID, Name, Grp, AccTime order, added one by one with each add
  // awaited.
  void addPeople(const std::vector<std::vector<std::string>>& people) {
    for (const auto& p : people) await(app::addNewRow(path, {{"UID", p[0]}, {"Name", p[1]}, {"Grp", p[2]}, {"AccTime", p[3]}}));
    forgetStatements();
  }
  // Each row as "UID Name Grp AccTime", in table order.
  std::vector<std::string> table() {
    std::vector<std::string> out;
    for (const Record& r : await(app::readRecord(path))) {
      std::string line;
      for (const char* c : {"UID", "Name", "Grp", "AccTime"}) {
        // Every column but the first is preceded by a space, so a row whose four values are all
        // empty reads as three spaces.
        if (c[0] != 'U') line += ' ';
        // Non-text values are shown through debugString, so a NULL prints as "NULL" and stays
        // distinct from the text "null".
        line += r.get(c).isText() ? r.get(c).text() : r.get(c).debugString();
      }
      out.push_back(line);
    }
    return out;
  }
};

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(RecordTableTest, AnAddAndARereadStartedInOneStepShowTheNewRow) {
  exec(kPeopleTable);
  Future<void> adding = app::addNewRow(path, {{"UID", "77"}, {"Name", "Ann"}, {"Grp", "staff"}, {"AccTime", "8-17"}});
  Future<std::vector<Record>> reading = app::readRecord(path);  // not awaited before: same step

  // The read is awaited first and still finds the row, because operations started in one step run
  // their statements in the order started.
  std::vector<Record> rows = await(reading);
  await(adding);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].columns(), (std::vector<std::string>{"UID", "Name", "Grp", "AccTime", "Notes", "Grp2"}));
  EXPECT_EQ(rows[0].get("AccTime"), Value("8-17"));
  EXPECT_TRUE(rows[0].get("Notes").isNull());
  EXPECT_EQ(statements(), (std::vector<std::string>{"INSERT INTO data (UID, Name, Grp, AccTime) VALUES (?, ?, ?, ?)",
                                                    "SELECT * FROM data"}));
}

struct TwiceCase {
  const char* name;
  const char* table;
  Rows afterwards;
  // Whether the table's constraint makes the second, identical add fail.
  bool secondIsRefused;
};

class AddingTwice : public RecordTableTest, public ::testing::WithParamInterface<TwiceCase> {};

TEST_P(AddingTwice, GivesTwoEqualRowsUnlessTheTableRefusesTheDuplicate) {
  exec(GetParam().table);
  Record empty = {{"UID", ""}, {"Name", ""}, {"Grp", ""}, {"AccTime", ""}};
  await(app::addNewRow(path, empty));
  // waitFor, not await, because the second add may fail and the test checks that failure itself.
  Future<void> second = app::addNewRow(path, empty);
  waitFor(second);
  EXPECT_EQ(second.hasError(), GetParam().secondIsRefused);
  if (second.hasError()) {
    EXPECT_TRUE(isUniqueConstraintError(second.error()));
  }
  EXPECT_EQ(table(), GetParam().afterwards);
}

// Without a constraint, both all-empty rows stay; with UNIQUE or PRIMARY KEY on UID, the second
// add fails with a unique-constraint error and one row remains.
INSTANTIATE_TEST_SUITE_P(RecordTableTest, AddingTwice,
                         ::testing::Values(TwiceCase{"NoConstraint", kPeopleTable, {"   ", "   "}, false},
                                           TwiceCase{"UniqueUid", "CREATE TABLE data (UID TEXT UNIQUE, Name, Grp, AccTime)", {"   "}, true},
                                           TwiceCase{"UidPrimaryKey", "CREATE TABLE data (UID TEXT PRIMARY KEY, Name, Grp, AccTime)", {"   "}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordTableTest, ReadingGivesEveryRowOrFailsWithoutTheTable) {
  exec("CREATE TABLE other (x)");
  // The table is missing, so the read fails with a no-such-table error; once an empty data table
  // exists, the read succeeds with no rows.
  EXPECT_TRUE(isNoSuchTableError(failureOf(app::readRecord(path))));
  exec(kPeopleTable);
  EXPECT_TRUE(await(app::readRecord(path)).empty());
}

TEST_F(RecordTableTest, BeforeAnyDatabaseIsChosenTheOperationsFailAndCreateNoFile) {
  // With an empty path the operations find no data table and fail, and no file is made in the test
  // folder.
  EXPECT_TRUE(isNoSuchTableError(failureOf(app::addNewRow("", {{"UID", "1"}}))));
  EXPECT_TRUE(isNoSuchTableError(failureOf(app::readRecord(""))));
  EXPECT_TRUE(fs::is_empty(folder.path));
}

struct UpdateCase {
  const char* name;
  const char* column;
  const char* newValue;
  const char* earlierValue;
  const char* uid;
  const char* statement;
  Rows afterwards;
};

class Updating : public RecordTableTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(Updating, ChangesOnlyTheRowsOfThePickedUid) {
  exec(kPeopleTable);
  // u1 has two rows with different groups, and Bob shares staff with Ann; the cases show which of
  // these rows an update may touch.
  addPeople({{"u1", "Ann", "staff", "9"}, {"u2", "Bob", "staff", "9"}, {"u1", "Ann", "night", "9"}});
  const UpdateCase& c = GetParam();
  await(app::updateRecord(path, c.newValue, c.column, c.earlierValue, c.uid));
  EXPECT_EQ(statements(), std::vector<std::string>{c.statement});
  EXPECT_EQ(table(), c.afterwards);
}

INSTANTIATE_TEST_SUITE_P(
    RecordTableTest, Updating,
    ::testing::Values(
        // One person's shared group changed: the others of that group stay.
        UpdateCase{"SharedGroupOfOnePerson", "Grp", "admin", "staff", "u1", "UPDATE data SET Grp = ? WHERE Grp = ? AND UID = ?",
                   {"u1 Ann admin 9", "u2 Bob staff 9", "u1 Ann night 9"}},
        UpdateCase{"AccessTimeOfOnePerson", "AccTime", "0-24", "9", "u2", "UPDATE data SET AccTime = ? WHERE AccTime = ? AND UID = ?",
                   {"u1 Ann staff 9", "u2 Bob staff 0-24", "u1 Ann night 9"}},
        // The UID names the rows: all rows of it move together.
        UpdateCase{"UidOfAllItsRows", "UID", "u7", "u1", "u1", "UPDATE data SET UID = ? WHERE UID = ?",
                   {"u7 Ann staff 9", "u2 Bob staff 9", "u7 Ann night 9"}},
        // An earlier value that no row has changes nothing and still succeeds.
        UpdateCase{"EarlierValueNoRowHas", "Name", "Zed", "Nobody", "u1", "UPDATE data SET Name = ? WHERE Name = ? AND UID = ?",
                   {"u1 Ann staff 9", "u2 Bob staff 9", "u1 Ann night 9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordTableTest, UpdatingAnyOtherColumnIsRefusedBeforeAnySql) {
  exec(kPeopleTable);
  addPeople({{"u1", "Ann", "staff", "9"}});
  // A wrong-case name and two strings that look like SQL fragments are refused just like an
  // unknown column; statements() stays empty, so nothing was sent.
  for (const char* column : {"Notes", "uid", "Grp = 'x', Name", "UID = UID --"}) {
    Future<void> f = app::updateRecord(path, "x", column, "staff", "u1");
    ASSERT_TRUE(f.hasError()) << column;
    // The refusal arrives as the returned future's error rather than as a throw from the call.
    EXPECT_THROW(std::rethrow_exception(f.error()), std::invalid_argument) << column;
  }
  EXPECT_TRUE(statements().empty());
  EXPECT_EQ(table(), Rows{"u1 Ann staff 9"});
}

TEST_F(RecordTableTest, DeletingRemovesEveryRowOfTheUidAndNothingElse) {
  exec(kPeopleTable);
  addPeople({{"u1", "Ann", "staff", "9"}, {"u2", "Bob", "staff", "9"}, {"u1", "Ann", "night", "9"}});
  // A UID that no row has deletes nothing and still succeeds.
  await(app::deleteRecord(path, "nobody"));
  EXPECT_EQ(table().size(), 3u);
  forgetStatements();
  await(app::deleteRecord(path, "u1"));
  EXPECT_EQ(statements(), std::vector<std::string>{"DELETE FROM data WHERE UID = ?"});
  EXPECT_EQ(table(), Rows{"u2 Bob staff 9"});
}

// A column declared without a type keeps what it is given: an integer UID
// (as a CSV import stores it) and its text are different UIDs, and so are
// NULL and the text null.
TEST_F(RecordTableTest, DeletingMatchesTheUidAsStored) {
  exec("CREATE TABLE data (UID, Name TEXT, Grp TEXT, AccTime TEXT)");
  exec("INSERT INTO data VALUES (7, 'Seven', 'g', 't'), ('7', 'Text7', 'g', 't'), "
       "(NULL, 'Nil', 'g', 't'), ('null', 'TextNull', 'g', 't')");
  // Deleting the integer 7 leaves the text '7'; deleting a null Value uses IS and removes only the
  // NULL row, not the text "null".
  await(app::deleteRecord(path, Value(int64_t{7})));
  EXPECT_EQ(table(), (Rows{"7 Text7 g t", "NULL Nil g t", "null TextNull g t"}));
  forgetStatements();
  await(app::deleteRecord(path, Value()));
  EXPECT_EQ(statements(), std::vector<std::string>{"DELETE FROM data WHERE UID IS ?"});
  EXPECT_EQ(table(), (Rows{"7 Text7 g t", "null TextNull g t"}));
  await(app::deleteRecord(path, "7"));
  EXPECT_EQ(table(), Rows{"null TextNull g t"});
}

TEST_F(RecordTableTest, ATableThatDeclaresUidInLowerCaseGivesNoUidValueButStatementsStillReachIt) {
  // The column is declared as lower-case uid: the record exposes it only under that name, yet
  // statements naming UID still match it, since SQLite column names ignore case.
  exec("CREATE TABLE data (uid TEXT, Name TEXT, Grp TEXT, AccTime TEXT)");
  addPeople({{"u1", "Ann", "staff", "9"}, {"u2", "Bob", "staff", "9"}});
  std::vector<Record> rows = await(app::readRecord(path));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].find("UID"), nullptr);
  EXPECT_EQ(rows[0].get("uid"), Value("u1"));

  // The Grp update binds u2 against uid and changes only Bob's row.
  await(app::updateRecord(path, "admin", "Grp", "staff", "u2"));
  await(app::deleteRecord(path, "u1"));
  rows = await(app::readRecord(path));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].get("uid"), Value("u2"));
  EXPECT_EQ(rows[0].get("Grp"), Value("admin"));
}
