#include "platform/ui/material/text_editing_controller.h"

#include <algorithm>

namespace ui {

void TextEditingController::setText(std::string text) { setValue(TextEditingValue(std::move(text))); }

void TextEditingController::setValue(TextEditingValue value) {
  value.selection = clampSelection(value.text, value.selection);
  if (value == value_) return;
  value_ = std::move(value);
  notify();
}

int TextEditingController::addListener(std::function<void()> listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void TextEditingController::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

void TextEditingController::notify() {
  std::vector<int> ids;
  for (const auto& e : listeners_) ids.push_back(e.first);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; });
    if (it == listeners_.end()) continue;
    auto l = it->second;
    l();
  }
}

}  // namespace ui
