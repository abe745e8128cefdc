/*
 * Holds the one FileDialogs implementation that openFileDialog and pickFolderDialog forward to. It
 * is created as systemFileDialogs() on first use, and setFileDialogs swaps it for another.
 */
#include "platform/dialogs/file_dialog.h"

namespace dialogs {

namespace {
// Touched from the UI thread only, like the calls that use it.
std::shared_ptr<FileDialogs>& installed() {
  // A function-local static, created on the first call.
  static std::shared_ptr<FileDialogs> dialogs;
  return dialogs;
}

std::shared_ptr<FileDialogs> current() {
  // Nothing is installed until the first call, which installs the system dialogs.
  if (!installed()) installed() = systemFileDialogs();
  return installed();
}
}  // namespace

FileFilter effectiveFilter(const OpenFileOptions& options) {
  // With no filter given, the result is "All Files (*.*)" with the pattern "*.*".
  return options.filter.value_or(FileFilter{"All Files (*.*)", "*.*"});
}

std::shared_ptr<FileDialogs> setFileDialogs(std::shared_ptr<FileDialogs> dialogs) {
  // current() is read first, so the returned previous implementation is never null, even before
  // anything was installed.
  auto previous = current();
  // Passing null installs the system dialogs rather than leaving the slot empty.
  installed() = dialogs ? std::move(dialogs) : systemFileDialogs();
  return previous;
}

async::Future<PathAnswer> openFileDialog(OpenFileOptions options) { return current()->openFile(options); }

async::Future<PathAnswer> pickFolderDialog() { return current()->pickFolder(); }

}  // namespace dialogs
