#pragma once
// The record list: the first panel's content while a database file is
// chosen. It shows the state of the screen's pending read of table `data`:
//   pending            a centred progress indicator (also while a new read
//                      replaces one that had completed)
//   failed             "Error: " and the failure's description, centred
//   completed, empty   "No data available.", centred
//   completed          one entry per record, in the read's order, made only
//                      as it scrolls into view
// An entry keeps the text forms of its record's "Name", "UID", "Grp" and
// "AccTime" from the moment it is made; its look, its tap and its long press
// use those texts and nothing else. The panel keeps no state of its own: it
// is made anew from the pending read at every build of the screen.

#include <functional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/sqlite/record.h"
#include "platform/ui/widget.h"

namespace app {

// The kept texts of one entry of the list.
struct RecordEntry {
  std::string nameText;
  std::string uidText;
  std::string groupText;
  std::string accessTimeText;
  // The "UID" as the table holds it (null when the row has none), which a
  // save selects the picked rows by: text, integer or NULL alike.
  sqlite::Value uidValue;

  static RecordEntry of(const sqlite::Record& record);
  bool operator==(const RecordEntry&) const = default;
};

struct RecordListPanelOptions {
  async::Future<std::vector<sqlite::Record>> data;
  // A tap on an entry.
  std::function<void(const RecordEntry& entry)> onPick;
  // A long press on an entry, with the entry's own place in the view tree.
  std::function<void(ui::BuildContext& entryContext, const RecordEntry& entry)> onLongPress;
};

ui::WidgetRef recordListPanel(RecordListPanelOptions options);

}  // namespace app
