// "Export CSV" and "Import CSV" on the bar.

#include "records/csv_export.h"
#include "records/csv_import.h"
#include "records/my_app_state.h"

namespace app {

void MyAppState::exportCsvPressed() {
  // Not waited for: the export's read and the re-read start in this one step
  // and run in that order; a failed export goes to the loop's report of
  // unhandled errors.
  exportDataToCSV(dbPath);
  reReadList();
}

async::Future<void> MyAppState::importCsvPressed() {
  std::weak_ptr<int> alive = alive_;
  // A failed import fails this future, which nobody waits for: the loop
  // reports it, and the list is not read again.
  async::Future<void> importing = importCSVToTable(dbPath);
  co_await importing;
  if (alive.expired() || !mounted()) co_return;
  reReadList();
}

}  // namespace app
