#pragma once
// Whole-file text I/O. Paths are UTF-8 on every platform (wide APIs on Windows).
//
// Writing is all-or-nothing: the text goes to a new temporary file in the
// target's folder, is flushed to disk, and then renamed over the target. A
// failed write leaves the target as it was (or absent) and removes the
// temporary file, so no half-written file is ever seen under the target name.
// An existing target keeps its permission bits (POSIX); the new file replaces
// the old one as a whole, so a symbolic link at the target is replaced, not
// followed.
//
// Threads: the functions are synchronous and may run on any thread. The async
// forms run them at once on the calling (loop) thread and return a completed
// future, so that callers can treat file work like every other pending result;
// a failure arrives as a failed future, never as a throw from the call.

#include <stdexcept>
#include <string>
#include <span>
#include <string_view>

#include "platform/async/future.h"
#include "platform/files/block_text.h"

namespace files {

// What went wrong, with the path and the system's reason in what().
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, std::string message)
      : std::runtime_error(message), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The file's bytes, unchanged.
std::string readFileBytes(const std::string& path);

// The file's text; fails when the file cannot be read or is not valid UTF-8
// (the error names the offset of the first bad byte). A byte-order mark is
// kept: callers that want it gone call dropByteOrderMark (utf8.h).
std::string readTextFile(const std::string& path);

// Creates the file or replaces it, holding exactly `text` (no mark added).
void writeTextFile(const std::string& path, std::string_view text);
// The same for a text in pieces, written one after the other.
void writeTextFile(const std::string& path, std::span<const std::string_view> pieces);

async::Future<std::string> readTextFileAsync(std::string path);
async::Future<void> writeTextFileAsync(std::string path, std::string text);
async::Future<void> writeTextFileAsync(std::string path, BlockText text);

}  // namespace files
