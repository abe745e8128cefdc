#pragma once
// The system clipboard's text, through the engine. UI thread; needs the
// current Binding.

#include <string>

namespace ui::Clipboard {

// Empty when the clipboard holds no text.
std::string getText();
void setText(const std::string& utf8);

}  // namespace ui::Clipboard
