/*
 * Reads and writes the clipboard through the current binding's engine api. A missing api or entry
 * point yields an empty string or does nothing.
 */
#include "platform/ui/clipboard.h"

#include "platform/ui/binding.h"

namespace ui::Clipboard {

std::string getText() {
  const TmEngineApi* api = Binding::instance().api();
  if (!api || !api->getClipboardText) return {};
  std::string buffer(256, '\0');
  // A 1000-byte clipboard gives 1000 on the first try, the buffer grows to 1000, and the second
  // try returns it. After four oversized answers the result is empty.
  for (int attempt = 0; attempt < 4; ++attempt) {
    size_t n = api->getClipboardText(api->engine, buffer.data(), buffer.size());
    if (n <= buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    // Too small: the engine told the length; the clipboard may change meanwhile.
    buffer.assign(n, '\0');
  }
  return {};
}

void setText(const std::string& utf8) {
  const TmEngineApi* api = Binding::instance().api();
  if (api && api->setClipboardText) api->setClipboardText(api->engine, utf8.data(), utf8.size());
}

}  // namespace ui::Clipboard
