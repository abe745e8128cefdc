// Transactions of the access layer: all of their statements, or none.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/sqlite/layer_test_support.h"

using namespace sqlite;
using async::Future;

namespace {

using LayerTest = sqlite::testing::LayerTest;

// Gives the arguments (n) for n = from .. to-1.
std::function<bool(std::vector<Value>&)> numbers(int from, int to) {
  // The counter is shared through a shared_ptr, so every copy of the returned function advances
  // the same count. For example, numbers(10, 1010) fills 10, 11, …, 1009 and then returns false on
  // its 1001st call.
  auto next = std::make_shared<int>(from);
  return [next, to](std::vector<Value>& args) {
    // Returning false ends runEach for this step without running the statement again.
    if (*next >= to) return false;
    args = {Value(*next)};
    ++*next;
    return true;
  };
}

class TransactionTest : public LayerTest {
 protected:
  // Every value of every row, in order.
  std::vector<std::string> rowsOf(const Database& db, const std::string& sql) {
    std::vector<std::string> out;
    for (const Record& row : await(db.rawQuery(sql)))
      for (const auto& [column, value] : row) out.push_back(value.debugString());
    return out;
  }
  // A table t holding 1 and 2, with x unique.
  Database prepared(const std::string& name) {
    Database db = open(name);
    await(db.execute("CREATE TABLE t (x INTEGER UNIQUE)"));
    await(db.rawInsert("INSERT INTO t VALUES (1), (2)"));
    // Clearing here leaves statements() holding only what the test itself issues.
    forgetStatements();
    return db;
  }
  std::vector<std::string> rows(const Database& db) { return rowsOf(db, "SELECT x FROM t ORDER BY x"); }
};

TEST_F(TransactionTest, RunsEveryStepOnTheWorkerAndCommitsOnce) {
  Database db = prepared("commit.db");
  std::thread::id argsThread;
  auto count = numbers(10, 1010);
  // A step with nextArgs is prepared once and run by runEach for each set of arguments. The
  // observer is told its SQL once, which is why the insert appears only once below, though it runs
  // 1000 times.
  std::vector<TransactionStep> steps = {
      {"DELETE FROM t", {}},
      {"INSERT INTO t VALUES (?)",
       [&argsThread, count](std::vector<Value>& args) {
         // The callback is invoked where runEach runs, so this records the worker's thread, not
         // the test's.
         argsThread = std::this_thread::get_id();
         return count(args);
       }},
      {"CREATE TABLE u (y)", {}},
  };
  await(db.transaction(std::move(steps)));
  EXPECT_NE(argsThread, std::this_thread::get_id());
  // BEGIN IMMEDIATE comes first, and COMMIT only after every step has succeeded.
  EXPECT_EQ(statements(), (std::vector<std::string>{"BEGIN IMMEDIATE", "DELETE FROM t", "INSERT INTO t VALUES (?)",
                                                    "CREATE TABLE u (y)", "COMMIT"}));
  await(db.close());

  Database again = open("commit.db");
  std::vector<std::string> stored = rows(again);
  // The DELETE removed 1 and 2, leaving exactly the 1000 inserted values 10..1009.
  ASSERT_EQ(stored.size(), 1000u);
  EXPECT_EQ(stored.front(), "10");
  EXPECT_EQ(stored.back(), "1009");
  await(again.close());
}

TEST_F(TransactionTest, AnyFailingStepRollsBackTheStepsBeforeItAndLeavesTheConnectionUsable) {
  struct Case {
    const char* what;
    std::vector<TransactionStep> steps;
    const char* error;
  };
  Case cases[] = {
      {"a run refused by a constraint, after many good ones",
       {{"DELETE FROM t", {}}, {"INSERT INTO t VALUES (?)", numbers(5, 500)}, {"INSERT INTO t VALUES (?)", numbers(7, 8)}},
       "UNIQUE constraint failed: t.x"},
      {"arguments that throw",
       {{"DELETE FROM t", {}},
        {"INSERT INTO t VALUES (?)",
         [count = numbers(5, 8)](std::vector<Value>& args) {
           // After 5, 6 and 7, the exception escapes runEach. The catch block rolls back and
           // rethrows it unchanged.
           if (!count(args)) throw std::out_of_range("no more numbers");
           return true;
         }}},
       "no more numbers"},
      {"a statement that cannot be prepared", {{"DELETE FROM t", {}}, {"INSERT INTO t (nope) VALUES (1)", {}}},
       "table t has no column named nope"},
      {"too few arguments", {{"DELETE FROM t", {}}, {"INSERT INTO t VALUES (? + ?)", numbers(1, 2)}}, "1 arguments for 2"},
      {"a table made inside it", {{"CREATE TABLE data (a)", {}}, {"INSERT INTO data VALUES (1, 2)", {}}}, "2 values"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The index of the case gives each case its own file, fail-0.db to fail-4.db.
    Database db = prepared(std::string("fail-") + std::to_string(&c - cases) + ".db");
    Future<void> running = db.transaction(std::move(c.steps));
    waitFor(running);
    ASSERT_TRUE(running.hasError());
    // describeError gives text for any exception, including the std::out_of_range of the second
    // case.
    std::string message = async::describeError(running.error());
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
    // Each of these failures leaves the transaction open, so the catch block's inTransaction check
    // sends a ROLLBACK.
    EXPECT_EQ(statements().back(), "ROLLBACK");
    EXPECT_EQ(rows(db), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(rowsOf(db, "SELECT name FROM sqlite_master WHERE name = 'data'").empty());
    // Not left inside a transaction: what follows commits by itself.
    await(db.rawInsert("INSERT INTO t VALUES (3)"));
    const std::string path = db.path();
    await(db.close());
    // The reopen is a new connection reading the file, which proves the insert of 3 was committed.
    Database again = open(path);
    EXPECT_EQ(rows(again), (std::vector<std::string>{"1", "2", "3"}));
    await(again.close());
  }
}

TEST_F(TransactionTest, IsRefusedInsideATransactionThatIsAlreadyOpen) {
  Database db = prepared("nested.db");
  await(db.execute("BEGIN"));
  await(db.rawInsert("INSERT INTO t VALUES (3)"));
  // BEGIN IMMEDIATE fails inside the caller's open transaction. It runs before the try block, so
  // no ROLLBACK is sent and the caller's transaction is left intact.
  EXPECT_NE(failureOf(db.transaction({{"DELETE FROM t", {}}})).message().find("within a transaction"),
            std::string::npos);
  // The outer transaction is still open and still the caller's to end.
  await(db.execute("ROLLBACK"));
  EXPECT_EQ(rows(db), (std::vector<std::string>{"1", "2"}));
  await(db.close());
}

TEST_F(TransactionTest, ACommitThatAnotherProgramsReadHoldsOffRollsBackAndFails) {
  Database db = prepared("busy.db");
  // Another program (here: a second factory, so a second connection) is in
  // the middle of reading the file.
  DatabaseFactory other(makeOptions());
  Database reader = await(other.openDatabase(db.path()));
  // Holding a read transaction keeps the file's shared lock until the reader commits.
  await(reader.execute("BEGIN"));
  EXPECT_EQ(rowsOf(reader, "SELECT x FROM t ORDER BY x"), (std::vector<std::string>{"1", "2"}));

  // BEGIN IMMEDIATE and both steps succeed, since a write lock can coexist with a reader. COMMIT
  // then finds the file busy, and the catch block rolls back.
  DatabaseException failure = failureOf(db.transaction({{"DELETE FROM t", {}}, {"INSERT INTO t VALUES (9)", {}}}));
  EXPECT_NE(failure.message().find("locked"), std::string::npos) << failure.what();
  EXPECT_EQ(failure.sql(), "COMMIT");

  await(reader.execute("COMMIT"));
  // The reader never saw the uncommitted change.
  EXPECT_EQ(rowsOf(reader, "SELECT x FROM t ORDER BY x"), (std::vector<std::string>{"1", "2"}));
  await(reader.close());
  EXPECT_EQ(rows(db), (std::vector<std::string>{"1", "2"}));
  await(db.close());
}

TEST_F(TransactionTest, AClosedHandleRefusesItAtOnce) {
  Database db = prepared("closed.db");
  await(db.close());
  // A closed handle refuses a transaction with the same message it gives for statements.
  EXPECT_EQ(failureOf(db.transaction({{"DELETE FROM t", {}}})).message(), kDatabaseClosed);
}

}  // namespace
