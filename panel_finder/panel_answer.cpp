/*
 * Applies one received datagram to the finder's paired address and display lists. It parses the
 * datagram as JSON, then updates a matching entry, appends a new one, or records a fallback entry.
 */
#include "panel_finder/panel_answer.h"

#include <algorithm>

#include "platform/json/json_parse.h"

namespace app {

void applyAnswer(PanelEntries entries, std::string_view bytes, const std::string& sender) {
  const std::string text = json::latin1ToUtf8(bytes);
  json::Value answer;
  try {
    answer = json::parse(text);
  } catch (const json::ParseError&) {
    entries.addresses.push_back(sender + ": " + text);
    entries.panelNames.push_back(kFallbackDisplayText);
    return;
  }
  if (!answer.isObject()) return;

  std::string ip = json::textOf(answer.find("ip"));
  std::string label = "From:" + json::textOf(answer.find("name"));
  auto& addresses = entries.addresses;
  // Finds the first exactly equal address; its index also indexes panelNames, since both lists
  // always grow together.
  const auto found = std::find(addresses.begin(), addresses.end(), ip);
  if (found == addresses.end()) {
    entries.panelNames.push_back(std::move(label));
    addresses.push_back(std::move(ip));
  } else {
    entries.panelNames[static_cast<size_t>(found - addresses.begin())] = std::move(label);
  }
}

}  // namespace app
