#include "records/csv_export.h"

#include <array>
#include <iostream>
#include <string_view>

#include "platform/csv/csv_writer.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/files/text_file.h"
#include "records/record_table.h"
#include "records/value_text.h"

namespace app {

namespace {

constexpr std::array<std::string_view, 6> kExportColumns = {"UID", "Name", "Grp", "AccTime", "Notes", "Grp2"};

// Each call and its co_await are separate statements: GCC 12 mishandles some
// temporaries inside a co_await expression.

}  // namespace

async::Future<void> exportDataToCSV(std::string path) {
  async::Future<std::vector<sqlite::Record>> reading = readRecord(std::move(path));
  std::vector<sqlite::Record> records = co_await reading;
  async::Future<void> exporting = exportToCSV(std::move(records));
  co_await exporting;
}

async::Future<void> exportToCSV(std::vector<sqlite::Record> records) {
  std::vector<csv::FieldRow> table;
  table.reserve(records.size() + 1);
  csv::FieldRow header;
  for (std::string_view column : kExportColumns) header.emplace_back(std::string(column));
  table.push_back(std::move(header));
  for (const sqlite::Record& record : records) {
    csv::FieldRow row;
    for (std::string_view column : kExportColumns) row.push_back(fieldOf(record.find(column)));
    table.push_back(std::move(row));
  }

  async::Future<dialogs::PathAnswer> picking = dialogs::pickFolderDialog();
  dialogs::PathAnswer folder = co_await picking;
  if (!folder) {
    std::cout << "User canceled the directory picking" << std::endl;
    co_return;
  }
  // Only the fixed name is added to what the user picked.
  const std::string destination = *folder + "/" + kExportFileName;
  async::Future<void> writing = files::writeTextFileAsync(destination, csv::writeCsv(table));
  co_await writing;
  std::cout << "CSV file saved at: " << destination << std::endl;
}

}  // namespace app
