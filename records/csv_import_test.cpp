// "Import CSV": the rows of a CSV file replace those of table `data`.

#include "records/screen_test_support.h"

namespace app::testing {
namespace {

// Fixture on the records-screen fixture: every import is started by the "Import CSV" button, so
// each test also sees whether the list was read again.
class CsvImportTest : public RecordsScreenTest {
 protected:
  // Chooses a database made by `statements` (none: an empty file).
  std::string openDatabase(const std::vector<std::string>& statements) {
    // An empty file opens as a new, empty SQLite database, with no table `data`.
    std::string path = statements.empty() ? makeFile("new.db", "") : makeDatabase("people.db", statements);
    chooseFile(path);
    waitForList();
    return path;
  }
  // Presses "Import CSV" with the dialog answering `file`; true when the
  // import ended without failure (the list was read again), false when it
  // failed (reported as unhandled, nothing read again).
  bool importFile(dialogs::PathAnswer file) {
    fileDialogs->answerOpenFile(std::move(file));
    // The list's read before the press; sameAs tells a re-read apart from it.
    auto before = state().data;
    const size_t failures = unhandled.size();
    tester.tap(find::text("Import CSV"));
    tester.pump();
    // Waits for either outcome: a re-read after an import that succeeded, or one more unhandled
    // failure.
    EXPECT_TRUE(tester.runAsync([&] { return !state().data.sameAs(before) || unhandled.size() > failures; }));
    tester.loop().runReadyTasks();
    const bool reRead = !state().data.sameAs(before);
    // Exactly one of the two happens: a success reads the list again, and a failure is reported
    // and reads nothing again.
    EXPECT_NE(reRead, unhandled.size() > failures) << "either re-read or failed, never both";
    waitForList();
    return reRead;
  }
  std::string csv(const std::string& bytes) { return makeFile("in.csv", bytes); }
  std::vector<std::string> columns(const std::string& path) {
    // Gives name|type per column, which shows whether `data` was made from the header with TEXT
    // columns.
    return query(path, "SELECT name, type FROM pragma_table_info('data')");
  }
};

// TEXT affinity stores a bound number as text, while the untyped table keeps each bound value's
// own type; that is how the UID cases tell which type was bound.
const char* kTextTable = "CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)";
const char* kUntypedTable = "CREATE TABLE data (UID, Name, Grp, AccTime)";
const char* kAlice = "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')";

TEST_F(CsvImportTest, ACancelledDialogChangesNothingClosesTheDatabaseAndReadsTheListAgain) {
  std::string path = openDatabase({kTextTable, kAlice});
  gate->forget();
  // A cancelled import still ends without failure, so the list is read again.
  EXPECT_TRUE(importFile(std::nullopt));
  // Since forget, the gate saw only the re-read's SELECT: the cancelled import ran nothing on the
  // table.
  EXPECT_EQ(gate->statements(), std::vector<std::string>{"SELECT * FROM data"});
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"Alice"});
  // The first open-file call chose the database; the second is the import's, and it carries the
  // CSV filter.
  ASSERT_EQ(fileDialogs->openFileCalls().size(), 2u);
  auto filter = dialogs::effectiveFilter(fileDialogs->openFileCalls()[1]);
  EXPECT_EQ(filter.label, "Files (*.csv)");
  EXPECT_EQ(filter.pattern, "*.csv");
}

TEST_F(CsvImportTest, TheRowsReplaceThoseOfTheTableAndShowInTheList) {
  std::string path = openDatabase({kTextTable, kAlice});
  gate->forget();
  EXPECT_TRUE(importFile(csv("UID,Name,Grp,AccTime\r\n7,Dana,night,22-06\r\n8,Eve,day,\r\n")));
  auto statements = gate->statements();
  EXPECT_EQ(entryTitles(), (std::vector<std::string>{"Dana", "Eve"}));
  EXPECT_EQ(query(path, "SELECT * FROM data"), (std::vector<std::string>{"7|Dana|night|22-06", "8|Eve|day|"}));
  // One transaction, one prepared insert for every row.
  EXPECT_EQ(statements,
            (std::vector<std::string>{
                "BEGIN IMMEDIATE",
                "CREATE TABLE IF NOT EXISTS data (\"UID\" TEXT, \"Name\" TEXT, \"Grp\" TEXT, \"AccTime\" TEXT)",
                "DELETE FROM data",
                "INSERT INTO data (\"UID\", \"Name\", \"Grp\", \"AccTime\") VALUES (?, ?, ?, ?)",
                "COMMIT",
                "SELECT * FROM data",  // the re-read comes after the import's close
            }));
}

