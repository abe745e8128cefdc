#include "records/csv_export.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/csv/csv_writer.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/files/text_file.h"
#include "platform/sqlite/database_factory.h"
#include "records/value_text.h"

namespace app {

namespace {

constexpr std::array<std::string_view, 6> kExportColumns = {"UID", "Name", "Grp", "AccTime", "Notes", "Grp2"};

// Each call and its co_await are separate statements: GCC 12 mishandles some
// temporaries inside a co_await expression.

// The text of a field that is not a text: numbers, NULL and bytes get a
// (short) text of their own; a column the row lacks is written null.
std::string otherFieldText(const sqlite::Value* value) {
  return value ? textOf(*value) : csv::textOf(csv::Field());
}

// Calls `visit` with the text of each of the record's six export fields.
// Texts come straight from the Record.
template <class Visit>
void forEachField(const sqlite::Record& record, Visit&& visit) {
  for (std::string_view column : kExportColumns) {
    const sqlite::Value* value = record.find(column);
    if (value && value->isText())
      visit(value->text());
    else
      visit(std::string_view(otherFieldText(value)));
  }
}

// Where each export column stands in a statement's rows (the first column of
// that exact name), or -1 when they have none.
using ColumnPlaces = std::array<int, kExportColumns.size()>;

ColumnPlaces placesIn(const sqlite::Record::Columns& columns) {
  ColumnPlaces places;
  for (size_t i = 0; i < kExportColumns.size(); ++i) {
    auto at = std::find(columns.begin(), columns.end(), kExportColumns[i]);
    places[i] = at == columns.end() ? -1 : static_cast<int>(at - columns.begin());
  }
  return places;
}

// The same for a row still in the statement: texts come straight from SQLite.
template <class Visit>
void forEachField(const sqlite::StatementRow& row, const ColumnPlaces& places, Visit&& visit) {
  for (int place : places) {
    if (place < 0) {
      visit(std::string_view(otherFieldText(nullptr)));
      continue;
    }
    const sqlite::StatementRow::Cell cell = row.at(static_cast<size_t>(place));
    if (cell.type == sqlite::Value::Type::Text) {
      visit(cell.stored);
    } else {
      const sqlite::Value value = cell.value();
      visit(std::string_view(otherFieldText(&value)));
    }
  }
}

// The file's text: the header, then CR LF and a row per record. Each row is
// put together in a small buffer that is used again for the next, then
// added to the text's blocks, so a large text is never copied as it grows.
class ExportText {
 public:
  ExportText() {
    for (std::string_view column : kExportColumns) field(column);
  }
  void add(const sqlite::Record& record) {
    startRow();
    forEachField(record, [this](std::string_view text) { field(text); });
  }
  void add(const sqlite::StatementRow& row) {
    // Every row of the statement has the same columns.
    if (!places_) places_ = placesIn(row.columns());
    startRow();
    forEachField(row, *places_, [this](std::string_view text) { field(text); });
  }
  files::BlockText take() {
    text_.append(row_);
    row_.clear();
    return std::move(text_);
  }

 private:
  void startRow() {
    text_.append(row_);
    row_.assign("\r\n");
    first_ = true;
  }
  void field(std::string_view text) {
    if (!first_) row_ += ',';
    first_ = false;
    csv::appendField(row_, text);
  }
  files::BlockText text_;
  std::string row_;
  bool first_ = true;
  std::optional<ColumnPlaces> places_;
};

// The folder dialog, then the file.
async::Future<void> saveExport(files::BlockText text) {
  async::Future<dialogs::PathAnswer> picking = dialogs::pickFolderDialog();
  dialogs::PathAnswer folder = co_await picking;
  if (!folder) {
    std::cout << "User canceled the directory picking" << std::endl;
    co_return;
  }
  // Only the fixed name is added to what the user picked.
  const std::string destination = *folder + "/" + kExportFileName;
  async::Future<void> writing = files::writeTextFileAsync(destination, std::move(text));
  co_await writing;
  std::cout << "CSV file saved at: " << destination << std::endl;
}

}  // namespace

async::Future<void> exportDataToCSV(std::string path) {
  // The statements of readRecord, but each row goes into the text as it is
  // read, so the table is never held as Records as well as text.
  async::Future<sqlite::Database> opening = sqlite::defaultDatabaseFactory()->openDatabase(path);
  sqlite::Database db = co_await opening;
  auto text = std::make_shared<ExportText>();
  async::Future<void> querying =
      db.rawQueryEach("SELECT * FROM data", {}, [text](const sqlite::StatementRow& row) { text->add(row); });
  co_await querying;
  async::Future<void> closing = db.close();
  co_await closing;
  async::Future<void> saving = saveExport(text->take());
  co_await saving;
}

async::Future<void> exportToCSV(std::vector<sqlite::Record> records) {
  ExportText text;
  for (const sqlite::Record& record : records) text.add(record);
  records = {};  // the text is all the rest needs
  async::Future<void> saving = saveExport(text.take());
  co_await saving;
}

}  // namespace app
