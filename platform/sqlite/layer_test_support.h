/*
 * Gives each test a fresh temporary folder, an event loop that the test drives itself, and a
 * factory whose statement observer records each SQL text and the thread that ran it. SetUp
 * installs an unhandled-error handler that collects descriptions. TearDown destroys the factory
 * first, then runs the loop's ready tasks so that answers posted during shutdown are delivered,
 * then puts back the old handler and expects nothing was collected. await and failureOf spin the
 * loop until a future is done, so tests read like plain sequential code.
 */
#pragma once
// Test fixture for the access layer: a real event loop, a factory whose
// default folder is a fresh temporary folder, and the SQL text of every
// statement as it reached SQLite.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/future.h"
#include "platform/sqlite/database_factory.h"

namespace sqlite::testing {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::random_device rd;
    // Two random draws name the folder, so test processes running side by side are unlikely to
    // pick the same one.
    path = std::filesystem::temp_directory_path() / ("sqlite-layer-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(path, ec);
  }
};

class LayerTest : public ::testing::Test {
 protected:
  TempFolder folder;
  async::EventLoop loop;
  std::vector<std::string> unhandled;
  async::UnhandledErrorHandler previousHandler;

  // The observer runs on whichever thread executes the statement, so these lists are read and
  // written only under this lock.
  std::mutex seenMutex;
  std::vector<std::string> seenSql;                // guarded by seenMutex
  std::vector<std::thread::id> seenThreads;        // guarded by seenMutex

  std::unique_ptr<DatabaseFactory> factory;

  void SetUp() override {
    previousHandler = async::setUnhandledErrorHandler(
        [this](const std::exception_ptr& e) { unhandled.push_back(async::describeError(e)); });
    factory = std::make_unique<DatabaseFactory>(makeOptions());
  }
  void TearDown() override {
    // The factory goes before the handler is put back, so any error its shutdown reports is still
    // collected and checked.
    factory.reset();
    loop.runReadyTasks();
    async::setUnhandledErrorHandler(previousHandler);
    EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  }

  DatabaseFactory::Options makeOptions() {
    DatabaseFactory::Options options;
    options.defaultFolder = folder.path / "default";
    options.statementObserver = [this](const std::string& sql) {
      std::lock_guard<std::mutex> lock(seenMutex);
      seenSql.push_back(sql);
      seenThreads.push_back(std::this_thread::get_id());
    };
    return options;
  }

  std::vector<std::string> statements() {
    std::lock_guard<std::mutex> lock(seenMutex);
    return seenSql;
  }
  void forgetStatements() {
    std::lock_guard<std::mutex> lock(seenMutex);
    seenSql.clear();
  }

  template <class T>
  void waitFor(const async::Future<T>& f) {
    // When runUntil reports false, the call counts as never answered and the test fails with a
    // runtime_error instead of waiting forever.
    if (!loop.runUntil([&] { return f.isDone(); })) throw std::runtime_error("the database call never answered");
  }
  template <class T>
  T await(const async::Future<T>& f) {
    waitFor(f);
    // A void future has no value to return, so only its error is surfaced.
    if constexpr (!std::is_void_v<T>) return f.value();
    else if (f.hasError()) std::rethrow_exception(f.error());
  }
  // The failure of `f`, which must fail with a DatabaseException.
  template <class T>
  DatabaseException failureOf(const async::Future<T>& f) {
    waitFor(f);
    try {
      // Rethrowing and catching is how the stored exception is sorted by type.
      if (f.hasError()) std::rethrow_exception(f.error());
    } catch (const DatabaseException& e) {
      return e;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a database failure: " << e.what();
      return DatabaseException::raised("wrong kind of failure");
    }
    ADD_FAILURE() << "the call succeeded";
    return DatabaseException::raised("no failure");
  }

  Database open(const std::string& path) { return await(factory->openDatabase(path)); }
};

}  // namespace sqlite::testing
