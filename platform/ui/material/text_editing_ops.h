#pragma once
// The editing operations of a single-line edit box, as a Windows edit
// control performs them, on a TextEditingValue. Each returns the new value;
// none reads or writes anything else. Everything moves by whole code points.
//
// Words: a run of word characters (letters, digits, '_', and any character
// beyond ASCII), a run of punctuation, or a run of white space. Ctrl+Right
// goes to the start of the next word (past the white space after this one);
// Ctrl+Left to the start of the word before the caret; Ctrl+Backspace and
// Ctrl+Delete remove up to those same places.

#include <span>
#include <string_view>

#include "platform/ui/material/text_editing_value.h"

namespace ui::textedit {

TextEditingValue insertText(const TextEditingValue& value, std::string_view text);
TextEditingValue deleteBackward(const TextEditingValue& value, bool byWord);
TextEditingValue deleteForward(const TextEditingValue& value, bool byWord);

// Without `extend`, a selection collapses: Left to its start, Right to its
// end (by word, one word further from there).
TextEditingValue moveLeft(const TextEditingValue& value, bool byWord, bool extend);
TextEditingValue moveRight(const TextEditingValue& value, bool byWord, bool extend);
TextEditingValue moveHome(const TextEditingValue& value, bool extend);
TextEditingValue moveEnd(const TextEditingValue& value, bool extend);
TextEditingValue selectAll(const TextEditingValue& value);
// Moves the caret to `offset`; with `extend` the base stays where it was.
TextEditingValue placeCaret(const TextEditingValue& value, size_t offset, bool extend);

size_t previousWordStart(std::string_view text, size_t offset);
size_t nextWordStart(std::string_view text, size_t offset);
// The word (or run of spaces or punctuation) that holds the character at
// `offset`; at the end of the text, the one before it.
TextSelection wordAt(std::string_view text, size_t offset);

// The boundary nearest to `x`, given the x offset of every code-point
// boundary of `text` (edges.size() == codepoint::count(text) + 1, as the
// engine's text measurement reports them). Returns a byte offset.
size_t offsetForX(std::string_view text, std::span<const float> edges, float x);

// The first line of `text`: a single-line box keeps what comes before the
// first CR or LF when text is pasted into it.
std::string_view firstLine(std::string_view text);

}  // namespace ui::textedit
