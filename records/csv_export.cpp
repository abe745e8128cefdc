#include "records/csv_export.h"

#include <array>
#include <iostream>
#include <memory>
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

// Calls `visit` with the text of each of the record's six export fields.
// Texts come straight from the Record; only numbers, NULL and bytes get a
// (short) text of their own.
template <class Visit>
void forEachField(const sqlite::Record& record, Visit&& visit) {
  for (std::string_view column : kExportColumns) {
    const sqlite::Value* value = record.find(column);
    if (value && value->isText())
      visit(std::string_view(value->text()));
    else
      visit(std::string_view(value ? textOf(*value) : csv::textOf(csv::Field())));
  }
}

// The file's text, built in one buffer: the header, then CR LF and a row per record.
class ExportText {
 public:
  ExportText() {
    for (std::string_view column : kExportColumns) field(column);
  }
  // Room for `bytes` more.
  void reserve(size_t bytes) { text_.reserve(text_.size() + bytes); }
  void add(const sqlite::Record& record) {
    text_ += "\r\n";
    first_ = true;
    forEachField(record, [this](std::string_view text) { field(text); });
  }
  std::string take() { return std::move(text_); }

  // The bytes that add() appends for `record`.
  static size_t sizeOf(const sqlite::Record& record) {
    size_t size = 2 + kExportColumns.size() - 1;
    forEachField(record, [&](std::string_view text) { size += csv::fieldSize(text); });
    return size;
  }

 private:
  void field(std::string_view text) {
    if (!first_) text_ += ',';
    first_ = false;
    csv::appendField(text_, text);
  }
  std::string text_;
  bool first_ = true;
};

// The folder dialog, then the file.
async::Future<void> saveExport(std::string text) {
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
      db.rawQueryEach("SELECT * FROM data", {}, [text](const sqlite::Record& record) { text->add(record); });
  co_await querying;
  async::Future<void> closing = db.close();
  co_await closing;
  async::Future<void> saving = saveExport(text->take());
  co_await saving;
}

async::Future<void> exportToCSV(std::vector<sqlite::Record> records) {
  ExportText text;
  size_t size = 0;
  for (const sqlite::Record& record : records) size += ExportText::sizeOf(record);
  text.reserve(size);
  for (const sqlite::Record& record : records) text.add(record);
  records = {};  // the text is all the rest needs
  async::Future<void> saving = saveExport(text.take());
  co_await saving;
}

}  // namespace app
