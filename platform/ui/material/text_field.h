#pragma once
// A single-line, outlined material text field bound to a
// TextEditingController.
//
//   TextField({.controller = &c, .decoration = {.hintText = "UID"}, .enabled = !c.text().empty()})
//
// Editing follows a Windows edit box (text_editing_input.h): typing, caret
// movement, Shift-selection, clicks, drags and double clicks, Ctrl+A/C/X/V
// through the system clipboard. A disabled field takes no focus, no clicks
// and no keys, and shows dimmed. The I-beam cursor shows over an enabled
// field.
//
// With a label, the label rests in the field while it is empty and
// unfocused, and floats onto the border otherwise; the hint shows only while
// the field is empty and the label (if any) has floated.
//
// Behaviour and drawing are apart: the state turns input into controller
// values; RenderEditableLine only draws a value and reports where presses
// land.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/timer.h"
#include "platform/ui/focus.h"
#include "platform/ui/material/text_editing_controller.h"
#include "platform/ui/material/text_editing_input.h"
#include "platform/ui/render_object.h"
#include "platform/ui/text_style.h"
#include "platform/ui/widget.h"

namespace ui {

struct InputDecoration {
  std::string hintText;
  std::optional<std::string> labelText;
  TextStyle labelStyle;  // its colour, when set, is the label's in every state
  std::optional<Color> fillColor;
  bool filled = false;  // the fill colour shows only when filled
};

struct TextFieldOptions {
  Key key;
  TextEditingController* controller = nullptr;  // not owned; null: the field keeps its own
  InputDecoration decoration;
  bool enabled = true;
  TextStyle style;
  FocusNode* focusNode = nullptr;  // not owned; null: the field makes one
  std::function<void(const std::string&)> onChanged;
  std::function<void(const std::string&)> onSubmitted;
};

class TextField : public StatefulWidget {
 public:
  explicit TextField(TextFieldOptions options) : StatefulWidget(options.key), options_(std::move(options)) {}
  const TextFieldOptions& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;

  // The caret blinks every 500 ms while the field has focus; off, it stays on.
  static void setCaretBlinks(bool blinks);
  static bool caretBlinks();
  static constexpr async::Duration kBlinkPeriod = std::chrono::milliseconds(500);

 private:
  TextFieldOptions options_;
};

// Everything one frame of a field shows, resolved to colours.
struct EditableLineLook {
  TextEditingValue value;
  std::string hint;
  std::optional<std::string> label;
  float fontSize = 16;
  int fontWeight = 400;
  Color textColor, hintColor, labelColor, borderColor, caretColor, selectionColor;
  std::optional<Color> fillColor;
  float borderWidth = 1;
  bool focused = false;
  bool caretVisible = false;
  bool enabled = true;
  bool operator==(const EditableLineLook&) const = default;
};

struct EditableLineCallbacks {
  // A press at a byte offset of the text (clickCount 2: a double click).
  std::function<void(size_t offset, uint32_t clickCount, bool shift)> onPress;
  // The pressed pointer moved over a byte offset.
  std::function<void(size_t offset)> onDrag;
};

class RenderEditableLine : public RenderBox {
 public:
  static constexpr float kHeight = 56;
  static constexpr float kPaddingX = 12;
  static constexpr float kRadius = 4;
  static constexpr float kLabelFontSize = 12;
  static constexpr float kCaretWidth = 2;

  RenderEditableLine(EditableLineLook look, EditableLineCallbacks callbacks);
  void set(EditableLineLook look, EditableLineCallbacks callbacks);
  const EditableLineLook& look() const { return look_; }

  // Where things are, after layout (this box's coordinates).
  bool labelFloats() const;
  float scrollX() const { return scrollX_; }
  float caretX() const;
  float textTop() const;
  Rect innerRect() const;
  size_t offsetAt(float localX) const;

  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestSelf(Offset position) override { return look_.enabled; }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;
  void systemFontsDidChange() override;
  std::string debugName() const override { return "RenderEditableLine"; }

 protected:
  void performLayout() override;

 private:
  float xOfOffset(size_t byteOffset) const;
  void paintBorder(PaintingContext& context, const Rect& box) const;

  EditableLineLook look_;
  EditableLineCallbacks callbacks_;
  // From layout.
  std::vector<float> edges_;
  float lineHeight_ = 0;
  float labelWidth_ = 0;
  float labelHeight_ = 0;
  float scrollX_ = 0;
};

class EditableLine : public LeafRenderObjectWidget {
 public:
  EditableLine(EditableLineLook look, EditableLineCallbacks callbacks)
      : look_(std::move(look)), callbacks_(std::move(callbacks)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  EditableLineLook look_;
  EditableLineCallbacks callbacks_;
};

}  // namespace ui
