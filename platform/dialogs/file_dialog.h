#pragma once
// The open-file and folder dialogs, behind one replaceable implementation.
//
// openFileDialog: the system's open-file dialog for one existing file, with
//   one file-type filter (by default "All Files (*.*)" / "*.*"), no title of
//   its own, no initial folder, no owner window, the read-only box hidden and
//   the process's current directory left as it was. Each call runs the
//   dialog on a thread of its own, so the UI loop keeps running while it is
//   open; the answer is posted back to the calling thread's loop and the
//   future completes there: the chosen file's full path (UTF-8), or nothing
//   when the user cancelled.
// pickFolderDialog: the system's folder picker (file-system folders only,
//   current directory unchanged), shown without owner on the calling (UI)
//   thread, which it holds until it closes: the returned future is already
//   complete. Meanwhile the thread's other top-level windows are disabled,
//   so they take no input, and the engine holds back the app's tasks (its
//   own guard against being entered from the dialog's message loop).
//   Nothing when cancelled; any other failure is a DialogError with the
//   system's error code.
//
// Threads: call both from a thread that runs an async::EventLoop. That loop
// must outlive every open-file dialog it started.
//
// Where the platform has no system dialog (Linux), the default
// implementation fails every call with "no file dialog on this platform";
// tests install a ScriptedFileDialogs (scripted_file_dialogs.h).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/async/future.h"

namespace dialogs {

struct FileFilter {
  std::string label;    // shown in the file-type box, e.g. "Files (*.csv)"
  std::string pattern;  // e.g. "*.csv"
};

struct OpenFileOptions {
  std::optional<FileFilter> filter;  // none: "All Files (*.*)" / "*.*"
};

// The filter a call really uses.
FileFilter effectiveFilter(const OpenFileOptions& options);

using PathAnswer = std::optional<std::string>;

// A dialog that failed for another reason than a cancel.
class DialogError : public std::runtime_error {
 public:
  DialogError(const std::string& message, long code) : std::runtime_error(message), code_(code) {}
  // The system's code: CommDlgExtendedError() or an HRESULT on Windows.
  long code() const { return code_; }

 private:
  long code_;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual async::Future<PathAnswer> openFile(const OpenFileOptions& options) = 0;
  virtual async::Future<PathAnswer> pickFolder() = 0;
};

// The platform's own dialogs (the Win32 ones on Windows).
std::shared_ptr<FileDialogs> systemFileDialogs();

// Replaces the implementation that the two functions below use; returns the
// previous one. Passing nullptr restores systemFileDialogs().
std::shared_ptr<FileDialogs> setFileDialogs(std::shared_ptr<FileDialogs> dialogs);

async::Future<PathAnswer> openFileDialog(OpenFileOptions options = {});
async::Future<PathAnswer> pickFolderDialog();

}  // namespace dialogs
