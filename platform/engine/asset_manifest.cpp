#include "platform/engine/asset_manifest.h"

#include "platform/engine/data_file_fields.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "tolven-asset-manifest 1";

bool isSafeRelativePath(std::string_view path) {
  // Leading '/', any backslash and any ':' (such as a drive letter) are refused before the path is
  // split.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // `<=` lets a trailing slash produce a final empty segment. For "a/": the first part is "a",
  // start becomes 2 (== size), then the part is empty and the path is refused, as "a//b" is.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return data_file::isPrintable(path);
}

}  // namespace

bool parseAssetManifest(std::string_view contents, AssetManifest& out, std::string& error) {
  AssetManifest manifest;
  bool sawAbi = false;
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < contents.size()) {
    size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(pos, end - pos);
    // A trailing CR is dropped so CR LF files parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on Windows
    // Past the last line, pos exceeds contents.size() and the loop ends, so a final line with no
    // newline is still read.
    pos = end + 1;
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (lineNumber == 1) {
      if (line != kMagic) {
        error = where + "not an asset manifest (expected \"" + std::string(kMagic) + "\")";
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    const size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    // With no space, the key is the whole line and rest is empty.
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (key == "app-abi") {
      if (sawAbi || !data_file::parseNumber(rest, manifest.appAbiVersion)) {
        error = where + "expected one \"app-abi <number>\"";
        return false;
      }
      sawAbi = true;
    } else if (key == "file") {
      const size_t sizeEnd = rest.find(' ');
      AssetManifest::File file;
      if (sizeEnd == std::string_view::npos || !data_file::parseNumber(rest.substr(0, sizeEnd), file.size)) {
        error = where + "expected \"file <size> <path>\"";
        return false;
      }
      // The path is everything after the size's space, so it may contain spaces, as in "fonts/Ui
      // Sans.ttf".
      file.path = rest.substr(sizeEnd + 1);
      if (!isSafeRelativePath(file.path)) {
        error = where + "path \"" + file.path + "\" is not a plain relative path inside the asset directory";
        return false;
      }
      manifest.files.push_back(std::move(file));
    } else {
      error = where + "unknown key \"" + std::string(key) + "\"";
      return false;
    }
  }
  if (lineNumber == 0) {
    error = "empty file";
    return false;
  }
  if (!sawAbi) {
    error = "no app-abi line";
    return false;
  }
  out = std::move(manifest);
  return true;
}

}  // namespace engine
