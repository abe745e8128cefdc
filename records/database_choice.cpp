// Choosing the database file: the first bar button.

#include "platform/dialogs/file_dialog.h"
#include "records/my_app_state.h"
#include "records/record_table.h"

namespace app {

async::Future<std::optional<std::string>> MyAppState::_pickDatabaseFile() {
  // Any existing file may be chosen: whether it is a database with table
  // `data` shows only when the list is read from it.
  dialogs::OpenFileOptions options{.filter = dialogs::FileFilter{"All Files (*.*)", "*.*"}};
  // Named, not a temporary of the co_await expression: GCC 12 destroys such
  // temporaries twice.
  async::Future<dialogs::PathAnswer> dialog = dialogs::openFileDialog(std::move(options));
  dialogs::PathAnswer answer = co_await dialog;
  if (!answer || answer->empty()) co_return std::nullopt;
  co_return answer;
}

async::Future<void> MyAppState::selectFilePressed() {
  std::weak_ptr<int> alive = alive_;
  async::Future<std::optional<std::string>> picking = _pickDatabaseFile();
  std::optional<std::string> path = co_await picking;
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
