#pragma once
// One open SQLite connection, used by the database worker only (never by two
// threads at once). Every failure is thrown as a DatabaseException that names
// the statement and the database path.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlite/binding.h"
#include "platform/sqlite/record.h"
#include "platform/sqlite/statement_row.h"

namespace sqlite {

class SqliteConnection {
 public:
  // Opens (creating when missing) the database at `fileName`: a UTF-8 path,
  // "" for SQLite's private temporary database, or ":memory:".
  static std::unique_ptr<SqliteConnection> open(const Binding& binding, const std::string& fileName);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  struct Outcome {
    std::vector<Record> rows;
    int64_t changes = 0;
    int64_t lastInsertRowId = 0;
  };

  // Runs exactly one statement with `args` bound to its parameters in order.
  // The number of arguments must match the number of parameters, and the text
  // must hold a single statement: anything else fails before it runs.
  // With `onRow`, each row goes to it as it is stepped (and is gone after the
  // call) instead of into the outcome.
  Outcome run(const std::string& sql, const std::vector<Value>& args, const RowVisitor& onRow = {});

  // Prepares `sql` once and runs it for every set of arguments that
  // `nextArgs` gives: it fills `args` (which keeps what the previous call
  // left in it) and returns true, or returns false when there are no more.
  // Rows the statement returns are dropped. Stops at the first failure.
  void runEach(const std::string& sql, const std::function<bool(std::vector<Value>& args)>& nextArgs);

  // True while a transaction is open (SQLite is not in autocommit mode).
  bool inTransaction() const;

  // `name` as an SQL identifier: as it stands when it is a plain name that is
  // not a keyword, otherwise in double quotes with inner quotes doubled.
  std::string identifier(const std::string& name) const;

  const std::string& fileName() const { return fileName_; }

 private:
  SqliteConnection(const capi::Api& api, capi::sqlite3* db, std::string fileName)
      : api_(api), db_(db), fileName_(std::move(fileName)) {}
  [[noreturn]] void fail(const std::string& sql) const;
  // The one statement of `sql`, prepared; the caller finalizes it.
  capi::sqlite3_stmt* prepare(const std::string& sql) const;
  void bind(capi::sqlite3_stmt* stmt, const std::string& sql, const std::vector<Value>& args) const;
  const std::string& where() const;
  const capi::Api& api_;
  capi::sqlite3* db_;
  std::string fileName_;
};

}  // namespace sqlite
