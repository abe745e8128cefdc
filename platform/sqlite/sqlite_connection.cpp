#include "platform/sqlite/sqlite_connection.h"

#include <cctype>
#include <utility>

#include "platform/sqlite/database_exception.h"
#include "platform/sqlite/row_blocks.h"

namespace sqlite {

namespace {

// Finalizes on every way out of a run.
struct StatementOwner {
  const capi::Api& api;
  capi::sqlite3_stmt* stmt = nullptr;
  ~StatementOwner() {
    if (stmt) api.finalize(stmt);
  }
};

bool onlyBlanksAndComments(const capi::Api& api, capi::sqlite3* db, const char* tail) {
  capi::sqlite3_stmt* next = nullptr;
  const char* rest = nullptr;
  int rc = api.prepare_v2(db, tail, -1, &next, &rest);
  if (next) api.finalize(next);
  return rc == capi::kOk && next == nullptr;
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const Binding& binding, const std::string& fileName) {
  const capi::Api& api = binding.api();
  capi::sqlite3* db = nullptr;
  // Only the worker uses a connection, one call at a time, so SQLite need not
  // lock it around every call (that was a sixth of a large read's time).
  int rc = api.open_v2(fileName.c_str(), &db, capi::kOpenReadWrite | capi::kOpenCreate | capi::kOpenNoMutex, nullptr);
  if (rc != capi::kOk) {
    std::string message = db ? api.errmsg(db) : api.errstr(rc);
    int code = db ? api.extended_errcode(db) : rc;
    api.close_v2(db);
    throw DatabaseException::fromSqlite(message, code, api.errstr(code), {}, fileName.empty() ? "(temporary database)" : fileName);
  }
  api.extended_result_codes(db, 1);
  // Double-quoted strings keep SQLite's default (taken as a string where no
  // such column exists): files made by other tools may carry triggers and
  // views written that way, and their bodies are compiled inside our own
  // statements. Our own SQL never leans on it: it writes strings in single
  // quotes or binds them, and double-quotes names only where a name must
  // stand (table and column lists), never in an expression.
  return std::unique_ptr<SqliteConnection>(new SqliteConnection(api, db, fileName));
}

SqliteConnection::~SqliteConnection() { api_.close_v2(db_); }

void SqliteConnection::fail(const std::string& sql) const {
  int code = api_.extended_errcode(db_);
  throw DatabaseException::fromSqlite(api_.errmsg(db_), code, api_.errstr(code), sql, where());
}

const std::string& SqliteConnection::where() const {
  static const std::string temporary = "(temporary database)";
  return fileName_.empty() ? temporary : fileName_;
}

capi::sqlite3_stmt* SqliteConnection::prepare(const std::string& sql) const {
  StatementOwner owner{api_};
  const char* tail = nullptr;
  if (api_.prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()) + 1, &owner.stmt, &tail) != capi::kOk) fail(sql);
  if (!owner.stmt) throw DatabaseException::raised("error: no statement", sql, where());
  if (tail && *tail && !onlyBlanksAndComments(api_, db_, tail))
    throw DatabaseException::raised("error: more than one statement", sql, where());
  return std::exchange(owner.stmt, nullptr);
}

void SqliteConnection::bind(capi::sqlite3_stmt* stmt, const std::string& sql, const std::vector<Value>& args) const {
  int parameters = api_.bind_parameter_count(stmt);
  if (parameters != static_cast<int>(args.size()))
    throw DatabaseException::raised("error: " + std::to_string(args.size()) + " arguments for " +
                                        std::to_string(parameters) + " parameters",
                                    sql, where());
  for (int i = 0; i < parameters; ++i) {
    const Value& v = args[static_cast<size_t>(i)];
    int rc = capi::kOk;
    switch (v.type()) {
      case Value::Type::Null:
        rc = api_.bind_null(stmt, i + 1);
        break;
      case Value::Type::Integer:
        rc = api_.bind_int64(stmt, i + 1, v.integer());
        break;
      case Value::Type::Real:
        rc = api_.bind_double(stmt, i + 1, v.real());
        break;
      case Value::Type::Text:
        rc = api_.bind_text(stmt, i + 1, v.text().data(), static_cast<int>(v.text().size()), capi::transient());
        break;
      case Value::Type::Bytes: {
        // A null pointer would bind NULL; an empty blob needs a real address.
        static const uint8_t kEmpty = 0;
        const uint8_t* data = v.bytes().empty() ? &kEmpty : v.bytes().data();
        rc = api_.bind_blob(stmt, i + 1, data, static_cast<int>(v.bytes().size()), capi::transient());
        break;
      }
    }
    if (rc != capi::kOk) fail(sql);
  }
}

void SqliteConnection::runEach(const std::string& sql,
                               const std::function<bool(std::vector<Value>& args)>& nextArgs) {
  StatementOwner owner{api_, prepare(sql)};
  std::vector<Value> args;
  while (nextArgs(args)) {
    bind(owner.stmt, sql, args);
    int rc;
    while ((rc = api_.step(owner.stmt)) == capi::kRow) {
    }
    if (rc != capi::kDone) fail(sql);
    // The step's outcome was read above; reset only rearms the statement.
    api_.reset(owner.stmt);
  }
}

bool SqliteConnection::inTransaction() const { return api_.get_autocommit(db_) == 0; }

SqliteConnection::Outcome SqliteConnection::run(const std::string& sql, const std::vector<Value>& args,
                                               const RowVisitor& onRow) {
  StatementOwner owner{api_, prepare(sql)};
  bind(owner.stmt, sql, args);

  Outcome outcome;
  const size_t columns = static_cast<size_t>(api_.column_count(owner.stmt));
  // One list of names for every row of the statement.
  auto names = std::make_shared<Record::Columns>();
  names->reserve(columns);
  for (size_t c = 0; c < columns; ++c) names->emplace_back(api_.column_name(owner.stmt, static_cast<int>(c)));
  const StatementRow current(api_, owner.stmt, *names);
  RowBlocks blocks(names);
  for (;;) {
    int rc = api_.step(owner.stmt);
    if (rc == capi::kDone) break;
    if (rc != capi::kRow) fail(sql);
    if (onRow) {
      onRow(current);
      continue;
    }
    blocks.startRow();
    for (size_t c = 0; c < columns; ++c) {
      const StatementRow::Cell cell = current.at(c);
      switch (cell.type) {
        case Value::Type::Text:
          blocks.addText(cell.stored);
          break;
        case Value::Type::Bytes:
          blocks.addBytes(cell.stored);
          break;
        default:
          blocks.addValue(cell.value());
          break;
      }
    }
    blocks.finishRow();
  }
  outcome.rows = blocks.takeRows();
  outcome.changes = api_.changes(db_);
  outcome.lastInsertRowId = api_.last_insert_rowid(db_);
  return outcome;
}

std::string SqliteConnection::identifier(const std::string& name) const {
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) plain = false;
  if (plain && !api_.keyword_check(name.data(), static_cast<int>(name.size()))) return name;
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace sqlite
