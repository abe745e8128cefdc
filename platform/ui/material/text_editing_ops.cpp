/*
 * Performs single-line editing on UTF-8 byte offsets, stepping by code points through the
 * codepoint helpers and returning a fresh TextEditingValue each time. Word motion rests on
 * classAt, which sorts each code point into space, punctuation or word, and the word scanners walk
 * runs of one class. Insertions and deletions all go through replaceRange, which leaves a
 * collapsed caret after the new text.
 */
#include "platform/ui/material/text_editing_ops.h"

#include <cmath>

namespace ui::textedit {

namespace {

enum class CharClass { Space, Punctuation, Word };

CharClass classAt(std::string_view text, size_t offset) {
  const char32_t c = codepoint::decodeAt(text, offset);
  // Space, tab, no-break space, ideographic space and U+2000..U+200A count as space; every other
  // non-ASCII code point counts as a word character.
  if (c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000' || (c >= U'\u2000' && c <= U'\u200A'))
    return CharClass::Space;
  if (c >= 0x80) return CharClass::Word;
  if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_')
    return CharClass::Word;
  return CharClass::Punctuation;
}

TextEditingValue replaceRange(const TextEditingValue& value, size_t start, size_t end, std::string_view with) {
  TextEditingValue out;
  // Needs start <= end <= size; the reserve is the exact result length. Replacing 1..3 of "abcd"
  // with "X" gives "aXd" with the caret at 2.
  out.text.reserve(value.text.size() - (end - start) + with.size());
  out.text.append(value.text, 0, start);
  out.text.append(with);
  out.text.append(value.text, end, std::string::npos);
  out.selection = TextSelection::collapsed(start + with.size());
  return out;
}

TextEditingValue deleteSelection(const TextEditingValue& value) {
  return replaceRange(value, value.selection.start(), value.selection.end(), {});
}

}  // namespace

size_t previousWordStart(std::string_view text, size_t offset) {
  size_t pos = offset;
  while (pos > 0) {
    const size_t prev = codepoint::previous(text, pos);
    // Skips the spaces before the offset first, then the run of whichever class precedes them:
    // "hello world  |" goes back over two spaces and "world" to 6.
    if (classAt(text, prev) != CharClass::Space) break;
    pos = prev;
  }
  // With only spaces before the offset, the word start is the text start.
  if (pos == 0) return 0;
  const CharClass cls = classAt(text, codepoint::previous(text, pos));
  while (pos > 0) {
    const size_t prev = codepoint::previous(text, pos);
    if (classAt(text, prev) != cls) break;
    pos = prev;
  }
  return pos;
}

size_t nextWordStart(std::string_view text, size_t offset) {
  size_t pos = offset;
  if (pos >= text.size()) return text.size();
  const CharClass cls = classAt(text, pos);
  // From a word or punctuation run, the rest of that run is skipped, then the spaces after it;
  // from spaces only the spaces are skipped, so "|hello world" gives 6.
  if (cls != CharClass::Space) {
    while (pos < text.size() && classAt(text, pos) == cls) pos = codepoint::next(text, pos);
  }
  while (pos < text.size() && classAt(text, pos) == CharClass::Space) pos = codepoint::next(text, pos);
  return pos;
}

TextSelection wordAt(std::string_view text, size_t offset) {
  if (text.empty()) return {0, 0};
  size_t at = codepoint::floor(text, offset);
  // An offset at or past the end uses the last code point, so "one two" at 7 yields "two".
  if (at >= text.size()) at = codepoint::previous(text, text.size());
  const CharClass cls = classAt(text, at);
  size_t start = at;
  while (start > 0) {
    const size_t prev = codepoint::previous(text, start);
    if (classAt(text, prev) != cls) break;
    start = prev;
  }
  size_t end = at;
  while (end < text.size() && classAt(text, end) == cls) end = codepoint::next(text, end);
  return {start, end};
}

TextEditingValue insertText(const TextEditingValue& value, std::string_view text) {
  return replaceRange(value, value.selection.start(), value.selection.end(), text);
}

TextEditingValue deleteBackward(const TextEditingValue& value, bool byWord) {
  if (!value.selection.isCollapsed()) return deleteSelection(value);
  const size_t caret = value.caret();
  // At the start nothing is deleted, and the value comes back unchanged, selection included.
  if (caret == 0) return value;
  const size_t from = byWord ? previousWordStart(value.text, caret) : codepoint::previous(value.text, caret);
  return replaceRange(value, from, caret, {});
}

TextEditingValue deleteForward(const TextEditingValue& value, bool byWord) {
  if (!value.selection.isCollapsed()) return deleteSelection(value);
  const size_t caret = value.caret();
  if (caret >= value.text.size()) return value;
  const size_t to = byWord ? nextWordStart(value.text, caret) : codepoint::next(value.text, caret);
  return replaceRange(value, caret, to, {});
}

TextEditingValue placeCaret(const TextEditingValue& value, size_t offset, bool extend) {
  TextEditingValue out = value;
  offset = codepoint::floor(value.text, offset);
  out.selection = extend ? TextSelection{value.selection.base, offset} : TextSelection::collapsed(offset);
  return out;
}

TextEditingValue moveLeft(const TextEditingValue& value, bool byWord, bool extend) {
  const auto& s = value.selection;
  // Plain Left collapses a selection to its start without moving further; with Ctrl it moves one
  // word from the start instead.
  if (!extend && !s.isCollapsed() && !byWord) return placeCaret(value, s.start(), false);
  // Extending moves from the extent, so the base stays put; otherwise the move starts from the
  // selection's start.
  const size_t from = extend ? s.extent : s.start();
  const size_t to = byWord ? previousWordStart(value.text, from) : codepoint::previous(value.text, from);
  return placeCaret(value, to, extend);
}

TextEditingValue moveRight(const TextEditingValue& value, bool byWord, bool extend) {
  const auto& s = value.selection;
  if (!extend && !s.isCollapsed() && !byWord) return placeCaret(value, s.end(), false);
  const size_t from = extend ? s.extent : s.end();
  const size_t to = byWord ? nextWordStart(value.text, from) : codepoint::next(value.text, from);
  return placeCaret(value, to, extend);
}

TextEditingValue moveHome(const TextEditingValue& value, bool extend) { return placeCaret(value, 0, extend); }

TextEditingValue moveEnd(const TextEditingValue& value, bool extend) {
  return placeCaret(value, value.text.size(), extend);
}

TextEditingValue selectAll(const TextEditingValue& value) {
  return TextEditingValue(value.text, TextSelection{0, value.text.size()});
}

size_t offsetForX(std::string_view text, std::span<const float> edges, float x) {
  // With no measured edges, every x maps to offset 0.
  if (edges.empty()) return 0;
  // Edges grow from left to right: find the first edge at or past x, then
  // take whichever of it and the one before lies nearer.
  size_t lo = 0, hi = edges.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (edges[mid] < x)
      lo = mid + 1;
    else
      hi = mid;
  }
  size_t index = lo;
  // An x past the last edge clamps to the text end.
  if (index >= edges.size()) {
    index = edges.size() - 1;
  } else if (index > 0 && std::fabs(x - edges[index - 1]) <= std::fabs(edges[index] - x)) {
    index -= 1;
  }
  return codepoint::byteOffsetOf(text, index);
}

std::string_view firstLine(std::string_view text) {
  // Cuts at the first CR or LF, so "one\r\ntwo" becomes "one".
  const size_t cut = text.find_first_of("\r\n");
  return cut == std::string_view::npos ? text : text.substr(0, cut);
}

}  // namespace ui::textedit
