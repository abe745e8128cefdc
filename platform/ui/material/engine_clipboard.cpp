#include "platform/ui/material/engine_clipboard.h"

#include "platform/ui/painting_context.h"  // binding.h uses it
#include "platform/ui/binding.h"

namespace ui {

std::string EngineClipboard::getText() {
  Binding* binding = Binding::instanceOrNull();
  if (!binding || !binding->api()->getClipboardText) return {};
  const TmEngineApi* api = binding->api();
  std::string buffer(4096, '\0');
  // The engine tells the length even when the text does not fit: ask again
  // with room for it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const size_t n = api->getClipboardText(api->engine, buffer.data(), buffer.size());
    if (n <= buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.assign(n, '\0');
  }
  return {};
}

void EngineClipboard::setText(std::string_view text) {
  Binding* binding = Binding::instanceOrNull();
  if (!binding || !binding->api()->setClipboardText) return;
  binding->api()->setClipboardText(binding->api()->engine, text.data(), text.size());
}

}  // namespace ui
