#pragma once
// UTF-8 text <-> filesystem paths, the same on every platform (path(std::string)
// would read the text in the ANSI code page on Windows).

#include <filesystem>
#include <string>

namespace sqlite {

inline std::filesystem::path pathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace sqlite
