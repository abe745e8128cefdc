#pragma once
// The state of one line of editable text: UTF-8 text, a selection and a caret.
//
// Offsets are byte offsets into the UTF-8 text and always lie on code-point
// boundaries; every operation keeps it so. The caret is the selection's
// extent (the end that moves); the base is the anchor that Shift+movement
// keeps. A collapsed selection (base == extent) is a plain caret.
//
// Text that is not valid UTF-8 is tolerated: each byte that does not begin a
// complete, well-formed sequence counts as one code point of its own, so a
// caret never lands inside a sequence and never skips a stray byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

struct TextSelection {
  size_t base = 0;
  size_t extent = 0;

  static TextSelection collapsed(size_t offset) { return {offset, offset}; }
  size_t start() const { return base < extent ? base : extent; }
  size_t end() const { return base < extent ? extent : base; }
  bool isCollapsed() const { return base == extent; }
  bool operator==(const TextSelection&) const = default;
};

struct TextEditingValue {
  std::string text;
  TextSelection selection;

  TextEditingValue() = default;
  // The caret goes to the end of the text.
  explicit TextEditingValue(std::string t) : text(std::move(t)), selection(TextSelection::collapsed(text.size())) {}
  TextEditingValue(std::string t, TextSelection s) : text(std::move(t)), selection(s) {}

  size_t caret() const { return selection.extent; }
  std::string_view selectedText() const {
    return std::string_view(text).substr(selection.start(), selection.end() - selection.start());
  }
  bool operator==(const TextEditingValue&) const = default;
};

namespace codepoint {

// Length in bytes of the code point that starts at `offset` (1 for a stray byte).
size_t lengthAt(std::string_view text, size_t offset);
// Offset of the next / previous code-point boundary (clamped to the text).
size_t next(std::string_view text, size_t offset);
size_t previous(std::string_view text, size_t offset);
// Decodes the code point at `offset`; a stray byte decodes to U+FFFD.
char32_t decodeAt(std::string_view text, size_t offset);
// Moves `offset` back to the boundary at or before it.
size_t floor(std::string_view text, size_t offset);
// Number of code points in text[0, offset).
size_t indexOf(std::string_view text, size_t offset);
// Byte offset of code point number `index` (the text's size past the end).
size_t byteOffsetOf(std::string_view text, size_t index);
size_t count(std::string_view text);
void append(std::string& out, char32_t codePoint);

}  // namespace codepoint

// Puts both ends of the selection on boundaries inside the text.
TextSelection clampSelection(std::string_view text, TextSelection selection);

}  // namespace ui
