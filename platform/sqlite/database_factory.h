#pragma once
// The database factory: opens databases by path and runs every call on one
// background worker thread, which starts with the first call and owns the
// open connections.
//
// Guarantees:
//  - One connection per path. Paths are made absolute and normalised; a
//    relative path is taken against the default folder. Opens run one at a
//    time; an open of a path that is open shares its connection. Each open
//    takes a hold of the connection and each close releases its own hold
//    (database.h): the connection closes when no hold is left, so a close
//    never cuts off another holder.
//  - A missing database file is created, with its missing folders. The empty
//    path opens SQLite's private temporary database (no file is left
//    anywhere); ":memory:" opens an in-memory one.
//  - Every call, of every handle, runs on the worker in the order it was
//    made, and is answered in that order on the event loop it was made on.
//    Because coroutines run eagerly and continuations run in the microtasks
//    of the task that delivered an answer, two operations started in one step
//    (open, statement, close each) issue their statements before either can
//    issue its close: both statements run, in the order the operations were
//    started, on the one connection.
//
// Threads: construct, call and destroy the factory on one thread that has an
// event loop. Answers are posted to the calling thread's loop.
// Shutdown: the destructor lets the calls already made run (their answers
// are posted, so the loops must outlive the factory), closes every
// connection and joins the worker; calls made afterwards through a handle
// fail with "error database_closed".

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/database_exception.h"

namespace sqlite {

namespace detail {
struct Core;
}

class DatabaseFactory {
 public:
  struct Options {
    // Where relative paths lead; empty: "databases" in the current directory.
    std::filesystem::path defaultFolder;
    // Told each statement's SQL text just before SQLite prepares it (worker thread).
    std::function<void(const std::string& sql)> statementObserver;
  };

  DatabaseFactory();
  explicit DatabaseFactory(Options options);
  ~DatabaseFactory();
  DatabaseFactory(const DatabaseFactory&) = delete;
  DatabaseFactory& operator=(const DatabaseFactory&) = delete;

  // Opens (read-write, creating it when missing) the database at `path`, or
  // answers with the open handle of that path.
  async::Future<Database> openDatabase(std::string path);

  // The key that openDatabase() uses for `path` (UTF-8).
  std::string absolutePath(const std::string& path) const;
  const std::filesystem::path& defaultFolder() const;

  bool hasWorkerStarted() const;

 private:
  std::shared_ptr<detail::Core> core_;
};

// The factory that the app's database operations use. Installed by the app's
// entry; tests install their own. Loop thread only.
void setDefaultDatabaseFactory(std::shared_ptr<DatabaseFactory> factory);
// Throws std::logic_error when none is installed.
std::shared_ptr<DatabaseFactory> defaultDatabaseFactory();

}  // namespace sqlite
