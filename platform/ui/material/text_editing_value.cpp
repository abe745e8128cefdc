#include "platform/ui/material/text_editing_value.h"

#include "platform/ui/utf8.h"

namespace ui::codepoint {

// One definition of a code point for the toolkit: text measurement counts
// its edges with the same rule, so carets and edges line up.
size_t lengthAt(std::string_view text, size_t offset) {
  return offset >= text.size() ? 0 : utf8::sequenceLength(text, offset);
}

char32_t decodeAt(std::string_view text, size_t offset) {
  const size_t n = lengthAt(text, offset);
  if (n == 0) return 0;
  const auto b0 = static_cast<unsigned char>(text[offset]);
  if (n == 1) return b0 < 0x80 ? b0 : U'\uFFFD';
  char32_t cp = b0 & (0xFF >> (n + 1));
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
  return cp;
}

size_t next(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  return offset + lengthAt(text, offset);
}

size_t previous(std::string_view text, size_t offset) {
  if (offset == 0) return 0;
  if (offset > text.size()) offset = text.size();
  // A well-formed sequence is at most 4 bytes: try the longest start that
  // ends exactly here, else the previous byte stands alone.
  for (size_t len = 4; len >= 2; --len) {
    if (offset < len) continue;
    if (lengthAt(text, offset - len) == len) return offset - len;
  }
  return offset - 1;
}

size_t floor(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  size_t pos = 0;
  while (true) {
    const size_t after = next(text, pos);
    if (after > offset) return pos;
    pos = after;
  }
}

size_t indexOf(std::string_view text, size_t offset) {
  size_t n = 0;
  for (size_t pos = 0; pos < offset && pos < text.size(); pos = next(text, pos)) ++n;
  return n;
}

size_t byteOffsetOf(std::string_view text, size_t index) {
  size_t pos = 0;
  for (size_t i = 0; i < index && pos < text.size(); ++i) pos = next(text, pos);
  return pos;
}

size_t count(std::string_view text) { return indexOf(text, text.size()); }

void append(std::string& out, char32_t cp) { out += utf8::encode(cp); }

}  // namespace ui::codepoint

namespace ui {

TextSelection clampSelection(std::string_view text, TextSelection s) {
  return {codepoint::floor(text, s.base), codepoint::floor(text, s.extent)};
}

}  // namespace ui
