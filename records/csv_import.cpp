#include "records/csv_import.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/csv/csv_reader.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/files/text_file.h"
#include "platform/files/utf8.h"
#include "platform/sqlite/database_exception.h"
#include "platform/sqlite/database_factory.h"

namespace app {

namespace {

// Each call and its co_await are separate statements: GCC 12 mishandles some
// temporaries inside a co_await expression.

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string columnList(const std::vector<std::string>& header, std::string_view suffix) {
  std::string out;
  for (const auto& name : header) {
    if (!out.empty()) out += ", ";
    out += quotedColumnName(name);
    out += suffix;
  }
  return out;
}

sqlite::Value boundValue(const std::string& columnName, const csv::Value& value) {
  // Only the column headed exactly "UID" keeps a parsed number as a number.
  if (columnName != "UID") return sqlite::Value(csv::textOf(value));
  if (auto* integer = std::get_if<int64_t>(&value)) return sqlite::Value(*integer);
  if (auto* number = std::get_if<double>(&value)) return sqlite::Value(*number);
  return sqlite::Value(std::get<std::string>(value));
}

}  // namespace

std::string quotedColumnName(std::string_view name) {
  std::string out = "\"";
  for (char c : trimmed(name)) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

async::Future<void> importCSVToTable(std::string path) {
  async::Future<sqlite::Database> opening = sqlite::defaultDatabaseFactory()->openDatabase(path);
  sqlite::Database db = co_await opening;

  dialogs::OpenFileOptions options{.filter = dialogs::FileFilter{"Files (*.csv)", "*.csv"}};
  async::Future<dialogs::PathAnswer> dialog = dialogs::openFileDialog(std::move(options));
  dialogs::PathAnswer file = co_await dialog;
  if (!file) {
    async::Future<void> closing = db.close();
    co_await closing;
    co_return;
  }

  try {
    async::Future<int64_t> emptying = db.deleteAll("data");
    co_await emptying;
  } catch (const std::exception& e) {
    // A database without the table has no rows to delete; the table is made
    // from the header below.
    if (!sqlite::isNoSuchTableError(e)) throw;
  }

  async::Future<std::string> reading = files::readTextFileAsync(*file);
  std::string bytes = co_await reading;
  const std::vector<csv::Row> rows = csv::readCsv(files::dropByteOrderMark(bytes));
  if (rows.empty()) {
    async::Future<void> closing = db.close();
    co_await closing;
    co_return;
  }

  std::vector<std::string> header;
  for (const csv::Value& value : rows[0]) header.push_back(csv::textOf(value));

  async::Future<void> creating = db.execute("CREATE TABLE IF NOT EXISTS data (" + columnList(header, " TEXT") + ")");
  co_await creating;

  std::string placeholders;
  for (size_t i = 0; i < header.size(); ++i) placeholders += i ? ", ?" : "?";
  const std::string insert = "INSERT INTO data (" + columnList(header, "") + ") VALUES (" + placeholders + ")";

  for (size_t r = 1; r < rows.size(); ++r) {
    const csv::Row& row = rows[r];
    if (row.size() < header.size())
      throw std::out_of_range("CSV row " + std::to_string(r + 1) + " of " + *file + " has " +
                              std::to_string(row.size()) + " fields; its header names " +
                              std::to_string(header.size()) + " columns");
    std::vector<sqlite::Value> values;
    values.reserve(header.size());
    for (size_t c = 0; c < header.size(); ++c) values.push_back(boundValue(header[c], row[c]));
    async::Future<int64_t> inserting = db.rawInsert(insert, std::move(values));
    co_await inserting;
  }

  async::Future<void> closing = db.close();
  co_await closing;
}

}  // namespace app
