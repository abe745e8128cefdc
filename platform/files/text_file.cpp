/*
 * Builds the checked and future-returning forms on top of readFileBytes and the span form of
 * writeTextFile. Reading rejects non-UTF-8 bytes and names their offset, and each async form runs
 * the work at once and wraps the value or the caught exception in an already completed future.
 */
#include "platform/files/text_file.h"

#include "platform/files/utf8.h"

namespace files {

std::string readTextFile(const std::string& path) {
  std::string bytes = readFileBytes(path);
  if (auto bad = firstInvalidUtf8(bytes))
    throw FileError(path, "Cannot read \"" + path + "\" as UTF-8: invalid byte at offset " + std::to_string(*bad));
  return bytes;
}

async::Future<std::string> readTextFileAsync(std::string path) {
  try {
    return async::Future<std::string>::ready(readTextFile(path));
  } catch (...) {
    return async::Future<std::string>::failed(std::current_exception());
  }
}

void writeTextFile(const std::string& path, std::string_view text) {
  writeTextFile(path, std::span<const std::string_view>(&text, 1));
}

async::Future<void> writeTextFileAsync(std::string path, std::string text) {
  try {
    writeTextFile(path, text);
    return async::Future<void>::ready();
  } catch (...) {
    return async::Future<void>::failed(std::current_exception());
  }
}

async::Future<void> writeTextFileAsync(std::string path, BlockText text) {
  try {
    // The pieces view blocks owned by the parameter text, which lives until this synchronous write
    // ends.
    writeTextFile(path, text.pieces());
    return async::Future<void>::ready();
  } catch (...) {
    return async::Future<void>::failed(std::current_exception());
  }
}

}  // namespace files
