// The connection lifecycle of the access layer, on real database files.

#include "platform/sqlite/database_factory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sqlite/layer_test_support.h"
#include "platform/sqlite/utf8_path.h"

namespace fs = std::filesystem;
using namespace sqlite;
using async::Future;

namespace {

using LayerTest = sqlite::testing::LayerTest;

// The shape of every operation of the app: open, one statement, close.
Future<int64_t> changeOnce(DatabaseFactory* factory, std::string path, std::string sql, Database* opened) {
  // Each co_await waits for the worker's answer. When given, `opened` receives a copy of the
  // handle, so the test can compare operations' handles and check afterwards whether this one was
  // closed.
  Database db = co_await factory->openDatabase(path);
  if (opened) *opened = db;
  int64_t changed = co_await db.rawDelete(sql);
  // This releases only this operation's hold: the connection closes on the worker only when the
  // hold count of its path reaches zero.
  co_await db.close();
  co_return changed;
}

Future<std::vector<Record>> queryOnce(DatabaseFactory* factory, std::string path, std::string sql, Database* opened) {
  Database db = co_await factory->openDatabase(path);
  if (opened) *opened = db;
  std::vector<Record> rows = co_await db.rawQuery(sql);
  co_await db.close();
  co_return rows;
}

// Opens, runs one statement that fails, and never reaches its close.
Future<void> failOnce(DatabaseFactory* factory, std::string path, Database* opened) {
  // `opened` is a null pointer in the one caller, so the only Database of this operation lives in
  // the coroutine frame.
  Database db = co_await factory->openDatabase(path);
  if (opened) *opened = db;
  // A temp table lives exactly as long as its connection, so a later query for `mark` shows
  // whether this connection is still the one open.
  co_await db.execute("CREATE TEMP TABLE mark (x)");
  // This throws "no such table", so the close below is never reached. The hold stays until the
  // handle is destroyed, when ~HandleState, seeing it not closed, queues releaseOnWorker.
  co_await db.rawQuery("SELECT * FROM missing");
  co_await db.close();
}

std::vector<std::string> column(const std::vector<Record>& rows, const std::string& name) {
  std::vector<std::string> out;
  // Text comes out bare, and every other type through debugString. For example, the text '7' gives
  // "7" where debugString would give "'7'", and 20 gives "20", so the expected lists are plain
  // strings.
  for (const auto& r : rows) out.push_back(r.get(name).isText() ? std::string(r.get(name).text()) : r.get(name).debugString());
  return out;
}

}  // namespace

// All three spellings reduce to one key in absolutePath. A relative path is joined to the default
// folder and then lexically normalised, so "./other/.." disappears and openOnWorker finds one
// entry in byPath.
TEST_F(LayerTest, OpensOfOnePathShareOneHandleWhateverFormThePathTakes) {
  // A folder name beyond ASCII: paths travel as UTF-8 on every platform.
  fs::path expected = folder.path / "default" / pathFromUtf8("s\u00fcb") / "people.db";
  // None is awaited before the next is issued, and opens run one at a time on the worker. The
  // first creates the connection with holds = 1, and the other two find it and raise holds to 3.
  Future<Database> a = factory->openDatabase("s\u00fcb/people.db");
  Future<Database> b = factory->openDatabase("s\u00fcb/./other/../people.db");
  Future<Database> c = factory->openDatabase(utf8FromPath(expected));
  EXPECT_EQ(await(a), await(b));
  EXPECT_EQ(await(a), await(c));
  // path() reports the key that absolutePath produced, not the spelling that was passed.
  EXPECT_EQ(await(a).path(), utf8FromPath(expected.lexically_normal()));
  // The missing file was created, with its folders.
  EXPECT_TRUE(fs::is_regular_file(expected));
  // Awaiting a finished future again gives the same handle. This close takes holds from 3 to 2.
  await(await(a).close());
  EXPECT_FALSE(await(a).isOpen());
  // a and b compare equal, but each openOn built its own HandleState with its own closed flag.
  // Closing a marks only a.
  EXPECT_TRUE(await(b).isOpen()) << "a close releases its own hold only";
  await(await(b).close());
  await(await(c).close());
  // After the last hold, releaseOnWorker erases the path from byPath. The new open therefore takes
  // a fresh id from nextId and gets a new connection.
  EXPECT_NE(open("s\u00fcb/people.db"), await(a)) << "a path whose holds are all released opens a new connection";
}

TEST_F(LayerTest, TheEmptyPathOpensAPrivateTemporaryDatabaseAndCreatesNoFile) {
  fs::path before = fs::current_path();
  fs::create_directories(folder.path / "cwd");
  // Working from an empty directory shows that no file appears relative to the current directory
  // either.
  fs::current_path(folder.path / "cwd");
  Database db = open("");
  await(db.execute("CREATE TABLE data (UID TEXT)"));
  await(db.insert("data", {{"UID", "7"}}));
  EXPECT_EQ(column(await(db.rawQuery("SELECT * FROM data")), "UID"), std::vector<std::string>{"7"});
  await(db.close());
  // The directory is restored before the checks, so the rest of the process sees the original
  // directory.
  fs::current_path(before);

  // isSpecialName skips create_directories for the empty path, and absolutePath returns it
  // unchanged. Neither the working directory nor the default folder gets anything.
  EXPECT_TRUE(fs::is_empty(folder.path / "cwd"));
  EXPECT_FALSE(fs::exists(folder.path / "default"));
  // A private temporary database does not outlive its connection.
  EXPECT_TRUE(isNoSuchTableError(failureOf(open("").rawQuery("SELECT * FROM data"))));
}

