// "Add Record" and the re-read of the list.

#include "records/my_app_state.h"
#include "records/record_table.h"

namespace app {

void MyAppState::reReadList() {
  setState([&] { data = readRecord(dbPath); });
}

void MyAppState::addRecordPressed() {
  sqlite::Record record{
      {"UID", addUidController.text()},
      {"Name", addNameController.text()},
      {"Grp", addGrpController.text()},
      {"AccTime", addAccTimeController.text()},
  };
  // Not waited for: a failed insertion is reported as an unhandled error of
  // the loop and shows nowhere. The re-read started in the same step runs its
  // query after the insertion's statement, so the list shows the new row.
  addNewRow(dbPath, std::move(record));
  reReadList();
}

}  // namespace app
