/*
 * Walks the bytes once. Each lead byte tells how many continuation bytes must follow and what
 * range the second may take, and the result is the lead byte's offset for the first sequence that
 * fails. dropByteOrderMark only trims a view.
 */
#include "platform/files/utf8.h"

namespace files {

std::optional<size_t> firstInvalidUtf8(std::string_view bytes) {
  size_t i = 0, n = bytes.size();
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  auto continuation = [&](size_t k) { return k < n && (at(k) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char b = at(i);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 are not accepted as leads because they could only encode values below 0x80, so
    // they reach the final return.
    if (b >= 0xC2 && b <= 0xDF) {
      if (!continuation(i + 1)) return i;
      i += 2;
      continue;
    }
    if (b >= 0xE0 && b <= 0xEF) {
      // E0 needs A0..BF (no overlongs), ED needs 80..9F (no surrogates).
      unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
      if (i + 1 >= n || at(i + 1) < lo || at(i + 1) > hi || !continuation(i + 2)) return i;
      i += 3;
      continue;
    }
    if (b >= 0xF0 && b <= 0xF4) {
      // F0 needs 90..BF (no overlongs), F4 needs 80..8F (at most U+10FFFF).
      unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
      if (i + 1 >= n || at(i + 1) < lo || at(i + 1) > hi || !continuation(i + 2) || !continuation(i + 3)) return i;
      i += 4;
      continue;
    }
    return i;
  }
  return std::nullopt;
}

std::string_view dropByteOrderMark(std::string_view text) {
  // On a text shorter than three bytes, substr returns that shorter text, which cannot match, so
  // the text is kept.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

}  // namespace files
