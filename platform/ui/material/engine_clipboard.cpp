/*
 * Adapts the platform Clipboard to the TextClipboard interface used by text editing.
 */
#include "platform/ui/material/engine_clipboard.h"

#include "platform/ui/clipboard.h"

namespace ui {

std::string EngineClipboard::getText() { return Clipboard::getText(); }

// The view is copied into an owned string before it is passed on.
void EngineClipboard::setText(std::string_view text) { Clipboard::setText(std::string(text)); }

}  // namespace ui
