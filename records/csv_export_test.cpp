// "Export CSV": table `data` written to exported_data.csv in a picked folder.

#include <fstream>
#include <sstream>

#include "platform/sqlite/utf8_path.h"
#include "records/csv_export.h"
#include "records/screen_test_support.h"

namespace app::testing {
namespace {

// Fixture on the records-screen fixture: every export goes into an "out" folder under the
// fixture's folder, and the written file is compared byte for byte.
class CsvExportTest : public RecordsScreenTest {
 protected:
  fs::path outFolder = folder.path / "out";
  void SetUp() override {
    RecordsScreenTest::SetUp();
    fs::create_directories(outFolder);
  }
  // Built the way the export builds its path, the folder's UTF-8 text plus "/exported_data.csv",
  // so it can be compared exactly with the printed line.
  std::string destination() { return sqlite::utf8FromPath(outFolder) + "/exported_data.csv"; }
  std::string fileBytes() {
    // Binary mode keeps CR LF as written; a file that is not there reads as empty text.
    std::ifstream in(outFolder / "exported_data.csv", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Runs the export of the table made by `statements` into outFolder, with
  // the folder dialog answering `answer`; what it printed.
  std::string exportTable(const std::vector<std::string>& statements,
                          dialogs::PathAnswer answer = std::string("<out>")) {
    // The counter gives each call its own database file, so the cases of one test never share one.
    std::string path = makeDatabase("export-" + std::to_string(++databases_) + ".db", statements);
    // A default argument cannot name the member outFolder, so the default answer "<out>" is turned
    // into outFolder's UTF-8 path here.
    if (answer == "<out>") answer = sqlite::utf8FromPath(outFolder);
    // The answer is set before the export starts, because the export reaches the folder dialog
    // only after its read and close.
    fileDialogs->answerPickFolder(answer);
    ::testing::internal::CaptureStdout();
    auto exporting = exportDataToCSV(path);
    EXPECT_TRUE(tester.runAsync([&] { return exporting.isDone(); }));
    std::string printed = ::testing::internal::GetCapturedStdout();
    // A failure is reported, but what was printed is still returned, so the caller's comparison
    // shows how far the export got.
    if (exporting.hasError()) ADD_FAILURE() << async::describeError(exporting.error());
    return printed;
  }

 private:
  int databases_ = 0;
};

const char* kSixColumns = "CREATE TABLE data (UID TEXT, Name TEXT, Grp TEXT, AccTime TEXT, Notes TEXT, Grp2 TEXT)";
const std::string kHeader = "UID,Name,Grp,AccTime,Notes,Grp2";

TEST_F(CsvExportTest, TheFileHoldsTheSixColumnsOfEveryRecordAsText) {
  struct Case {
    const char* what;
    std::vector<std::string> statements;
    std::string bytes;
  };
  // Every expected text is the header, then CR LF before each row and none after the last. The
  // first table declares its columns in reverse, yet the output keeps export order. In its second
  // row a NULL Grp2 and the literal text 'null' in Notes both come out as null, and ' x ' keeps
  // its blanks. The bytes x'0aff' become "[10, 255]", which is quoted for its comma.
  const Case cases[] = {
      {"all six columns",
       {"CREATE TABLE data (Grp2 TEXT, Notes TEXT, AccTime TEXT, Grp TEXT, Name TEXT, UID TEXT)",
        "INSERT INTO data VALUES ('g2', 'n', '08-17', 'staff', 'Alice', '1')",
        "INSERT INTO data VALUES (NULL, 'null', '', ' x ', 'Bob', '2')"},
       kHeader + "\r\n1,Alice,staff,08-17,n,g2\r\n2,Bob, x ,,null,null"},
      {"without Notes and Grp2",
       {"CREATE TABLE data (UID, Name, Grp, AccTime)", "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')"},
       kHeader + "\r\n1,Alice,staff,08-17,null,null"},
      {"a lower-case uid is no UID",
       {"CREATE TABLE data (uid, Name, Grp, AccTime)", "INSERT INTO data VALUES ('1', 'Alice', 'staff', '08-17')"},
       kHeader + "\r\nnull,Alice,staff,08-17,null,null"},
      {"commas, quotes and line breaks are quoted",
       {kSixColumns, "INSERT INTO data VALUES ('1', 'Smith, John', 'say \"hi\"', 'a' || char(13, 10) || 'b', 'c' "
                     "|| char(10) || 'd', 'plain')"},
       kHeader + "\r\n1,\"Smith, John\",\"say \"\"hi\"\"\",\"a\r\nb\",\"c\nd\",plain"},
      {"numbers and bytes",
       {"CREATE TABLE data (UID, Name, Grp, AccTime)", "INSERT INTO data VALUES (12345, 1000.0, -7, x'0aff')"},
       kHeader + "\r\n12345,1000.0,-7,\"[10, 255]\",null,null"},
      {"an empty table: the header alone, no row end", {kSixColumns}, kHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exportTable(c.statements), "CSV file saved at: " + destination() + "\n");
    EXPECT_EQ(fileBytes(), c.bytes);
  }
}

TEST_F(CsvExportTest, ACancelledFolderDialogPrintsSoAndWritesNothing) {
  EXPECT_EQ(exportTable({kSixColumns}, std::nullopt), "User canceled the directory picking\n");
  EXPECT_FALSE(fs::exists(outFolder / "exported_data.csv"));
}

TEST_F(CsvExportTest, AFailedReadShowsNoDialogAndWritesNothing) {
  // The database has a table, just not `data`, so the export's SELECT fails before the dialog is
  // reached.
  std::string path = makeDatabase("empty.db", {"CREATE TABLE t (x)"});
  auto exporting = exportDataToCSV(path);
  ASSERT_TRUE(tester.runAsync([&] { return exporting.isDone(); }));
  ASSERT_TRUE(exporting.hasError());
  EXPECT_NE(async::describeError(exporting.error()).find("no such table: data"), std::string::npos);
  EXPECT_EQ(fileDialogs->pickFolderCalls(), 0);
  EXPECT_FALSE(fs::exists(outFolder / "exported_data.csv"));
}

TEST_F(CsvExportTest, TheButtonExportsReplacingAnEarlierFileAndReadsTheListAgainInTheSameStep) {
  std::string path =
      makeDatabase("people.db", {kSixColumns, "INSERT INTO data VALUES ('1', 'Alice', 's', 't', 'n', 'g')"});
  chooseFile(path);
  waitForList();
  // An older, longer file is put there first. An export that only wrote over its start would leave
  // bytes behind, so the equality of the bytes shows the file is replaced whole.
  std::ofstream(outFolder / "exported_data.csv", std::ios::binary) << "an older, longer export\r\n1,2,3\r\n";

  fileDialogs->answerPickFolder(sqlite::utf8FromPath(outFolder));
  gate->forget();
  // Between hold and release, a single pump after the tap shows that the re-read started in the
  // same step as the export.
  gate->hold();
  ::testing::internal::CaptureStdout();
  tester.tap(find::text("Export CSV"));
  tester.pump();
  EXPECT_TRUE(showsProgress()) << "the re-read started with the export";
  gate->release();
  ASSERT_TRUE(tester.runAsync([&] { return fileDialogs->pickFolderCalls() == 1 && !showsProgress(); }));
  tester.loop().runReadyTasks();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "CSV file saved at: " + destination() + "\n");
  EXPECT_EQ(fileBytes(), kHeader + "\r\n1,Alice,s,t,n,g");
  // The export's read comes first and the re-read second, in the order exportCsvPressed starts
  // them.
  EXPECT_EQ(gate->statements(), (std::vector<std::string>{"SELECT * FROM data", "SELECT * FROM data"}));
  EXPECT_EQ(entryTitles(), std::vector<std::string>{"Alice"});
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(CsvExportTest, TheButtonBeforeAnyFileIsChosenFailsSilently) {
  // With no file chosen, the export's read of the state's path fails with "no such table: data".
  // Nothing awaits it, so the failure shows only among the unhandled errors, and no dialog is
  // shown.
  tester.tap(find::text("Export CSV"));
  tester.pump();
  ASSERT_TRUE(tester.runAsync([&] { return !unhandled.empty(); }));
  EXPECT_NE(unhandled[0].find("no such table: data"), std::string::npos) << unhandled[0];
  EXPECT_EQ(fileDialogs->pickFolderCalls(), 0);
  EXPECT_TRUE(findsOneWidget(tester, find::text("No Db selected")));
  ASSERT_TRUE(tester.runAsync([&] { return state().data.isDone(); }));
  state().data.ignore();
}

}  // namespace
}  // namespace app::testing
