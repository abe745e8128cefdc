// Choosing the database file: the first bar button.

#include "platform/dialogs/file_dialog.h"
#include "records/my_app_state.h"
#include "records/record_table.h"

namespace app {

async::Future<std::optional<std::string>> MyAppState::_pickDatabaseFile() {
  // Any existing file may be chosen: whether it is a database with table
  // `data` shows only when the list is read from it.
  dialogs::PathAnswer answer =
      co_await dialogs::openFileDialog({.filter = dialogs::FileFilter{"All Files (*.*)", "*.*"}});
  if (!answer || answer->empty()) co_return std::nullopt;
  co_return answer;
}

async::Future<void> MyAppState::selectFilePressed() {
  std::weak_ptr<int> alive = alive_;
  std::optional<std::string> path = co_await _pickDatabaseFile();
  // The dialog runs apart from the loop, so the screen may be gone by now.
  if (alive.expired() || !mounted()) co_return;
  if (!path) co_return;
  setState([&] {
    dbPath = *path;
    dbSelected = true;
    data = readRecord(dbPath);
  });
}

}  // namespace app