TEST_F(LayerTest, StatementsOfAHandleRunOneAtATimeInTheOrderIssued) {
  Database db = open("order.db");
  await(db.execute("CREATE TABLE t (n INTEGER)"));
  forgetStatements();
  std::vector<Future<int64_t>> inserts;
  std::vector<int> answered;
  for (int i = 0; i < 40; ++i) {
    // All 40 inserts are queued before any answer arrives. The worker runs them in the order
    // issued, one at a time.
    inserts.push_back(db.rawInsert("INSERT INTO t VALUES (" + std::to_string(i) + ")"));
    inserts.back().onComplete([&answered, i] { answered.push_back(i); });
    // Issued after insert 19 was queued, the delete runs between inserts 19 and 20, leaving only
    // 20..39 in the table.
    if (i == 19) db.deleteAll("t").ignore();  // runs after the first 20 inserts, before the rest
  }
  auto rows = await(db.rawQuery("SELECT n FROM t ORDER BY rowid"));
  std::vector<std::string> expected;
  for (int i = 20; i < 40; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(column(rows, "n"), expected);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(answered[static_cast<size_t>(i)], i);
  auto seen = statements();
  // There are 42 statements: 40 inserts, the delete and the final select. Index 19 is insert 19,
  // index 20 the delete and index 21 insert 20.
  ASSERT_EQ(seen.size(), 42u);
  EXPECT_EQ(seen[19], "INSERT INTO t VALUES (19)");
  EXPECT_EQ(seen[20], "DELETE FROM t");
  EXPECT_EQ(seen[21], "INSERT INTO t VALUES (20)");
  // They ran on the worker, and the answers came back on this thread's loop.
  std::lock_guard<std::mutex> lock(seenMutex);
  // seenThreads is written from the worker, so it is read under seenMutex.
  for (auto id : seenThreads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(LayerTest, TheWorkerStartsWithTheFirstCall) {
  EXPECT_FALSE(factory->hasWorkerStarted());
  // openOn runs eagerly up to its first co_await, and core->call has already been made by then.
  // The worker has therefore started when openDatabase returns.
  Future<Database> db = factory->openDatabase("late.db");
  EXPECT_TRUE(factory->hasWorkerStarted());
  await(await(db).close());
}

struct SameStepCase {
  const char* name;
  const char* firstStatement;
  // These are the UID values the read returns once firstStatement has run.
  std::vector<std::string> secondSees;
};

class TwoOperationsInOneStep : public LayerTest, public ::testing::WithParamInterface<SameStepCase> {};

TEST_P(TwoOperationsInOneStep, RunTheirStatementsInOrderAndTheFirstCloseDoesNotCutOffTheSecond) {
  Database setup = open("pair.db");
  await(setup.execute("CREATE TABLE data (UID TEXT)"));
  await(setup.rawInsert("INSERT INTO data VALUES ('old')"));
  await(setup.close());
  forgetStatements();

  Database firstHandle, secondHandle;
  // Started in one step, neither awaited before the other starts.
  Future<int64_t> first = changeOnce(factory.get(), "pair.db", GetParam().firstStatement, &firstHandle);
  Future<std::vector<Record>> second = queryOnce(factory.get(), "pair.db", "SELECT * FROM data", &secondHandle);

  // The read sees the first operation's change because that statement was queued on the shared
  // connection before the read.
  EXPECT_EQ(column(await(second), "UID"), GetParam().secondSees);
  await(first);
  EXPECT_EQ(firstHandle, secondHandle);
  // Opens and closes run no SQL, so only the two statements appear after forgetStatements.
  EXPECT_EQ(statements(), (std::vector<std::string>{GetParam().firstStatement, "SELECT * FROM data"}));
  EXPECT_FALSE(firstHandle.isOpen());
  // Both holds are released by now, so the path opens a new connection.
  EXPECT_NE(open("pair.db"), firstHandle) << "both operations are over, so the path was closed";
}

INSTANTIATE_TEST_SUITE_P(LayerTest, TwoOperationsInOneStep,
                         ::testing::Values(SameStepCase{"InsertThenRead", "INSERT INTO data VALUES ('new')", {"old", "new"}},
                                           SameStepCase{"DeleteThenRead", "DELETE FROM data WHERE UID = 'old'", {}},
                                           SameStepCase{"UpdateThenRead", "UPDATE data SET UID = 'renamed'", {"renamed"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, ACloseReleasesItsOwnHoldAndTheLastReleaseClosesTheConnection) {
  Database first = open("shared.db");
  Database second = open("shared.db");
  // Two opens of one path give one connection with two holds.
  ASSERT_EQ(first, second);
  await(first.execute("CREATE TEMP TABLE mark (x)"));  // lives exactly as long as the connection

  // Issued before the close: it still runs.
  Future<int64_t> before = first.rawInsert("INSERT INTO mark VALUES (1)");
  // The close is queued behind the insert, so the insert still runs first.
  Future<void> closing = first.close();
  Future<std::vector<Record>> after = first.rawQuery("SELECT * FROM mark");

  // A handle already marked closed fails the query at once, without any SQLite error.
  EXPECT_TRUE(after.isDone()) << "a statement through a closed hold fails at once";
  DatabaseException failure = failureOf(after);
  EXPECT_EQ(failure.message(), "error database_closed");
  EXPECT_FALSE(failure.isFromSqlite());
  EXPECT_EQ(await(before), 1);
  await(closing);
  EXPECT_FALSE(first.isOpen());

  EXPECT_TRUE(second.isOpen());
  // Only first's hold was released, so the temp table and its row are still there.
  EXPECT_EQ(await(second.rawQuery("SELECT * FROM mark")).size(), 1u) << "the other holder keeps the connection";
  Future<void> again = first.close();
  // A second close of the same handle finds it already closed and releases nothing.
  EXPECT_TRUE(again.isDone() && again.hasValue()) << "closing a closed handle does nothing";
  EXPECT_TRUE(second.isOpen()) << "nor does it release another hold";

  await(second.close());
  Database fresh = open("shared.db");
  EXPECT_NE(fresh, first);
  // The last hold went with second's close, so this is a new connection and the temp table is
  // gone.
  EXPECT_TRUE(isNoSuchTableError(failureOf(fresh.rawQuery("SELECT * FROM mark")))) << "a new connection";
  await(fresh.close());
}

TEST_F(LayerTest, AFailedOperationReleasesItsHoldWhenItsHandleGoesAway) {
  Database keeper = open("left.db");
  // failOnce opens a second hold on keeper's connection and then fails, leaving that hold
  // unreleased until its handle is destroyed.
  Future<void> failing = failOnce(factory.get(), "left.db", nullptr);
  EXPECT_TRUE(isNoSuchTableError(failureOf(failing)));

  // The failed operation ran on the keeper's connection (its temp table is
  // there), and the next operation still finds that connection working.
  EXPECT_TRUE(await(queryOnce(factory.get(), "left.db", "SELECT * FROM mark", nullptr)).empty());
  EXPECT_TRUE(keeper.isOpen());

  // The keeper lets go without a close, as the failed operation did: no hold
  // is left, so the connection closed and the next open makes a new one.
  keeper = Database();
  EXPECT_TRUE(isNoSuchTableError(failureOf(queryOnce(factory.get(), "left.db", "SELECT * FROM mark", nullptr))));
}

TEST_F(LayerTest, APathThatCannotBeOpenedFailsAtTheOpen) {
  fs::create_directories(folder.path / "a-folder");
  std::ofstream(folder.path / "a-file") << "x";
  struct Case {
    fs::path path;
    bool fromSqlite;
  };
  // a-folder passes create_directories, and SQLite itself refuses to open a directory. For
  // a-file/below.db, the parent is a regular file, so create_directories fails and the layer
  // raises the error itself.
  for (const Case& c : {Case{folder.path / "a-folder", true}, Case{folder.path / "a-file" / "below.db", false}}) {
    DatabaseException e = failureOf(factory->openDatabase(utf8FromPath(c.path)));
    EXPECT_EQ(e.isFromSqlite(), c.fromSqlite) << e.what();
    // Both raising paths pass the path to DatabaseException, so it appears in the message.
    EXPECT_NE(std::string(e.what()).find(utf8FromPath(c.path)), std::string::npos) << e.what();
  }
}

TEST_F(LayerTest, DestroyingTheFactoryRunsTheCallsAlreadyMadeAndThenRefusesMore) {
  Database db = open("end.db");
  await(db.execute("CREATE TABLE t (n)"));
  Future<int64_t> pending = db.rawInsert("INSERT INTO t VALUES (5)");
  // The destructor runs Core::shutdown, which lets the queued insert run before the worker ends.
  // The insert's answer is still delivered afterwards.
  factory.reset();  // joins the worker
  EXPECT_EQ(await(pending), 1);
  EXPECT_EQ(failureOf(db.rawQuery("SELECT * FROM t")).message(), "error database_closed");

  // A new factory with the same options reads the row that the old one committed to the file.
  factory = std::make_unique<DatabaseFactory>(makeOptions());
  EXPECT_EQ(await(open("end.db").rawQuery("SELECT n FROM t")).size(), 1u);
}

TEST_F(LayerTest, TheDefaultFactoryIsTheOneInstalled) {
  setDefaultDatabaseFactory(nullptr);
  EXPECT_THROW(defaultDatabaseFactory(), std::logic_error);
  auto mine = std::make_shared<DatabaseFactory>(makeOptions());
  setDefaultDatabaseFactory(mine);
  EXPECT_EQ(defaultDatabaseFactory(), mine);
  // Leaving no factory installed means the next test starts from the same state as this one.
  setDefaultDatabaseFactory(nullptr);
}
