// Editing behaviour of the single-line edit box, checked as a Windows edit
// control behaves. Values are written with '|' at the caret (the selection's
// extent) and '^' at the selection's base when it is not collapsed.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/material/text_editing_input.h"
#include "platform/ui/material/text_editing_ops.h"

namespace ui {
namespace {

TextEditingValue parse(std::string_view marked) {
  TextEditingValue v;
  size_t base = std::string::npos, extent = std::string::npos;
  for (char c : marked) {
    if (c == '|')
      extent = v.text.size();
    else if (c == '^')
      base = v.text.size();
    else
      v.text += c;
  }
  if (base == std::string::npos) base = extent;
  v.selection = {base, extent};
  return v;
}

std::string show(const TextEditingValue& v) {
  std::string out;
  for (size_t i = 0; i <= v.text.size(); ++i) {
    if (!v.selection.isCollapsed() && i == v.selection.base) out += '^';
    if (i == v.selection.extent) out += '|';
    if (i < v.text.size()) out += v.text[i];
  }
  return out;
}

class FakeClipboard final : public TextClipboard {
 public:
  std::string getText() override { return text; }
  void setText(std::string_view t) override { text = std::string(t); }
  std::string text;
};

struct KeyCase {
  const char* before;
  uint32_t key;
  EditModifiers mods;
  const char* after;
};

constexpr EditModifiers kNone{}, kShift{true, false}, kCtrl{false, true}, kCtrlShift{true, true};

TEST(TextEditing, KeysEditAndMoveAsAWindowsEditBox) {
  const std::vector<KeyCase> cases = {
      // Backspace and Delete remove one whole code point, whatever its length.
      {"ab|c", vk::Back, kNone, "a|c"},
      {"|abc", vk::Back, kNone, "|abc"},
      {"aé|b", vk::Back, kNone, "a|b"},
      {"x€|", vk::Back, kNone, "x|"},
      {"😀|😀", vk::Back, kNone, "|😀"},
      {"a|éb", vk::Delete, kNone, "a|b"},
      {"a|😀b", vk::Delete, kNone, "a|b"},
      {"ab|", vk::Delete, kNone, "ab|"},
      // With a selection both remove just the selection.
      {"a^bc|d", vk::Back, kNone, "a|d"},
      {"a|bc^d", vk::Delete, kNone, "a|d"},
      {"a^bc|d", vk::Back, kCtrl, "a|d"},
      // Ctrl+Backspace to the start of the word before; Ctrl+Delete to the next word's start.
      {"hello world|", vk::Back, kCtrl, "hello |"},
      {"hello world  |", vk::Back, kCtrl, "hello |"},
      {"hello wo|rld", vk::Back, kCtrl, "hello |rld"},
      {"héllo wörld|", vk::Back, kCtrl, "héllo |"},
      {"a.b|", vk::Back, kCtrl, "a.|"},
      {"|hello world", vk::Delete, kCtrl, "|world"},
      {"hel|lo world", vk::Delete, kCtrl, "hel|world"},
      {"日本 語|", vk::Back, kCtrl, "日本 |"},
      // Left and Right step over whole code points and collapse a selection first.
      {"aé|", vk::Left, kNone, "a|é"},
      {"a|😀", vk::Right, kNone, "a😀|"},
      {"|ab", vk::Left, kNone, "|ab"},
      {"ab|", vk::Right, kNone, "ab|"},
      {"a^bc|d", vk::Left, kNone, "a|bcd"},
      {"a|bc^d", vk::Right, kNone, "abc|d"},
      {"a^bc|d", vk::Right, kNone, "abc|d"},
      // Ctrl moves by word.
      {"one two| three", vk::Left, kCtrl, "one |two three"},
      {"one |two three", vk::Left, kCtrl, "|one two three"},
      {"one t|wo three", vk::Right, kCtrl, "one two |three"},
      {"one two |three", vk::Right, kCtrl, "one two three|"},
      {"foo.bar|", vk::Left, kCtrl, "foo.|bar"},
      {"|foo.bar", vk::Right, kCtrl, "foo|.bar"},
      {"Grüße |an", vk::Left, kCtrl, "|Grüße an"},
      // Shift extends from the caret and keeps the base.
      {"ab|c", vk::Left, kShift, "a|b^c"},
      {"a|b^c", vk::Left, kShift, "|ab^c"},
      {"a|b^c", vk::Right, kShift, "ab|c"},
      {"é|€", vk::Right, kShift, "é^€|"},
      {"one two|", vk::Left, kCtrlShift, "one |two^"},
      {"ab|cd", vk::Home, kShift, "|ab^cd"},
      {"ab|cd", vk::End, kShift, "ab^cd|"},
      {"ab|cd", vk::Home, kNone, "|abcd"},
      {"a^b|cd", vk::End, kNone, "abcd|"},
      // Ctrl+A selects everything, the caret at the end.
      {"a|bé", 'A', kCtrl, "^abé|"},
      // Keys an edit box leaves alone.
      {"ab|", vk::Return, kNone, "ab|"},
      {"ab|", vk::Tab, kNone, "ab|"},
  };
  for (const auto& c : cases) {
    TextEditingValue v = parse(c.before);
    applyEditingKey(v, c.key, c.mods, nullptr);
    EXPECT_EQ(show(v), c.after) << "from " << c.before << " key " << c.key << " shift " << c.mods.shift << " ctrl "
                                << c.mods.control;
  }
}

TEST(TextEditing, KeysThatAreNotEditingAreLeftToOthers) {
  for (uint32_t key : {vk::Tab, vk::Return, vk::Escape, vk::Up, vk::Down, uint32_t{'A'}}) {
    TextEditingValue v = parse("ab|c");
    EXPECT_FALSE(applyEditingKey(v, key, kNone, nullptr)) << key;
    EXPECT_EQ(show(v), "ab|c");
  }
  TextEditingValue v = parse("ab|c");
  EXPECT_TRUE(applyEditingKey(v, vk::Left, kNone, nullptr));
}

TEST(TextEditing, TypedCharactersReplaceTheSelectionAndControlCharactersAreRefused) {
  struct Case {
    const char* before;
    char32_t cp;
    bool accepted;
    const char* after;
  } cases[] = {
      {"ab|", U'c', true, "abc|"},
      {"a|c", U'é', true, "aé|c"},
      {"|", U'😀', true, "😀|"},
      {"a^bc|d", U'€', true, "a€|d"},
      {"ab|", 0x08, false, "ab|"},   // Backspace's character
      {"ab|", 0x01, false, "ab|"},   // Ctrl+A's character
      {"ab|", 0x0D, false, "ab|"},   // Enter
      {"ab|", 0x7F, false, "ab|"},   // Ctrl+Backspace's character
      {"ab|", 0xD83D, false, "ab|"},  // a lone surrogate half
  };
  for (const auto& c : cases) {
    TextEditingValue v = parse(c.before);
    EXPECT_EQ(applyEditingChar(v, c.cp), c.accepted) << c.before << " " << static_cast<uint32_t>(c.cp);
    EXPECT_EQ(show(v), c.after) << c.before << " " << static_cast<uint32_t>(c.cp);
  }
}

TEST(TextEditing, CopyCutAndPasteGoThroughTheClipboard) {
  FakeClipboard clip;
  TextEditingValue v = parse("a^bé|c");
  applyEditingKey(v, 'C', kCtrl, &clip);
  EXPECT_EQ(clip.text, "bé");
  EXPECT_EQ(show(v), "a^bé|c");

  applyEditingKey(v, 'X', kCtrl, &clip);
  EXPECT_EQ(clip.text, "bé");
  EXPECT_EQ(show(v), "a|c");

  clip.text = "日本";
  applyEditingKey(v, 'V', kCtrl, &clip);
  EXPECT_EQ(show(v), "a日本|c");

  // A single line keeps only the first line of what is pasted.
  clip.text = "one\r\ntwo";
  v = parse("^xy|");
  applyEditingKey(v, 'V', kCtrl, &clip);
  EXPECT_EQ(show(v), "one|");

  // Copying or cutting nothing leaves the clipboard as it was.
  clip.text = "kept";
  v = parse("ab|");
  applyEditingKey(v, 'C', kCtrl, &clip);
  applyEditingKey(v, 'X', kCtrl, &clip);
  EXPECT_EQ(clip.text, "kept");
  EXPECT_EQ(show(v), "ab|");

  // The older Windows chords do the same.
  v = parse("^ab|");
  applyEditingKey(v, vk::Insert, kCtrl, &clip);
  EXPECT_EQ(clip.text, "ab");
  applyEditingKey(v, vk::Delete, kShift, &clip);
  EXPECT_EQ(show(v), "|");
  applyEditingKey(v, vk::Insert, kShift, &clip);
  EXPECT_EQ(show(v), "ab|");
}

TEST(TextEditing, AReadOnlyBoxMovesAndCopiesButDoesNotChange) {
  FakeClipboard clip{};
  clip.text = "zz";
  for (uint32_t key : {vk::Back, vk::Delete, uint32_t{'X'}, uint32_t{'V'}}) {
    TextEditingValue v = parse("a^bc|");
    applyEditingKey(v, key, key == vk::Back || key == vk::Delete ? kNone : kCtrl, &clip, /*editable=*/false);
    EXPECT_EQ(v.text, "abc") << key;
  }
  TextEditingValue v = parse("a^bc|");
  applyEditingKey(v, 'X', kCtrl, &clip, false);
  EXPECT_EQ(clip.text, "bc");
}

TEST(TextEditing, UndoGoesBackOneChangeAndASecondUndoRedoesIt) {
  TextUndo undo;
  TextEditingValue v = parse("ab|");
  // Typing "cd" is one change; a deletion after it is another.
  for (char32_t c : {U'c', U'd'}) {
    TextEditingValue before = v;
    applyEditingChar(v, c);
    undo.record(before, v, true);
  }
  EXPECT_TRUE(undo.undo(v));
  EXPECT_EQ(show(v), "ab|");
  EXPECT_TRUE(undo.undo(v));
  EXPECT_EQ(show(v), "abcd|");
  TextEditingValue before = v;
  applyEditingKey(v, vk::Back, kCtrl, nullptr);
  undo.record(before, v, false);
  EXPECT_EQ(show(v), "|");
  EXPECT_TRUE(undo.undo(v));
  EXPECT_EQ(show(v), "abcd|");
  // Typing after a caret move starts a new change.
  before = v;
  applyEditingChar(v, U'x');
  undo.record(before, v, true);
  undo.breakTyping();
  before = v;
  applyEditingChar(v, U'y');
  undo.record(before, v, true);
  EXPECT_TRUE(undo.undo(v));
  EXPECT_EQ(show(v), "abcdx|");
  EXPECT_TRUE(TextUndo::isUndoKey('Z', kCtrl));
  EXPECT_TRUE(TextUndo::isUndoKey(vk::Back, EditModifiers{false, false, true}));
  EXPECT_FALSE(TextUndo::isUndoKey('Z', kNone));
  EXPECT_FALSE(TextUndo().undo(v));
}

TEST(TextEditing, WordAtCoversTheRunUnderTheOffset) {
  struct Case {
    const char* text;
    size_t offset;
    const char* word;
  } cases[] = {
      {"one two", 1, "one"},
      {"one two", 4, "two"},
      {"one two", 3, " "},
      {"one two", 7, "two"},  // past the end: the last word
      {"a, b", 1, ","},
      {"über alles", 1, "über"},  // inside the two bytes of ü: the same word
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    const TextSelection s = textedit::wordAt(c.text, c.offset);
    EXPECT_EQ(std::string(c.text).substr(s.start(), s.end() - s.start()), c.word) << c.text << " @" << c.offset;
  }
}

TEST(TextEditing, CaretGoesToTheNearestCodePointEdge) {
  // "aé😀b": four code points of 1, 2, 4 and 1 bytes, 10 px each.
  const std::string text = "aé😀b";
  const std::vector<float> edges = {0, 10, 20, 30, 40};
  struct Case {
    float x;
    size_t byteOffset;
  } cases[] = {{-5, 0}, {0, 0}, {4, 0}, {6, 1}, {14, 1}, {16, 3}, {26, 7}, {34, 7}, {36, 8}, {100, 8}};
  for (const auto& c : cases) EXPECT_EQ(textedit::offsetForX(text, edges, c.x), c.byteOffset) << "x " << c.x;
}

TEST(TextEditing, PressesAndDragsSelectLikeAWindowsEditBox) {
  const TextEditingValue v = parse("one two three|");
  TextSelectionGesture g;
  // A press places the caret, a drag selects from there.
  TextEditingValue r = g.pointerDown(v, 2, 1, false);
  EXPECT_EQ(show(r), "on|e two three");
  EXPECT_EQ(show(g.pointerDrag(r, 9)), "on^e two t|hree");
  EXPECT_EQ(show(g.pointerDrag(r, 0)), "|on^e two three");
  // Shift+press extends from the base that was there.
  r = g.pointerDown(r, 6, 1, true);
  EXPECT_EQ(show(r), "on^e tw|o three");
  // A double press selects the word; dragging then grows by whole words.
  r = g.pointerDown(v, 5, 2, false);
  EXPECT_EQ(show(r), "one ^two| three");
  EXPECT_EQ(show(g.pointerDrag(r, 10)), "one ^two three|");
  EXPECT_EQ(show(g.pointerDrag(r, 1)), "|one two^ three");
  EXPECT_EQ(show(g.pointerDrag(r, 6)), "one ^two| three");
}

TEST(TextEditing, StrayBytesCountAsOneCodePointEach) {
  // A lone continuation byte and a truncated sequence are each one step.
  const std::string text = "a\x80" "b\xE2\x82";
  EXPECT_EQ(codepoint::count(text), 5u);
  EXPECT_EQ(codepoint::next(text, 1), 2u);
  EXPECT_EQ(codepoint::previous(text, 5), 4u);
  EXPECT_EQ(codepoint::previous("a\x80\xC3\xA9", 4), 2u);
  EXPECT_EQ(codepoint::previous("a\x80\xC3\xA9", 2), 1u);
}

}  // namespace
}  // namespace ui
