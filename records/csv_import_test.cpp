// "Import CSV": the rows of a CSV file replace those of table `data`.

#include "records/screen_test_support.h"

namespace app::testing {
namespace {

class CsvImportTest : public RecordsScreenTest {
 protected:
  // Chooses a database made by `statements` (none: an empty file).
  std::string openDatabase(const std::vector<std::string>& statements) {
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
    auto before = state().data;
    const size_t failures = unhandled.size();
    tester.tap(find::text("Import CSV"));
    tester.pump();
    EXPECT_TRUE(tester.runAsync([&] { return !state().data.sameAs(before) || unhandled.size() > failures; }));
    tester.loop().runReadyTasks();
    const bool reRead = !state().data.sameAs(before);
    EXPECT_NE(reRead, unhandled.size() > failures) << "either re-read or failed, never both";
    waitForList();
    return reRead;
  }
  std::string csv(const std::string& bytes) { return makeFile("in.csv", bytes); }
  std::vector<std::string> columns(const std::string& path) {
    return query(path, "SELECT name, type FROM pragma_table_info('data')");
  }
};

const char* kTextTable = "CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT)";
const char* kUntypedTable = "CREATE TABLE data (UID, Name, Grp, AccTime)";
const char* kAlice = "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')";

TEST_F(CsvImportTest, ACancelledDialogChangesNothingClosesTheDatabaseAndReadsTheListAgain) {
  std::string path = openDatabase({kTextTable, kAlice});
  gate->forget();
  EXPECT_TRUE(importFile(std::nullopt));
  EXPECT_EQ(gate->statements(), std::vector<std::string>{"SELECT * FROM data"});
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"Alice"});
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
  ASSERT_EQ(statements.size(), 5u) << ::testing::PrintToString(statements);
  EXPECT_EQ(statements[0], "DELETE FROM data");
  EXPECT_EQ(statements[1],
            "CREATE TABLE IF NOT EXISTS data (\"UID\" TEXT, \"Name\" TEXT, \"Grp\" TEXT, \"AccTime\" TEXT)");
  EXPECT_EQ(statements[2], "INSERT INTO data (\"UID\", \"Name\", \"Grp\", \"AccTime\") VALUES (?, ?, ?, ?)");
  EXPECT_EQ(statements[4], "SELECT * FROM data") << "the re-read comes after the import's close";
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
  const Case cases[] = {
      {"an empty file empties the table", {kTextTable, kAlice}, "", {}, {}},
      {"a header alone creates the table", {}, "UID,Name\r\n", {}, {"UID|TEXT", "Name|TEXT"}},
      {"no table: made of TEXT columns", {}, "UID,Name\r\n12,Alice\r\n", {"12|Alice"}, {"UID|TEXT", "Name|TEXT"}},
      {"LF alone ends no row: one header row", {kTextTable, kAlice}, "UID,Name\n1,Alice\n", {}, {}},
      {"numbers in text columns", {},
       "UID,A,B,C,D,E,F\r\n\"0012\",0012,\"0012\", 42 ,1e3,0x1F,-7\r\n",
       {"0012|12|0012|42|1000.0|31|-7"}, {}},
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
    table.push_back("CREATE TABLE t (x)");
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
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
}

TEST_F(CsvImportTest, AnUnquotedUidIsBoundAsANumberAndOnlyUnderTheExactNameUid) {
  struct Case {
    const char* table;
    std::string bytes;
    const char* stored;  // typeof and value of the first column
  };
  const Case cases[] = {
      {kTextTable, "UID,Name\r\n12345,x\r\n", "text|12345"},
      {kUntypedTable, "UID,Name\r\n12345,x\r\n", "integer|12345"},
      {kUntypedTable, "UID,Name\r\n1e3,x\r\n", "real|1000.0"},
      {kUntypedTable, "UID,Name\r\n\"12345\",x\r\n", "text|12345"},
      {kUntypedTable, "uid,Name\r\n0012,x\r\n", "text|12"},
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

TEST_F(CsvImportTest, FilesThatFailKeepTheRowsBeforeTheFailureAndReadNothingAgain) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
    const char* error;
  };
  const Case cases[] = {
      {"a short row", "UID,Name\r\n1,A\r\n2\r\n3,C\r\n", {"1|A"}, "row 3"},
      {"an empty last line", "UID,Name\r\n1,A\r\n2,B\r\n\r\n", {"1|A", "2|B"}, "has 1 fields"},
      {"semicolons: no such column", "UID;Name\r\n1;A\r\n", {}, "no column named UID;Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = makeDatabase(std::string("fail-") + std::to_string(&c - cases) + ".db", {kTextTable, kAlice});
    chooseFile(path);
    waitForList();
    EXPECT_FALSE(importFile(csv(c.bytes)));
    EXPECT_NE(unhandled.back().find(c.error), std::string::npos) << unhandled.back();
    EXPECT_EQ(query(path, "SELECT UID, Name FROM data"), c.rows);
    EXPECT_EQ(entryTitles(), std::vector<std::string>{"Alice"}) << "the list keeps its earlier read";
  }
}

TEST_F(CsvImportTest, AFileThatIsNotUtf8FailsAfterTheTableWasEmptied) {
  std::string path = openDatabase({kTextTable, kAlice});
  EXPECT_FALSE(importFile(csv("UID,Name\r\n1,\xFF\r\n")));
  EXPECT_NE(unhandled.back().find("UTF-8"), std::string::npos) << unhandled.back();
  EXPECT_TRUE(query(path, "SELECT * FROM data").empty());
}

}  // namespace
}  // namespace app::testing
