/*
 * Turns Database calls into work on the factory's worker. Each statement first checks that its
 * hold is still open, then copies the hold's id and path and queues a lambda through Core::call.
 * On the worker, that lambda builds the SQL and maps the connection's Outcome to the caller's
 * result type. Builders such as insert and update quote identifiers only there, where the
 * connection is at hand; raw calls pass their text through Raw. close() marks the shared
 * HandleState closed before it queues the release.
 */
#include "platform/sqlite/database.h"

#include <stdexcept>

#include "platform/sqlite/factory_core.h"

namespace sqlite {

namespace {

using detail::Core;
using detail::HandleState;

template <class T>
async::Future<T> closedFailure(const std::string& sql, const std::string& path) {
  // The failure is returned as an already-failed future, so a statement through a closed hold
  // never reaches the worker.
  return async::Future<T>::failedWith(DatabaseException::raised(kDatabaseClosed, sql, path));
}

// The core of a handle that may still run statements, or null.
std::shared_ptr<Core> liveCore(const std::shared_ptr<HandleState>& state) {
  // A hold marked closed counts as dead even while its Core lives on. A Core that has expired also
  // gives null.
  if (!state || state->closed) return nullptr;
  return state->core.lock();
}

// Runs one statement built on the worker (where identifiers can be checked
// against SQLite's keywords) and maps its outcome.
template <class T, class Build, class Map>
async::Future<T> statement(const std::shared_ptr<HandleState>& state, std::string shownSql, Build build, Map map,
                           RowVisitor onRow = {}) {
  auto core = liveCore(state);
  // state is null for a default-constructed Database, and the failure then carries an empty path.
  if (!core) return closedFailure<T>(shownSql, state ? state->path : std::string());
  Core* raw = core.get();
  // id and path are copied so the worker never reads the handle's state.
  uint64_t id = state->id;
  std::string path = state->path;
  return raw->call<T>([raw, id, path, build = std::move(build), map = std::move(map), onRow = std::move(onRow)]() {
    // identifier() needs the connection, so the final SQL exists only on the worker. shownSql is
    // what a closed-handle failure reports.
    auto [sql, args] = build(raw->connectionOnWorker(id, {}, path));
    return map(raw->runOnWorker(id, path, sql, args, onRow));
  });
}

// Builder for raw statements: it ignores the connection and returns the caller's text and
// arguments as given.
struct Raw {
  std::string sql;
  std::vector<Value> args;
  std::pair<std::string, std::vector<Value>> operator()(SqliteConnection&) const { return {sql, args}; }
};

async::Future<void> releaseOn(std::shared_ptr<Core> core, uint64_t id) {
  Core* raw = core.get();
  async::Future<void> releasing = core->call<void>([raw, id] { raw->releaseOnWorker(id); });  // see openOn
  // The co_await makes this a coroutine, so the returned future completes only after
  // releaseOnWorker has run.
  co_await releasing;
}

}  // namespace

const std::string& Database::path() const {
  // The static empty string lets path() return a reference even when there is no state.
  static const std::string none;
  return state_ ? state_->path : none;
}

bool Database::isOpen() const { return liveCore(state_) != nullptr; }

bool Database::operator==(const Database& other) const {
  // Two default handles compare equal, and a default handle never equals an opened one.
  if (!state_ || !other.state_) return state_ == other.state_;
  // owner_before in both directions is true only when the weak pointers share a control block, so
  // an equal id under a different Core does not count as equal.
  return state_->id == other.state_->id && !state_->core.owner_before(other.state_->core) &&
         !other.state_->core.owner_before(state_->core);
}

async::Future<std::vector<Record>> Database::rawQuery(std::string sql, std::vector<Value> args) const {
  // shown copies the text for the closed-handle failure, because sql itself is moved into Raw.
  std::string shown = sql;
  return statement<std::vector<Record>>(state_, shown, Raw{std::move(sql), std::move(args)},
                                        [](SqliteConnection::Outcome o) { return std::move(o.rows); });
}

async::Future<void> Database::rawQueryEach(std::string sql, std::vector<Value> args, RowVisitor onRow) const {
  std::string shown = sql;
  return statement<void>(state_, shown, Raw{std::move(sql), std::move(args)}, [](SqliteConnection::Outcome) {},
                         std::move(onRow));
}

async::Future<int64_t> Database::rawInsert(std::string sql, std::vector<Value> args) const {
  std::string shown = sql;
  return statement<int64_t>(state_, shown, Raw{std::move(sql), std::move(args)},
                            [](SqliteConnection::Outcome o) { return o.lastInsertRowId; });
}

async::Future<int64_t> Database::rawDelete(std::string sql, std::vector<Value> args) const {
  std::string shown = sql;
  return statement<int64_t>(state_, shown, Raw{std::move(sql), std::move(args)},
                            [](SqliteConnection::Outcome o) { return o.changes; });
}

async::Future<void> Database::execute(std::string sql, std::vector<Value> args) const {
  std::string shown = sql;
  return statement<void>(state_, shown, Raw{std::move(sql), std::move(args)}, [](SqliteConnection::Outcome) {});
}

async::Future<int64_t> Database::insert(std::string table, Record values) const {
  auto build = [table, values](SqliteConnection& c) {
    std::pair<std::string, std::vector<Value>> out;
    out.first = "INSERT INTO " + c.identifier(table);
    if (values.empty()) {
      out.first += " DEFAULT VALUES";
      return out;
    }
    std::string names, marks;
    for (const auto& [column, value] : values) {
      // The argument count doubles as the separator test: {a: 1, b: 2} gives "(a, b) VALUES (?,
      // ?)" with arguments [1, 2].
      if (!out.second.empty()) {
        names += ", ";
        marks += ", ";
      }
      names += c.identifier(column);
      marks += "?";
      out.second.push_back(value);
    }
    out.first += " (" + names + ") VALUES (" + marks + ")";
    return out;
  };
  return statement<int64_t>(state_, "INSERT INTO " + table, std::move(build),
                            [](SqliteConnection::Outcome o) { return o.lastInsertRowId; });
}

async::Future<int64_t> Database::update(std::string table, Record values, std::string where,
                                        std::vector<Value> whereArgs) const {
  // Only a live handle refuses empty values here; a closed one reports database_closed from
  // statement() instead.
  if (values.empty() && liveCore(state_))
    return async::Future<int64_t>::failedWith(
        DatabaseException::raised("error update needs at least one value", "UPDATE " + table, path()));
  auto build = [table, values, where, whereArgs](SqliteConnection& c) {
    std::pair<std::string, std::vector<Value>> out;
    out.first = "UPDATE " + c.identifier(table) + " SET ";
    for (const auto& [column, value] : values) {
      if (!out.second.empty()) out.first += ", ";
      out.first += c.identifier(column) + " = ?";
      out.second.push_back(value);
    }
    if (!where.empty()) out.first += " WHERE " + where;
    // Arguments follow the order of '?' in the text: the SET values first, then whereArgs.
    out.second.insert(out.second.end(), whereArgs.begin(), whereArgs.end());
    return out;
  };
  return statement<int64_t>(state_, "UPDATE " + table, std::move(build),
                            [](SqliteConnection::Outcome o) { return o.changes; });
}

async::Future<int64_t> Database::deleteAll(std::string table) const {
  auto build = [table](SqliteConnection& c) {
    return std::pair<std::string, std::vector<Value>>("DELETE FROM " + c.identifier(table), {});
  };
  return statement<int64_t>(state_, "DELETE FROM " + table, std::move(build),
                            [](SqliteConnection::Outcome o) { return o.changes; });
}

async::Future<void> Database::transaction(std::vector<TransactionStep> steps) const {
  auto core = liveCore(state_);
  // The failure names the begin statement, because a transaction has no single statement text.
  if (!core) return closedFailure<void>(detail::kBeginTransaction, state_ ? state_->path : std::string());
  Core* raw = core.get();
  uint64_t id = state_->id;
  std::string path = state_->path;
  // All steps run inside one worker call, so no other queued statement can run between them.
  return raw->call<void>([raw, id, path, steps = std::move(steps)] { raw->transactionOnWorker(id, path, steps); });
}

async::Future<void> Database::close() const {
  auto core = liveCore(state_);
  // When a copy has already closed, this returns at once, so a hold is released at most once.
  if (!state_ || state_->closed) return async::Future<void>::ready();
  // The flag is set before the release is queued, so later calls through any copy fail at once.
  // Statements queued earlier still run on the worker ahead of the release.
  state_->closed = true;
  // When the Core is already gone there is nothing left to release.
  if (!core) return async::Future<void>::ready();
  return releaseOn(core, state_->id);
}

}  // namespace sqlite
