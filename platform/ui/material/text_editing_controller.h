#pragma once
// The text of a TextField and its selection, owned by the screen's state.
//
// Code may replace the text at any time (setText), which puts the caret at
// its end; the field shows it with the next frame. Listeners run
// synchronously after every change, typing and code alike. UI thread only.

#include <string>

#include "platform/ui/change_notifier.h"
#include "platform/ui/material/text_editing_value.h"

namespace ui {

class TextEditingController : public ChangeNotifier {
 public:
  explicit TextEditingController(std::string text = {}) : value_(std::move(text)) {}
  const std::string& text() const { return value_.text; }
  void setText(std::string text);
  const TextEditingValue& value() const { return value_; }
  // The selection is clamped into the text, onto code-point boundaries.
  void setValue(TextEditingValue value);
  const TextSelection& selection() const { return value_.selection; }
  void clear() { setText({}); }

 private:
  TextEditingValue value_;
};

}  // namespace ui
