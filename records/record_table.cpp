#include "records/record_table.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "platform/sqlite/database_factory.h"

namespace app {

namespace {

// The only names that reach the SQL text of an update.
constexpr std::array<std::string_view, 4> kColumns = {"UID", "Name", "Grp", "AccTime"};

// Each call and its co_await are separate statements: GCC 12 mishandles some
// temporaries inside a co_await expression.

}  // namespace

async::Future<void> addNewRow(std::string path, sqlite::Record row) {
  async::Future<sqlite::Database> opening = sqlite::defaultDatabaseFactory()->openDatabase(path);
  sqlite::Database db = co_await opening;
  async::Future<int64_t> inserting = db.insert("data", std::move(row));
  co_await inserting;
  async::Future<void> closing = db.close();
  co_await closing;
}

async::Future<std::vector<sqlite::Record>> readRecord(std::string path) {
  async::Future<sqlite::Database> opening = sqlite::defaultDatabaseFactory()->openDatabase(path);
  sqlite::Database db = co_await opening;
  async::Future<std::vector<sqlite::Record>> querying = db.rawQuery("SELECT * FROM data");
  std::vector<sqlite::Record> rows = co_await std::move(querying);
  async::Future<void> closing = db.close();
  co_await closing;
  co_return std::move(rows);
}

async::Future<void> updateRecord(std::string path, sqlite::Value newValue, std::string columnName,
                                 sqlite::Value earlierValue, sqlite::Value uid) {
  bool known = false;
  for (std::string_view c : kColumns) known = known || c == columnName;
  if (!known)
    throw std::invalid_argument("updateRecord: \"" + columnName + "\" is not one of the columns UID, Name, Grp, AccTime");

  auto matches = [](const sqlite::Value& v) { return v.isNull() ? " IS ?" : " = ?"; };
  std::string where = columnName + matches(earlierValue);
  std::vector<sqlite::Value> whereArgs = {std::move(earlierValue)};
  if (columnName != "UID") {
    where += std::string(" AND UID") + matches(uid);
    whereArgs.push_back(std::move(uid));
  }
  async::Future<sqlite::Database> opening = sqlite::defaultDatabaseFactory()->openDatabase(path);
  sqlite::Database db = co_await opening;
  async::Future<int64_t> updating =
      db.update("data", sqlite::Record{{columnName, std::move(newValue)}}, where, std::move(whereArgs));
  co_await updating;
  async::Future<void> closing = db.close();
  co_await closing;
}

async::Future<void> deleteRecord(std::string path, sqlite::Value uid) {
  // The UID as the table stores it: an integer never equals its text in a
  // column without a declared type, and NULL matches only with IS.
  const char* statement = uid.isNull() ? "DELETE FROM data WHERE UID IS ?" : "DELETE FROM data WHERE UID = ?";
  async::Future<sqlite::Database> opening = sqlite::defaultDatabaseFactory()->openDatabase(path);
  sqlite::Database db = co_await opening;
  async::Future<int64_t> deleting = db.rawDelete(statement, {std::move(uid)});
  co_await deleting;
  async::Future<void> closing = db.close();
  co_await closing;
}

}  // namespace app
