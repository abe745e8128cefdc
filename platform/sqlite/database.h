#pragma once
// A handle on one open database connection of a DatabaseFactory: one hold
// of the path's shared connection. Every openDatabase() gives a hold of its
// own; copies of a handle share that hold.
//
// Lifecycle of a hold:
//   open    openDatabase() answered with it; statements go to the worker.
//   closed  close() was called through this handle or a copy of it, or the
//           last copy went away without a close (an operation that failed
//           half-way lets go this way). Every statement issued through it
//           later fails at once with a DatabaseException whose message is
//           "error database_closed"; close() again does nothing. Other holds
//           of the connection are not touched: their statements, issued
//           before or after, still run.
// The connection itself closes when its last hold is released, once the
// statements issued before that release have run; the factory then forgets
// the path, so the next openDatabase() of it makes a new connection. A
// statement that fails leaves the connection as it is.
//
// Threads: a handle belongs to the thread of the event loop that opened it.
// Every call returns at once; its statement runs on the factory's worker and
// the future completes on the calling thread's event loop (a posted task; the
// awaiting coroutine resumes in that task's microtasks).
// Order: statements through one handle run one at a time, in the order the
// calls were made; answers arrive in that order too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/sqlite/record.h"
#include "platform/sqlite/statement_row.h"
#include "platform/sqlite/value.h"

namespace sqlite {

namespace detail {
struct HandleState;
}

// One statement of a transaction (Database::transaction).
struct TransactionStep {
  std::string sql;
  // Empty: the statement runs once, without arguments. Otherwise it is
  // prepared once and run for every set of arguments this gives: called on
  // the worker thread before each run, it fills `args` (left as the previous
  // call left them) and returns true, or returns false when there are no
  // more. It may only touch what it owns, and it is destroyed on the worker.
  std::function<bool(std::vector<Value>& args)> nextArgs;
};

class Database {
 public:
  // No connection: every statement fails with "error database_closed".
  Database() = default;

  // The absolute, normalised path it was opened with ("" for the private
  // temporary database, ":memory:" for an in-memory one).
  const std::string& path() const;
  // False once this hold was released.
  bool isOpen() const;

  // Each runs exactly one statement; `args` are bound to its parameters in
  // order (their number must match).
  async::Future<std::vector<Record>> rawQuery(std::string sql, std::vector<Value> args = {}) const;
  // The same query, with each row handed to `onRow` as it is stepped instead
  // of all rows kept: a table far larger than its text is never held whole.
  // `onRow` runs on the factory's worker thread; whatever it fills belongs to
  // the worker until the future completes, and to the caller afterwards.
  async::Future<void> rawQueryEach(std::string sql, std::vector<Value> args, RowVisitor onRow) const;
  // The row id of the last row inserted through this connection.
  async::Future<int64_t> rawInsert(std::string sql, std::vector<Value> args = {}) const;
  // The number of rows deleted.
  async::Future<int64_t> rawDelete(std::string sql, std::vector<Value> args = {}) const;
  async::Future<void> execute(std::string sql, std::vector<Value> args = {}) const;

  // INSERT INTO table (columns of `values`, in order) VALUES (?, ...), one
  // parameter per column; an empty Record inserts DEFAULT VALUES. The row id.
  async::Future<int64_t> insert(std::string table, Record values) const;
  // UPDATE table SET c1 = ?, ... [WHERE where]; the values of `values` are
  // bound first, then `whereArgs`. `where` is SQL text and must never carry
  // outside input: pass values as arguments. The number of rows changed.
  async::Future<int64_t> update(std::string table, Record values, std::string where = {},
                                std::vector<Value> whereArgs = {}) const;
  // DELETE FROM table: every row. The number of rows deleted.
  async::Future<int64_t> deleteAll(std::string table) const;
  // Table and column names above are written as SQL identifiers: as they
  // stand when they are plain names and no keyword, otherwise quoted.

  // Runs `steps` in order inside one transaction (BEGIN IMMEDIATE ... COMMIT)
  // as a single call of the worker: no other statement, of this handle or
  // of any other holder of the connection, runs between them, so every other
  // caller sees the database as it was before or as it is after, never in
  // between. The first failure (of a step or of the commit) rolls the
  // transaction back, leaving the database as it was, and fails the future
  // with that failure. A connection that is already inside a transaction
  // (begun through execute()) refuses it: SQLite allows no nesting.
  async::Future<void> transaction(std::vector<TransactionStep> steps) const;

  async::Future<void> close() const;

  // Whether both are holds of one connection (two opens of one path while it
  // stays open give equal handles).
  bool operator==(const Database& other) const;

 private:
  friend class DatabaseFactory;
  explicit Database(std::shared_ptr<detail::HandleState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::HandleState> state_;
};

}  // namespace sqlite
