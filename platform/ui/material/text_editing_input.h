#pragma once
// Keyboard, character and pointer input for a single-line edit box, mapped
// onto the operations of text_editing_ops.h the way a Windows edit control
// maps them. Key codes are Windows virtual-key codes, as the engine reports
// them on every platform.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/material/text_editing_value.h"

namespace ui {

// The system clipboard's text, as the edit box sees it.
class TextClipboard {
 public:
  virtual ~TextClipboard() = default;
  // Empty when the clipboard holds no text.
  virtual std::string getText() = 0;
  virtual void setText(std::string_view text) = 0;
};

namespace vk {
inline constexpr uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Escape = 0x1B, Space = 0x20, Prior = 0x21,
                          Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                          Insert = 0x2D, Delete = 0x2E, A = 0x41, C = 0x43, V = 0x56, X = 0x58;
}  // namespace vk

struct EditModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  // From the engine's TmModifier bits (1 shift, 2 control, 4 alt).
  static EditModifiers fromBits(uint32_t bits) { return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }
};

// Applies one key press. Returns false for keys an edit box leaves to others
// (Tab, Enter, Escape, Up/Down...), leaving `value` untouched. Copy, cut and
// paste go through `clipboard` (none: they do nothing). `editable` false
// lets only movement, selection and copying through.
bool applyEditingKey(TextEditingValue& value, uint32_t keyCode, EditModifiers modifiers, TextClipboard* clipboard,
                     bool editable = true);

// Types one character. Control characters (the ones a key press such as
// Backspace, Ctrl+A or Enter also produces) and surrogate halves are not
// text and are refused.
bool applyEditingChar(TextEditingValue& value, char32_t codePoint);

// One level of undo, as a Windows edit box keeps it: Ctrl+Z (or
// Alt+Backspace) goes back to the text before the last change, and a second
// Ctrl+Z brings the change back. Characters typed one after another, with
// nothing else in between, are one change.
class TextUndo {
 public:
  // Called with the value before and after every change of the text.
  void record(const TextEditingValue& before, const TextEditingValue& after, bool typedCharacter);
  // Caret or selection moves end a run of typing.
  void breakTyping() { typing_ = false; }
  // Swaps `value` with the remembered one; false when there is none.
  bool undo(TextEditingValue& value);
  static bool isUndoKey(uint32_t keyCode, EditModifiers m) {
    return (keyCode == 'Z' && m.control && !m.shift && !m.alt) || (keyCode == vk::Back && m.alt && !m.control);
  }

 private:
  std::optional<TextEditingValue> other_;
  bool typing_ = false;
};

// Turns pointer presses and drags on the text into selections: a press
// places the caret (Shift: extends), a double press selects a word, and a
// drag extends from where the press started, word by word after a double
// press. Offsets are byte offsets from textedit::offsetForX.
class TextSelectionGesture {
 public:
  TextEditingValue pointerDown(const TextEditingValue& value, size_t offset, uint32_t clickCount, bool shift);
  TextEditingValue pointerDrag(const TextEditingValue& value, size_t offset) const;

 private:
  bool byWord_ = false;
  TextSelection anchor_;
};

}  // namespace ui
