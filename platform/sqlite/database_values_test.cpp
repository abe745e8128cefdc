// What goes in and comes out of the access layer: values, records, the
// statements it writes, and the failures it reports.

#include <gtest/gtest.h>

#include <limits>

#include "platform/sqlite/database_factory.h"
#include "platform/sqlite/layer_test_support.h"

using namespace sqlite;
using LayerTest = sqlite::testing::LayerTest;

TEST_F(LayerTest, ValuesComeBackAsTheTypeSQLiteHolds) {
  Database db = open("values.db");
  // Column x declares no type, so SQLite keeps each value in the type it was given.
  await(db.execute("CREATE TABLE v (x)"));
  const std::vector<Value> values = {
      Value(),
      Value(std::numeric_limits<int64_t>::min()),
      Value(std::numeric_limits<int64_t>::max()),
      Value(-0.25),
      Value("Zoë \"quoted\" 'text', ✓"),
      Value(std::string("nul\0inside", 10)),
      Value(""),
      Value(Bytes{}),
      Value(Bytes{0x00, 0xff, 0x10}),
  };
  for (const Value& v : values) await(db.insert("v", {{"x", v}}));
  auto rows = await(db.rawQuery("SELECT x FROM v ORDER BY rowid"));
  ASSERT_EQ(rows.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(rows[i].get("x"), values[i]) << i;
  await(db.close());
}

// The table declares uid in lower case while the insert names it UID, and SQL resolves both to the
// same column.
TEST_F(LayerTest, ARecordKeepsTheColumnsAsTheQueryReportsThem) {
  Database db = open("record.db");
  await(db.execute("CREATE TABLE data (uid TEXT, Name TEXT, Grp TEXT)"));
  await(db.insert("data", {{"Grp", "g"}, {"UID", "u1"}, {"Name", "n"}}));
  Record row = await(db.rawQuery("SELECT * FROM data")).at(0);
  EXPECT_EQ(row.columns(), (std::vector<std::string>{"uid", "Name", "Grp"}));
  // Record lookup compares names exactly: find gives nullptr, and get gives NULL for a missing
  // name, as for Notes.
  EXPECT_EQ(row.find("UID"), nullptr) << "lookup keeps case";
  EXPECT_TRUE(row.get("UID").isNull());
  EXPECT_EQ(row.get("uid"), Value("u1")) << "SQL names ignore case, so the insert reached it";
  EXPECT_TRUE(row.get("Notes").isNull());
  await(db.close());
}

TEST_F(LayerTest, TheRowsOfAQueryShareTheirColumnNamesAndAChangedRowLeavesTheOthersAlone) {
  Database db = open("shared.db");
  await(db.execute("CREATE TABLE data (UID TEXT, Name TEXT)"));
  await(db.execute("INSERT INTO data VALUES ('1', 'a'), ('2', 'b')"));
  std::vector<Record> rows = await(db.rawQuery("SELECT * FROM data"));
  ASSERT_EQ(rows.size(), 2u);
  // Rows of one statement point at one shared list of column names.
  EXPECT_EQ(&rows[0].columns(), &rows[1].columns()) << "one list of names for the statement";
  Record copy = rows[1];
  // Adding a column gives rows[0] a list of its own. rows[1] and the copy keep the shared two
  // names.
  rows[0].set("Grp", "g");
  rows[1].set("Name", "changed");
  EXPECT_EQ(rows[0].columns(), (std::vector<std::string>{"UID", "Name", "Grp"}));
  EXPECT_EQ(rows[1].columns(), (std::vector<std::string>{"UID", "Name"}));
  EXPECT_FALSE(rows[1].contains("Grp"));
  EXPECT_EQ(copy.get("Name"), Value("b")) << "a copy keeps its values";
  EXPECT_EQ(rows[1], (Record{{"UID", "2"}, {"Name", "changed"}})) << "equal by names and values, not by list";
  await(db.close());
}

TEST_F(LayerTest, AQueryCanHandEachRowOnAsItIsReadInTheOrderOfTheOtherStatements) {
  Database db = open("each.db");
  await(db.execute("CREATE TABLE data (UID TEXT, n INTEGER)"));
  std::vector<std::string> seen;  // written on the worker, read once the query has ended
  // The insert is queued first, so the query sees both rows when it runs after it on the worker.
  async::Future<void> inserting = db.execute("INSERT INTO data VALUES ('1', 10), ('2', NULL)");
  async::Future<void> each =
      db.rawQueryEach("SELECT * FROM data WHERE UID > ?", {"0"}, [&](const StatementRow& row) {
        std::string line;
        for (size_t c = 0; c < row.columns().size(); ++c)
          line += row.columns()[c] + "=" + row.at(c).value().debugString() + " ";
        seen.push_back(line);
      });
  await(each);
  EXPECT_TRUE(inserting.hasValue());
  // debugString quotes text and writes NULL and numbers bare.
  EXPECT_EQ(seen, (std::vector<std::string>{"UID='1' n=10 ", "UID='2' n=NULL "}));
  await(db.close());
}

// The rows of a large read share a few blocks; what is taken out of them, or
// changed in one of them, must not depend on the others or on the blocks.
TEST_F(LayerTest, ALargeReadKeepsEveryValueAndWhatIsTakenFromItOutlivesIt) {
  Database db = open("large.db");
  await(db.execute("CREATE TABLE data (UID, Name, Notes)"));
  // Texts on both sides of the size kept inside a value, texts and bytes too
  // large to share a block, numbers and NULL; enough rows for many blocks.
  auto name = [](int i) { return std::string(static_cast<size_t>(i % 40), static_cast<char>('a' + i % 26)); };
  auto notes = [](int i) -> Value {
    // Rows 7, 1007, … carry 300000-character texts and rows 8, 1008, … carry 200000-byte blobs, 30
    // of each over 30000 rows.
    if (i % 1000 == 7) return Value(std::string(300'000, 'n'));
    if (i % 1000 == 8) return Value(Bytes(200'000, static_cast<uint8_t>(i)));
    if (i % 3 == 0) return Value();
    // For example, notes(29002) takes this branch, since 29002 % 3 = 1, giving 14501.0.
    // notes(29003) falls through to the text.
    if (i % 3 == 1) return Value(i * 0.5);
    return Value("note " + std::to_string(i) + " of the panel at the back door");
  };
  const int rows = 30'000;
  int next = 0;
  // The argument callback runs on the worker while the test awaits, and `next` is only touched
  // there until the transaction ends.
  await(db.transaction({{"INSERT INTO data VALUES (?, ?, ?)", [&](std::vector<Value>& args) {
                           if (next == rows) return false;
                           args = {Value(next), Value(name(next)), notes(next)};
                           ++next;
                           return true;
                         }}}));

  // UID holds integers in an untyped column, so ORDER BY UID gives the order of i.
  std::vector<Record> read = await(db.rawQuery("SELECT * FROM data ORDER BY UID"));
  ASSERT_EQ(read.size(), static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const Record& row = read[static_cast<size_t>(i)];
    ASSERT_EQ(row.get("UID"), Value(i));
    ASSERT_EQ(row.get("Name"), Value(name(i))) << i;
    ASSERT_EQ(row.get("Notes"), notes(i)) << i;
  }

  Value kept = read[29'002].get("Notes");
  Record row = read[29'002];
  Record changed = read[29'003];
  changed.set("Name", "changed");
  // The value, the copied row and the changed copy were all taken before this, and must stay
  // intact after it.
  read = {};  // every other row, and with them most blocks, are gone
  EXPECT_EQ(kept, notes(29'002));
  EXPECT_EQ(row.get("Name"), Value(name(29'002)));
  EXPECT_EQ(changed.get("Name"), Value("changed"));
  EXPECT_EQ(changed.get("Notes"), notes(29'003));
  await(db.close());
}

TEST_F(LayerTest, InsertUpdateAndDeleteAllWriteTheirStatementsAndReportWhatTheyDid) {
  Database db = open("writes.db");
  await(db.execute("CREATE TABLE data (UID TEXT, Name TEXT)"));
  // "order" is an SQL keyword, "my col" holds a space and a"b holds a quote. The insert below must
  // quote all three, doubling the inner quote.
  await(db.execute("CREATE TABLE \"order\" (\"my col\" TEXT, \"a\"\"b\" TEXT)"));
  forgetStatements();

  // insert and rawInsert answer with the new row's rowid: 1, 2, then 3 for the DEFAULT VALUES row.
  EXPECT_EQ(await(db.insert("data", {{"UID", "1"}, {"Name", "a"}})), 1);
  EXPECT_EQ(await(db.rawInsert("INSERT INTO data (UID, Name) VALUES (?, ?)", {"2", "a"})), 2);
  // update and the deletes answer with the count of changed rows. Both rows named a become b here,
  // so 2. The next update matches nothing and gives 0.
  EXPECT_EQ(await(db.update("data", {{"Name", "b"}}, "Name = ?", {"a"})), 2);
  EXPECT_EQ(await(db.update("data", {{"UID", "9"}}, "UID = ?", {"nobody"})), 0);
  EXPECT_EQ(await(db.insert("order", {{"my col", "x"}, {"a\"b", "y"}})), 1);
  // With no columns given, the statement falls back to DEFAULT VALUES and still adds a row.
  EXPECT_EQ(await(db.insert("data", {})), 3);
  EXPECT_EQ(await(db.rawDelete("DELETE FROM data WHERE UID = ?", {"1"})), 1);
  // This deletes the remaining two rows: UID 2 and the all-NULL row.
  EXPECT_EQ(await(db.deleteAll("data")), 2);
  EXPECT_EQ(await(db.deleteAll("order")), 1);

  EXPECT_EQ(statements(), (std::vector<std::string>{
                              "INSERT INTO data (UID, Name) VALUES (?, ?)",
                              "INSERT INTO data (UID, Name) VALUES (?, ?)",
                              "UPDATE data SET Name = ? WHERE Name = ?",
                              "UPDATE data SET UID = ? WHERE UID = ?",
                              "INSERT INTO \"order\" (\"my col\", \"a\"\"b\") VALUES (?, ?)",
                              "INSERT INTO data DEFAULT VALUES",
                              "DELETE FROM data WHERE UID = ?",
                              "DELETE FROM data",
                              "DELETE FROM \"order\"",
                          }));
  await(db.close());
}

struct FailureCase {
  const char* name;
  const char* sql;
  std::vector<Value> args;
  // Otherwise this is the extended result code that SQLite reported for the failure.
  int resultCode;  // 0: raised by the layer before SQLite ran it
  const char* message;
  bool unique;
};

class LayerFailures : public LayerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LayerFailures, CarryTheMessageTheCodeAndTheStatement) {
  Database db = open("fail.db");
  await(db.execute("CREATE TABLE u (UID TEXT UNIQUE, n TEXT NOT NULL DEFAULT '')"));
  await(db.execute("CREATE TABLE p (id INTEGER PRIMARY KEY)"));
  await(db.execute("INSERT INTO u (UID) VALUES ('taken')"));
  await(db.execute("INSERT INTO p VALUES (1)"));

  const FailureCase& c = GetParam();
  DatabaseException e = failureOf(db.rawInsert(c.sql, c.args));
  EXPECT_EQ(e.resultCode(), c.resultCode);
  EXPECT_EQ(e.message().substr(0, std::string(c.message).size()), c.message);
  EXPECT_EQ(isUniqueConstraintError(e), c.unique);
  // The check must give the same answer whether it is given the exception or an exception_ptr
  // holding it.
  EXPECT_EQ(isUniqueConstraintError(std::make_exception_ptr(e)), c.unique);
  // The failure text carries both the statement and the database file's path.
  EXPECT_NE(std::string(e.what()).find(c.sql), std::string::npos) << e.what();
  EXPECT_NE(std::string(e.what()).find("fail.db"), std::string::npos) << e.what();
  // Nothing ran: the tables are as they were.
  EXPECT_EQ(await(db.rawQuery("SELECT * FROM u")).size(), 1u);
  await(db.close());
}

INSTANTIATE_TEST_SUITE_P(
    LayerTest, LayerFailures,
    ::testing::Values(
        FailureCase{"Unique", "INSERT INTO u (UID) VALUES (?)", {"taken"}, 2067, "UNIQUE constraint failed: u.UID", true},
        FailureCase{"PrimaryKey", "INSERT INTO p VALUES (1)", {}, 1555, "UNIQUE constraint failed: p.id", true},
        FailureCase{"NotNull", "INSERT INTO u (UID, n) VALUES ('x', NULL)", {}, 1299, "NOT NULL constraint failed", false},
        FailureCase{"NoSuchTable", "INSERT INTO missing VALUES (1)", {}, 1, "no such table: missing", false},
        FailureCase{"NoSuchColumn", "INSERT INTO u (nope) VALUES (1)", {}, 1, "table u has no column named nope", false},
        FailureCase{"TooFewArguments", "INSERT INTO u (UID) VALUES (?)", {}, 0, "error: 0 arguments for 1 parameters", false},
        FailureCase{"TwoStatements", "INSERT INTO u (UID) VALUES ('a'); DELETE FROM u", {}, 0, "error: more than one statement", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UniqueConstraintTest, IsToldByTheMessageWhateverItsCase) {
  EXPECT_TRUE(isUniqueConstraintError(DatabaseException::raised("unique CONSTRAINT failed: data.UID")));
  // The bare phrase without the table and column after it does not count, nor does a matching
  // message in an exception that is not a DatabaseException.
  EXPECT_FALSE(isUniqueConstraintError(DatabaseException::raised("UNIQUE constraint failed")));
  EXPECT_FALSE(isUniqueConstraintError(std::runtime_error("UNIQUE constraint failed: data.UID")));
}
