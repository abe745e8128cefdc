#include "platform/sqlite/database_factory.h"

#include <stdexcept>
#include <system_error>

#include "platform/sqlite/binding.h"
#include "platform/sqlite/factory_core.h"
#include "platform/sqlite/utf8_path.h"

namespace sqlite {

namespace detail {

namespace {
bool isSpecialName(const std::string& path) { return path.empty() || path == ":memory:"; }
}  // namespace

Core::Core(DatabaseFactory::Options o) : options(std::move(o)) {}

void Core::shutdown() {
  if (!worker.stop()) {
    // The worker may have died inside SQLite, holding its locks.
    for (auto& [path, open] : byPath) open.connection.release();
  }
  byId.clear();
  byPath.clear();  // closes what is still open; the worker has ended
}

uint64_t Core::openOnWorker(const std::string& path) {
  auto it = byPath.find(path);
  if (it != byPath.end()) {
    ++it->second.holds;
    return it->second.id;
  }
  const Binding* binding = nullptr;
  try {
    binding = &Binding::instance();
  } catch (const BindingError& e) {
    throw DatabaseException::raised(std::string("error cannot load SQLite: ") + e.what(), {}, path);
  }
  if (!isSpecialName(path)) {
    std::error_code ec;
    std::filesystem::path folder = pathFromUtf8(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec)
      throw DatabaseException::raised("error cannot create the folder " + utf8FromPath(folder) + ": " + ec.message(),
                                      {}, path);
  }
  auto connection = SqliteConnection::open(*binding, path);
  uint64_t id = nextId++;
  Open& open = byPath[path] = Open{id, std::move(connection), 1};
  byId[id] = &open;
  return id;
}

SqliteConnection& Core::connectionOnWorker(uint64_t id, const std::string& sql, const std::string& path) {
  auto it = byId.find(id);
  if (it == byId.end()) throw DatabaseException::raised(kDatabaseClosed, sql, path);
  return *it->second->connection;
}

SqliteConnection::Outcome Core::runOnWorker(uint64_t id, const std::string& path, const std::string& sql,
                                           const std::vector<Value>& args, const RowVisitor& onRow) {
  SqliteConnection& connection = connectionOnWorker(id, sql, path);
  if (options.statementObserver) options.statementObserver(sql);
  return connection.run(sql, args, onRow);
}

void Core::transactionOnWorker(uint64_t id, const std::string& path, const std::vector<TransactionStep>& steps) {
  SqliteConnection& connection = connectionOnWorker(id, kBeginTransaction, path);
  auto run = [&](const std::string& sql) {
    if (options.statementObserver) options.statementObserver(sql);
    connection.run(sql, {});
  };
  // IMMEDIATE takes the write lock at once: a file that another program is
  // writing fails here, before anything has changed.
  run(kBeginTransaction);
  try {
    for (const TransactionStep& step : steps) {
      if (!step.nextArgs) {
        run(step.sql);
        continue;
      }
      if (options.statementObserver) options.statementObserver(step.sql);
      connection.runEach(step.sql, step.nextArgs);
    }
    run("COMMIT");
  } catch (...) {
    // SQLite ends the transaction itself after some failures (a full disk,
    // an I/O error); a failed COMMIT (a busy file) leaves it open.
    if (connection.inTransaction()) {
      try {
        run("ROLLBACK");
      } catch (...) {
        // The step's failure is the one to report; closing the connection
        // rolls back whatever is left.
      }
    }
    throw;
  }
}

void Core::releaseOnWorker(uint64_t id) {
  auto it = byId.find(id);
  if (it == byId.end()) return;
  if (--it->second->holds > 0) return;
  std::string path = it->second->connection->fileName();
  byId.erase(it);
  byPath.erase(path);  // closes it
}

void Core::releaseLater(uint64_t id) {
  // Nobody waits for it; a worker that has stopped has closed everything.
  worker.submit([this, id] { releaseOnWorker(id); });
}

HandleState::~HandleState() {
  if (closed) return;
  if (auto c = core.lock()) c->releaseLater(id);
}

}  // namespace detail

namespace {

// A function, not a lambda: the coroutine frame keeps its own copies.
async::Future<Database> openOn(std::shared_ptr<detail::Core> core, std::string path, Database (*wrap)(std::shared_ptr<detail::HandleState>)) {
  detail::Core* raw = core.get();
  // The call is made in a statement of its own: GCC 12 destroys lambda
  // temporaries inside a co_await expression twice.
  async::Future<uint64_t> opening = core->call<uint64_t>([raw, path] { return raw->openOnWorker(path); });
  uint64_t id = co_await opening;
  co_return wrap(std::make_shared<detail::HandleState>(core, id, path));
}

std::mutex gDefaultMutex;
std::shared_ptr<DatabaseFactory> gDefault;

}  // namespace

DatabaseFactory::DatabaseFactory() : DatabaseFactory(Options{}) {}

DatabaseFactory::DatabaseFactory(Options options) {
  if (options.defaultFolder.empty()) options.defaultFolder = std::filesystem::current_path() / "databases";
  options.defaultFolder = std::filesystem::absolute(options.defaultFolder).lexically_normal();
  core_ = std::make_shared<detail::Core>(std::move(options));
}

DatabaseFactory::~DatabaseFactory() { core_->shutdown(); }

std::string DatabaseFactory::absolutePath(const std::string& path) const {
  if (path.empty() || path == ":memory:") return path;
  std::filesystem::path p = pathFromUtf8(path);
  if (!p.is_absolute()) p = core_->options.defaultFolder / p;
  return utf8FromPath(p.lexically_normal());
}

const std::filesystem::path& DatabaseFactory::defaultFolder() const { return core_->options.defaultFolder; }

bool DatabaseFactory::hasWorkerStarted() const { return core_->worker.hasStarted(); }

async::Future<Database> DatabaseFactory::openDatabase(std::string path) {
  return openOn(core_, absolutePath(path), [](std::shared_ptr<detail::HandleState> s) { return Database(std::move(s)); });
}

void setDefaultDatabaseFactory(std::shared_ptr<DatabaseFactory> factory) {
  std::shared_ptr<DatabaseFactory> previous;
  {
    std::lock_guard<std::mutex> lock(gDefaultMutex);
    previous = std::move(gDefault);
    gDefault = std::move(factory);
  }
  // `previous` is destroyed here, outside the lock: that may join its worker.
}

std::shared_ptr<DatabaseFactory> defaultDatabaseFactory() {
  std::lock_guard<std::mutex> lock(gDefaultMutex);
  if (!gDefault) throw std::logic_error("No database factory is installed");
  return gDefault;
}

}  // namespace sqlite
