/*
 * Reads the engine's text data file line by line in a single pass. The first line must be the
 * magic, and each later line is a key/value pair. A closing size line must equal the byte offset
 * at which it starts, and nothing may follow it. Results build up in a local TextData that is
 * moved into `out` only when every check passes, so a failed parse leaves `out` as it was.
 */
#include "platform/engine/text_data.h"

#include "platform/engine/data_file_fields.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "tolven-text-data 1";

}  // namespace

bool parseTextData(std::string_view contents, TextData& out, std::string& error) {
  TextData data;
  size_t pos = 0;
  int lineNumber = 0;
  bool sawSize = false;
  // Every line, the last included, must end in LF; a final fragment without one is reported as
  // truncation instead of being parsed.
  while (pos < contents.size()) {
    const size_t lineStart = pos;
    size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) {
      error = "line " + std::to_string(lineNumber + 1) + ": missing line end (file truncated?)";
      return false;
    }
    std::string_view line = contents.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // The size line must be the last, and this check runs on the line after it, so trailing text
    // is reported with its own line number.
    if (sawSize) {
      error = where + "text after the size line";
      return false;
    }
    if (lineNumber == 1) {
      if (line != kMagic) {
        error = where + "not a text data file (expected \"" + std::string(kMagic) + "\")";
        return false;
      }
      continue;
    }
    const size_t space = line.find(' ');
    // Splits at the first space only, so a value such as a font family name may hold further
    // spaces; a line starting with a space gets an empty key and ends at the unknown-key branch.
    if (space == std::string_view::npos || space + 1 == line.size()) {
      error = where + "expected \"<key> <value>\"";
      return false;
    }
    const std::string_view key = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    if (!data_file::isPrintable(value)) {
      error = where + "control character in value";
      return false;
    }
    if (key == "locale") {
      if (!data.locale.empty()) {
        error = where + "second locale";
        return false;
      }
      data.locale = value;
    } else if (key == "font") {
      data.fontFamilies.emplace_back(value);
    } else if (key == "size") {
      size_t declared = 0;
      if (!data_file::parseNumber(value, declared)) {
        error = where + "size is not a number";
        return false;
      }
      // lineStart is this line's byte offset, which is the count of bytes before it: with 44 bytes
      // of magic, locale and font lines, the line must read "size 44".
      if (declared != lineStart) {
        error = where + "size " + std::to_string(declared) + " does not match the " + std::to_string(lineStart) +
                " bytes before it";
        return false;
      }
      sawSize = true;
    } else {
      error = where + "unknown key \"" + std::string(key) + "\"";
      return false;
    }
  }
  if (lineNumber == 0) {
    error = "empty file";
    return false;
  }
  if (!sawSize) {
    error = "no size line (file truncated?)";
    return false;
  }
  if (data.locale.empty()) {
    error = "no locale";
    return false;
  }
  if (data.fontFamilies.empty()) {
    error = "no font family";
    return false;
  }
  out = std::move(data);
  return true;
}

}  // namespace engine
