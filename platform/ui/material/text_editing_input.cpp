/*
 * Maps key presses, typed characters and pointer gestures onto the textedit operations and writes
 * the result back into a TextEditingValue. TextUndo keeps one remembered value that record fills
 * and undo swaps with the current one. TextSelectionGesture keeps the anchor set by pointerDown
 * for the pointerDrag calls that follow.
 */
#include "platform/ui/material/text_editing_input.h"

#include "platform/ui/material/text_editing_ops.h"

namespace ui {

namespace {

void copySelection(const TextEditingValue& value, TextClipboard* clipboard) {
  if (clipboard && !value.selection.isCollapsed()) clipboard->setText(value.selectedText());
}

// Empty clipboard text leaves the value alone; only the text before the first CR or LF is
// inserted, replacing any selection.
void paste(TextEditingValue& value, TextClipboard* clipboard) {
  if (!clipboard) return;
  const std::string text = clipboard->getText();
  if (text.empty()) return;
  value = textedit::insertText(value, textedit::firstLine(text));
}

}  // namespace

bool applyEditingKey(TextEditingValue& value, uint32_t keyCode, EditModifiers m, TextClipboard* clipboard,
                     bool editable) {
  // Alt chords are refused outright, which leaves Alt+Backspace free for TextUndo::isUndoKey.
  if (m.alt) return false;
  using namespace textedit;
  switch (keyCode) {
    case vk::Left:
      value = moveLeft(value, m.control, m.shift);
      return true;
    case vk::Right:
      value = moveRight(value, m.control, m.shift);
      return true;
    case vk::Home:
      value = moveHome(value, m.shift);
      return true;
    case vk::End:
      value = moveEnd(value, m.shift);
      return true;
    case vk::Back:
      if (editable) value = deleteBackward(value, m.control);
      // Backspace is consumed even when not editable, so it is never passed on.
      return true;
    case vk::Delete:
      if (m.shift && !m.control) {  // Shift+Delete: cut
        copySelection(value, clipboard);
        // Shift+Delete cuts: it copies, then deletes only a non-empty selection; with no selection
        // it does nothing rather than deleting forward.
        if (editable && !value.selection.isCollapsed()) value = deleteBackward(value, false);
        return true;
      }
      if (editable) value = deleteForward(value, m.control);
      return true;
    case vk::Insert:
      if (m.control && !m.shift) {
        copySelection(value, clipboard);
        return true;
      }
      if (m.shift && !m.control) {
        if (editable) paste(value, clipboard);
        return true;
      }
      return false;
    case vk::A:
      if (!m.control || m.shift) return false;
      value = selectAll(value);
      return true;
    case vk::C:
      if (!m.control || m.shift) return false;
      copySelection(value, clipboard);
      return true;
    case vk::X:
      if (!m.control || m.shift) return false;
      copySelection(value, clipboard);
      if (editable && !value.selection.isCollapsed()) value = deleteBackward(value, false);
      return true;
    case vk::V:
      if (!m.control || m.shift) return false;
      if (editable) paste(value, clipboard);
      return true;
    default:
      return false;
  }
}

bool applyEditingChar(TextEditingValue& value, char32_t cp) {
  // Refuses C0 controls, DEL and C1 controls, UTF-16 surrogate halves and values past U+10FFFF,
  // such as 0x08 from Backspace or 0x7F from Ctrl+Backspace.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
  std::string s;
  codepoint::append(s, cp);
  value = textedit::insertText(value, s);
  return true;
}

void TextUndo::record(const TextEditingValue& before, const TextEditingValue& after, bool typedCharacter) {
  if (before.text == after.text) return;
  // A run of typing keeps the value from before its first character.
  if (!(typedCharacter && typing_ && other_)) other_ = before;
  typing_ = typedCharacter;
}

bool TextUndo::undo(TextEditingValue& value) {
  if (!other_) return false;
  TextEditingValue back = *other_;
  // The current value becomes the remembered one, so a second undo redoes the change.
  other_ = value;
  value = std::move(back);
  typing_ = false;
  return true;
}

TextEditingValue TextSelectionGesture::pointerDown(const TextEditingValue& value, size_t offset, uint32_t clickCount,
                                                   bool shift) {
  offset = codepoint::floor(value.text, offset);
  // A double or later press anchors on the whole word under the pointer and selects it.
  if (clickCount >= 2) {
    byWord_ = true;
    anchor_ = textedit::wordAt(value.text, offset);
    return TextEditingValue(value.text, anchor_);
  }
  byWord_ = false;
  TextEditingValue out = textedit::placeCaret(value, offset, shift);
  anchor_ = TextSelection::collapsed(out.selection.base);
  return out;
}

TextEditingValue TextSelectionGesture::pointerDrag(const TextEditingValue& value, size_t offset) const {
  offset = codepoint::floor(value.text, offset);
  if (!byWord_) return TextEditingValue(value.text, TextSelection{anchor_.base, offset});
  // Word-wise: keep the whole first word, and grow to whole words on the side
  // the pointer went to.
  if (offset >= anchor_.end()) {
    const TextSelection w = textedit::wordAt(value.text, offset);
    // On "one two three" with the anchor on "two" (4..7), a drag to 10 extends to 13, the end of
    // "three"; landing exactly on a word start stops there.
    return TextEditingValue(value.text, TextSelection{anchor_.start(), offset == w.start() ? offset : w.end()});
  }
  if (offset < anchor_.start()) {
    const TextSelection w = textedit::wordAt(value.text, offset);
    // Going left, the base flips to the anchor's end so the whole first word stays selected.
    return TextEditingValue(value.text, TextSelection{anchor_.end(), w.start()});
  }
  return TextEditingValue(value.text, anchor_);
}

}  // namespace ui
