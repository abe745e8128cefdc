#pragma once
// Inside the database factory: the state shared by the factory and its
// handles. Not for use outside platform/sqlite.
//
// Who touches what:
//  - `byPath` and `byId` (the open connections and their holds) only on the
//    worker thread;
//  - a HandleState (one hold) on the loop thread of its handle.
//
// Holds: every open that succeeds takes one hold of its path's connection
// (openOnWorker), and every hold is released once (releaseOnWorker), by
// Database::close() or, when nobody closed it, when the last copy of its
// handle goes away. The connection closes when its last hold is released.
// Both run on the worker in the order the calls were made, so an open issued
// before a release keeps the connection alive for its holder.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/background.h"
#include "platform/async/future.h"
#include "platform/sqlite/database_exception.h"
#include "platform/sqlite/database_factory.h"
#include "platform/sqlite/sqlite_connection.h"
#include "platform/sqlite/worker.h"

namespace sqlite::detail {

inline constexpr const char* kBeginTransaction = "BEGIN IMMEDIATE";

struct Core;

struct HandleState {
  HandleState(std::weak_ptr<Core> c, uint64_t i, std::string p) : core(std::move(c)), id(i), path(std::move(p)) {}
  // Releases the hold when no close() did.
  ~HandleState();
  HandleState(const HandleState&) = delete;
  HandleState& operator=(const HandleState&) = delete;

  std::weak_ptr<Core> core;
  uint64_t id = 0;  // of the connection
  std::string path;
  bool closed = false;  // this hold has been released
};

struct Core {
  explicit Core(DatabaseFactory::Options o);
  ~Core() { shutdown(); }
  // Runs the calls already made, joins the worker and closes every
  // connection; when the ending process has already killed the worker,
  // leaves the connections to the system.
  void shutdown();

  // Runs `work` on the worker and completes the future with its result (or
  // its exception) on the calling thread's loop.
  template <class T, class Work>
  async::Future<T> call(Work work);

  // Worker thread.
  // Takes a hold of the path's connection, opening it when there is none.
  uint64_t openOnWorker(const std::string& path);
  SqliteConnection& connectionOnWorker(uint64_t id, const std::string& sql, const std::string& path);
  // Releases one hold; the last one closes the connection.
  void releaseOnWorker(uint64_t id);
  void transactionOnWorker(uint64_t id, const std::string& path, const std::vector<TransactionStep>& steps);
  SqliteConnection::Outcome runOnWorker(uint64_t id, const std::string& path, const std::string& sql,
                                        const std::vector<Value>& args, const RowVisitor& onRow = {});

  // Loop thread: releases a hold without waiting for it (a handle that
  // went away unclosed).
  void releaseLater(uint64_t id);

  DatabaseFactory::Options options;

  struct Open {
    uint64_t id;
    std::unique_ptr<SqliteConnection> connection;
    int holds = 0;
  };
  std::map<std::string, Open> byPath;
  std::map<uint64_t, Open*> byId;  // into byPath, whose nodes stay put
  uint64_t nextId = 1;

  // Last, so that it stops (running what is queued) before the maps go.
  Worker worker;
};

template <class T, class Work>
async::Future<T> Core::call(Work work) {
  async::Completer<T> completer;
  async::Future<T> future = completer.future();
  async::EventLoop* loop = &completer.loop();
  bool taken = worker.submit([loop, completer, work = std::move(work)]() mutable {
    async::answerOn(*loop, std::move(completer), work);
  });
  if (!taken) completer.completeError(std::make_exception_ptr(DatabaseException::raised(kDatabaseClosed)));
  return future;
}

}  // namespace sqlite::detail