// Files that end the import without failure; the table is then exactly `rows`.
TEST_F(CsvImportTest, FilesThatImport) {
  struct Case {
    const char* what;
    std::vector<std::string> table;  // empty: a new, empty database file
    std::string bytes;
    std::vector<std::string> rows;   // SELECT * FROM data
    std::vector<std::string> columns;  // when not empty: the table's columns afterwards
  };
  // An empty file has no header, so the table is only emptied. A header alone gives a transaction
  // without the insert. " UID ,\tName" is trimmed to UID and Name. In an unquoted a"b the quote is
  // dropped. A name holding a closing parenthesis and DROP TABLE becomes one quoted column, and t
  // survives. With a header of one column, the 2 and 3 are dropped.
  const Case cases[] = {
      {"an empty file empties the table", {kTextTable, kAlice}, "", {}, {}},
      {"a header alone creates the table", {}, "UID,Name\r\n", {}, {"UID|TEXT", "Name|TEXT"}},
      {"no table: made of TEXT columns", {}, "UID,Name\r\n12,Alice\r\n", {"12|Alice"}, {"UID|TEXT", "Name|TEXT"}},
      {"LF line ends", {kTextTable, kAlice}, "UID,Name\n1,Ann\n2,Bob\n", {"1|Ann|null|null", "2|Bob|null|null"}, {}},
      {"empty lines are no rows", {kTextTable, kAlice}, "\r\nUID,Name\r\n\r\n1,Ann\n\n2,Bob\r\n\r\n\n",
       {"1|Ann|null|null", "2|Bob|null|null"}, {}},
      {"a header alone empties the table", {kTextTable, kAlice}, "UID,Name\r\n", {}, {}},
      {"values stay as written", {},
       "UID,A,B,C,D,E,F,G,H,I,J,K,L\r\n"
       "\"0012\",0012,007,+5,-0, 42 ,1e3,0x1F,1.50,12345678901234567890,NaN,Infinity,-7\r\n",
       {"0012|0012|007|+5|-0| 42 |1e3|0x1F|1.50|12345678901234567890|NaN|Infinity|-7"}, {}},
      {"header names stay as written", {}, "UID,007,1e3\r\n1,2,3\r\n", {"1|2|3"},
       {"UID|TEXT", "007|TEXT", "1e3|TEXT"}},
      {"quotes inside fields", {}, "UID,A,B\r\n1,\"a\"\"b\",a\"b\r\n", {"1|a\"b|ab"}, {}},
      {"blanks around header names", {kUntypedTable}, " UID ,\tName\r\n7,x\r\n", {"7|x|null|null"}, {}},
      {"a keyword and punctuation as names", {}, "UID,Group,\"a b;c\"\r\n1,g,h\r\n", {"1|g|h"},
       {"UID|TEXT", "Group|TEXT", "a b;c|TEXT"}},
      {"a byte-order mark is dropped", {}, "\xEF\xBB\xBFUID,Name\r\n1,x\r\n", {"1|x"}, {"UID|TEXT", "Name|TEXT"}},
      {"a double quote in a name", {}, "\"x\"\" TEXT); DROP TABLE t; --\",UID\r\n1,2\r\n", {"1|2"},
       {"x\" TEXT); DROP TABLE t; --|TEXT", "UID|TEXT"}},
      {"values past the header are ignored", {}, "UID\r\n1,2,3\r\n", {"1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Beside `data` (or without it), an unrelated table that must survive.
    std::vector<std::string> table = c.table;
    // An unrelated table t sits beside `data` in every database and is checked after the import,
    // to show only `data` was touched.
    table.push_back("CREATE TABLE t (x)");
    // The case's index in the array names its own database file.
    std::string path = makeDatabase(std::string("db-") + std::to_string(&c - cases) + ".db", table);
    chooseFile(path);
    waitForList();
    EXPECT_TRUE(importFile(csv(c.bytes)));
    EXPECT_EQ(query(path, "SELECT * FROM data"), c.rows);
    if (!c.columns.empty()) {
      EXPECT_EQ(columns(path), c.columns);
    }
    EXPECT_EQ(query(path, "SELECT name FROM sqlite_master WHERE name = 't'"), std::vector<std::string>{"t"});
  }
  // front() is evaluated only when the expectation fails, that is, only when the list is not
  // empty.
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
}

TEST_F(CsvImportTest, AUidIsBoundAsANumberOnlyWhenItIsExactlyANumbersTextAndOnlyUnderTheExactNameUid) {
  struct Case {
    const char* table;
    std::string bytes;
    const char* stored;  // typeof and value of the first column
  };
  // UID is matched against the untrimmed header name, but after the byte-order mark is dropped: "
  // UID" and "uid" bind text, while the case with the mark binds 5 as an integer. Only a number's
  // own text is bound as a number. 0042, 1e3, -0, " 42 ", NaN, a quoted "12345" and a 20-digit
  // value beyond int64 all stay text, and under kTextTable even 12345 is stored as text.
  const Case cases[] = {
      {kTextTable, "UID,Name\r\n12345,x\r\n", "text|12345"},
      {kUntypedTable, "UID,Name\r\n42,x\r\n", "integer|42"},
      {kUntypedTable, "UID,Name\r\n-5,x\r\n", "integer|-5"},
      {kUntypedTable, "UID,Name\r\n1000.0,x\r\n", "real|1000.0"},
      {kUntypedTable, "UID,Name\r\n0042,x\r\n", "text|0042"},
      {kUntypedTable, "UID,Name\r\n0012345678,x\r\n", "text|0012345678"},
      {kUntypedTable, "UID,Name\r\n1e3,x\r\n", "text|1e3"},
      {kUntypedTable, "UID,Name\r\n-0,x\r\n", "text|-0"},
      {kUntypedTable, "UID,Name\r\n 42 ,x\r\n", "text| 42 "},
      {kUntypedTable, "UID,Name\r\n12345678901234567890,x\r\n", "text|12345678901234567890"},
      {kUntypedTable, "UID,Name\r\nNaN,x\r\n", "text|NaN"},
      {kUntypedTable, "UID,Name\r\n\"12345\",x\r\n", "text|12345"},
      {kUntypedTable, "uid,Name\r\n12,x\r\n", "text|12"},
      {kUntypedTable, " UID,Name\r\n12345,x\r\n", "text|12345"},
      {kUntypedTable, "\xEF\xBB\xBFUID,Name\r\n5,x\r\n", "integer|5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string path = makeDatabase(std::string("uid-") + std::to_string(&c - cases) + ".db", {c.table});
    chooseFile(path);
    waitForList();
    EXPECT_TRUE(importFile(csv(c.bytes)));
    EXPECT_EQ(query(path, "SELECT typeof(UID), UID FROM data"), std::vector<std::string>{c.stored});
  }
}

// Files that fail: the table is exactly as it was, rows and schema, and the
// list is not read again.
TEST_F(CsvImportTest, AFileThatFailsLeavesTheTableExactlyAsItWas) {
  // UNIQUE on UID lets a duplicate fail inside the transaction.
  const char* kUniqueTable = "CREATE TABLE data (UID TEXT UNIQUE, Name TEXT, Grp TEXT, AccTime TEXT)";
  struct Case {
    const char* what;
    std::vector<std::string> table;  // empty: no table `data`
    std::string bytes;  // empty: the file is gone by the time it is read
    const char* error;
  };
  // The first three cases fail while the file is read, before the table is touched; the rest fail
  // inside the transaction. A short row is counted with the header as row 1, so "2" is row 3.
  // "A,a" fails because SQLite column names ignore case. CREATE TABLE IF NOT EXISTS keeps the
  // existing table, so a Room or "UID;Name" column fails at the insert.
  const Case cases[] = {
      {"not UTF-8 (a Windows code page)", {kTextTable, kAlice}, "UID,Name\r\n1,Ren\xE9\r\n", "UTF-8"},
      {"removed after it was picked", {kTextTable, kAlice}, "", "Cannot open"},
      {"a short row in row 3 of 4", {kTextTable, kAlice}, "UID,Name\r\n1,A\r\n2\r\n3,C\r\n", "row 3"},
      {"a duplicate UID under a UNIQUE column", {kUniqueTable, kAlice}, "UID,Name\r\n5,A\r\n6,B\r\n5,C\r\n",
       "UNIQUE constraint failed"},
      {"a header column the table lacks", {kTextTable, kAlice}, "UID,Name,Room\r\n1,A,3\r\n", "no column named Room"},
      {"a semicolon file", {kTextTable, kAlice}, "UID;Name\r\n1;A\r\n", "no column named UID;Name"},
      {"a header that cannot make the table", {}, "UID,Name,UID\r\n1,A,2\r\n", "duplicate column name"},
      {"a header alone that cannot make the table", {}, "A,a\r\n", "duplicate column name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> table = c.table;
    table.push_back("CREATE TABLE t (x)");
    std::string path = makeDatabase(std::string("fail-") + std::to_string(&c - cases) + ".db", table);
    chooseFile(path);
    waitForList();
    // The schema and the rows before the import, compared with those after its failure.
    const auto schema = query(path, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    const auto rows = c.table.empty() ? std::vector<std::string>{} : query(path, "SELECT * FROM data");
    std::string file = csv(c.bytes);
    // Empty bytes mean the file is removed after it is made, so the picked path no longer exists
    // when it is read.
    if (c.bytes.empty()) fs::remove(file);

    EXPECT_FALSE(importFile(file));
    ASSERT_FALSE(unhandled.empty());
    EXPECT_NE(unhandled.back().find(c.error), std::string::npos) << unhandled.back();
    EXPECT_EQ(query(path, "SELECT type, name, sql FROM sqlite_master ORDER BY name"), schema);
    if (!c.table.empty()) {
      EXPECT_EQ(query(path, "SELECT * FROM data"), rows);
      // A failure reads nothing again, so the list keeps the earlier read.
      EXPECT_EQ(entryTitles(), std::vector<std::string>{"Alice"}) << "the list keeps its earlier read";
    }
  }
}

// Five old rows, then 2000 new ones, after which UID 1999 repeats as data row 2001. The insert
// fails at its very last row, and the rollback must bring back the five old rows and drop the 2000
// new ones.
TEST_F(CsvImportTest, AFailureAtTheLastInsertRollsBackTheEmptyingAndEveryRowBeforeIt) {
  std::vector<std::string> table = {"CREATE TABLE data (UID TEXT UNIQUE, Name TEXT, Grp TEXT, AccTime TEXT)"};
  for (int i = 0; i < 5; ++i)
    table.push_back("INSERT INTO data VALUES ('" + std::to_string(100 + i) + "', 'Old', 'g', 't')");
  std::string path = openDatabase(table);
  const auto before = query(path, "SELECT * FROM data");
  std::string bytes = "UID,Name,Grp,AccTime\r\n";
  for (int i = 0; i < 2000; ++i) bytes += std::to_string(i) + ",New,g,t\r\n";
  bytes += "1999,Twin,g,t\r\n";
  EXPECT_FALSE(importFile(csv(bytes)));
  EXPECT_NE(unhandled.back().find("UNIQUE constraint failed: data.UID"), std::string::npos) << unhandled.back();
  EXPECT_EQ(query(path, "SELECT * FROM data"), before);
}

TEST_F(CsvImportTest, AFileThatAnotherProgramIsReadingFailsTheImportAndKeepsTheTable) {
  std::string path = openDatabase({kTextTable, kAlice});
  // The other program: a connection of its own, in the middle of a read.
  sqlite::DatabaseFactory other;
  auto opening = other.openDatabase(path);
  ASSERT_TRUE(tester.runAsync([&] { return opening.isDone(); }));
  sqlite::Database reader = opening.value();
  // The deferred BEGIN and the SELECT give the reader a read lock that lasts until its COMMIT.
  auto reading = reader.execute("BEGIN");
  auto selecting = reader.rawQuery("SELECT * FROM data");
  ASSERT_TRUE(tester.runAsync([&] { return selecting.isDone(); }));
  ASSERT_FALSE(selecting.hasError());

  // While the reader holds its lock, the import's transaction fails with "database is locked" and
  // is rolled back.
  EXPECT_FALSE(importFile(csv("UID,Name\r\n7,Dana\r\n")));
  EXPECT_NE(unhandled.back().find("database is locked"), std::string::npos) << unhandled.back();

  auto ending = reader.execute("COMMIT");
  auto closing = reader.close();
  ASSERT_TRUE(tester.runAsync([&] { return closing.isDone(); }));
  // Once the reader has ended, the table still holds only its one earlier row.
  EXPECT_EQ(query(path, "SELECT * FROM data"), std::vector<std::string>{"1|Alice|staff|08-17"});
}

}  // namespace
}  // namespace app::testing
