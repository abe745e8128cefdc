/*
 * Holds a field's text and selection; setValue clamps the selection first, then notifies listeners
 * only when the result differs.
 */
#include "platform/ui/material/text_editing_controller.h"

namespace ui {

void TextEditingController::setText(std::string text) { setValue(TextEditingValue(std::move(text))); }

void TextEditingController::setValue(TextEditingValue value) {
  value.selection = clampSelection(value.text, value.selection);
  if (value == value_) return;
  value_ = std::move(value);
  notifyListeners();
}

}  // namespace ui
