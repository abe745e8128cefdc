#pragma once
// Field checks shared by the engine's line-based data-file readers
// (text_data, asset_manifest). Each reader keeps its own line rules: they
// differ on a missing last line end and on CR.

#include <charconv>
#include <string_view>
#include <system_error>

namespace engine::data_file {

// The whole of `text` as a decimal number: no sign for unsigned types, no
// spaces, nothing after it. False (and `value` unspecified) otherwise.
template <typename T>
bool parseNumber(std::string_view text, T& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// True when `text` holds no ASCII control character (below 0x20, or DEL).
inline bool isPrintable(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace engine::data_file
