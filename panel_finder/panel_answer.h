#pragma once
// What one answer datagram does to the finder's list of panels.
//
// The list is two parallel lists of equal length: the address text of each
// entry and its display text. An answer's bytes are read one byte per
// character (Latin-1; UTF-8 sequences are not combined) and decoded as JSON:
//  - an object is a found panel: its "ip" text names the entry, which is
//    updated in place when an entry with exactly that address exists (the
//    first one), else appended; the display text is "From:" + its "name" text;
//  - any other JSON value changes nothing;
//  - a text that is no valid JSON appends a fallback entry: the sender's
//    address, ": " and the whole text, with kFallbackDisplayText.
// Entries are never removed or reordered.

#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr char kFallbackDisplayText[] = "Not a panel answer (no JSON)";

struct PanelEntries {
  std::vector<std::string>& addresses;
  std::vector<std::string>& panelNames;
};

// `bytes` as received; `sender` the sender's dotted address.
void applyAnswer(PanelEntries entries, std::string_view bytes, const std::string& sender);

}  // namespace app
