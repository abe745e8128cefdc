#include "records/csv_import.h"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/async/background.h"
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

// The chosen file, read, decoded, parsed and checked: everything that can
// go wrong with the file itself has gone wrong before the table is touched.
struct ImportFile {
  std::vector<std::string> header;  // empty: the file has no rows
  std::shared_ptr<const csv::Table> rows;  // the header is row 0
};

// Runs off the UI loop: a large file takes a while.
ImportFile readImportFile(const std::string& file) {
  std::string text = files::readTextFile(file);
  text.erase(0, text.size() - files::dropByteOrderMark(text).size());
  // Parsed in place: the file is in memory once.
  csv::Table table = csv::readTable(std::move(text));
  ImportFile out;
  if (table.rowCount() == 0) return out;
  for (size_t c = 0; c < table.fieldCount(0); ++c) out.header.emplace_back(table.text(0, c));
  for (size_t r = 1; r < table.rowCount(); ++r) {
    if (table.fieldCount(r) < out.header.size())
      throw std::out_of_range("CSV row " + std::to_string(r + 1) + " of " + file + " has " +
                              std::to_string(table.fieldCount(r)) + " fields; its header names " +
                              std::to_string(out.header.size()) + " columns");
  }
  out.rows = std::make_shared<const csv::Table>(std::move(table));
  return out;
}

// The bound values of each data row, one per header name, made on the
// database worker as the insert needs them.
class BoundRows {
 public:
  BoundRows(std::shared_ptr<const csv::Table> rows, const std::vector<std::string>& header) : rows_(std::move(rows)) {
    // Only the column headed exactly "UID" keeps a number as a number.
    for (const auto& name : header) isUid_.push_back(name == "UID");
  }

  bool operator()(std::vector<sqlite::Value>& args) {
    if (next_ >= rows_->rowCount()) return false;
    args.resize(isUid_.size());
    for (size_t c = 0; c < isUid_.size(); ++c)
      args[c] = isUid_[c] ? uidValue(c) : sqlite::Value(rows_->text(next_, c));
    ++next_;
    return true;
  }

 private:
  sqlite::Value uidValue(size_t column) const {
    const csv::Value value = rows_->value(next_, column);
    if (auto* integer = std::get_if<int64_t>(&value)) return sqlite::Value(*integer);
    if (auto* number = std::get_if<double>(&value)) return sqlite::Value(*number);
    return sqlite::Value(std::get<std::string>(value));
  }

  std::shared_ptr<const csv::Table> rows_;
  std::vector<bool> isUid_;
  size_t next_ = 1;  // row 0 is the header
};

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

  async::Future<ImportFile> reading = async::runInBackground([file = *file] { return readImportFile(file); });
  ImportFile import = co_await reading;

  if (import.header.empty()) {
    // No rows: the import only empties the table, and a database without
    // it has nothing to empty. One statement, so it is whole by itself.
    try {
      async::Future<int64_t> emptying = db.deleteAll("data");
      co_await emptying;
    } catch (const std::exception& e) {
      if (!sqlite::isNoSuchTableError(e)) throw;
    }
    async::Future<void> closing = db.close();
    co_await closing;
    co_return;
  }

  // All or nothing: a failure anywhere rolls the table back to what it was,
  // rows and existence. Making the table before emptying it spares the
  // emptying a missing table; inside one transaction nobody sees the order.
  std::vector<sqlite::TransactionStep> steps;
  steps.push_back({"CREATE TABLE IF NOT EXISTS data (" + columnList(import.header, " TEXT") + ")", {}});
  steps.push_back({"DELETE FROM data", {}});
  if (import.rows->rowCount() > 1) {
    std::string placeholders;
    for (size_t i = 0; i < import.header.size(); ++i) placeholders += i ? ", ?" : "?";
    steps.push_back({"INSERT INTO data (" + columnList(import.header, "") + ") VALUES (" + placeholders + ")",
                     BoundRows(std::move(import.rows), import.header)});
  }
  async::Future<void> replacing = db.transaction(std::move(steps));
  co_await replacing;

  async::Future<void> closing = db.close();
  co_await closing;
}

}  // namespace app
