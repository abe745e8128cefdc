#pragma once
// The text of a TextField and its selection, owned by the screen's state.
//
// Code may replace the text at any time (setText), which puts the caret at
// its end; the field shows it with the next frame. Listeners run
// synchronously after every change, typing and code alike. UI thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/material/text_editing_value.h"

namespace ui {

class TextEditingController {
 public:
  explicit TextEditingController(std::string text = {}) : value_(std::move(text)) {}
  TextEditingController(const TextEditingController&) = delete;
  TextEditingController& operator=(const TextEditingController&) = delete;

  const std::string& text() const { return value_.text; }
  void setText(std::string text);
  const TextEditingValue& value() const { return value_; }
  // The selection is clamped into the text, onto code-point boundaries.
  void setValue(TextEditingValue value);
  const TextSelection& selection() const { return value_.selection; }
  void clear() { setText({}); }

  int addListener(std::function<void()> listener);
  void removeListener(int id);

 private:
  void notify();
  TextEditingValue value_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

}  // namespace ui
