/*
 * Turns a future of table rows into the record list. A FutureBuilder shows a progress indicator
 * while the future waits, a centred error text if it failed, "No data available." when it
 * completed with no data or no rows, and otherwise a list view built lazily. Each visible index
 * becomes a RecordEntry, which copies the four column texts and the raw UID, inside a Builder so
 * the long press gets that entry's own context. Tap and long press pass the entry on only to
 * callbacks that are set.
 */
#include "records/record_list_panel.h"

#include <memory>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/material/future_builder.h"
#include "platform/ui/material/list_tile.h"
#include "platform/ui/material/list_view.h"
#include "platform/ui/material/progress_indicator.h"
#include "platform/ui/text.h"
#include "records/value_text.h"

namespace app {

namespace {

using Records = std::vector<sqlite::Record>;

// The green of "DB selected".
constexpr ui::Color kHoverGreen{0xFF4CAF50};

ui::WidgetRef entryTile(ui::BuildContext& entryContext, RecordEntry entry, const RecordListPanelOptions& options) {
  ui::BuildContext* place = &entryContext;
  // The callbacks are copied out of the options so the closures hold them by value instead of
  // referring to `options`, which is only borrowed for this call.
  auto onPick = options.onPick;
  auto onLongPress = options.onLongPress;
  return ui::ListTile({
      .title = ui::Text(entry.nameText),
      .subtitle = ui::Column({
          .crossAxisAlignment = ui::CrossAxisAlignment::start,
          .mainAxisSize = ui::MainAxisSize::min,
          .children = {ui::Text("UID: " + entry.uidText), ui::Text("Grp: " + entry.groupText),
                       ui::Text("AccTime: " + entry.accessTimeText)},
      }),
      .onTap = [onPick, entry] {
        if (onPick) onPick(entry);
      },
      .onLongPress = [onLongPress, entry, place] {
        if (onLongPress) onLongPress(*place, entry);
      },
      .hoverColor = kHoverGreen,
  });
}

// The item builder captures the shared pointer, so the rows stay alive while the list can still
// build entries from them; the item count is fixed from their size here.
ui::WidgetRef recordList(std::shared_ptr<const Records> records, const RecordListPanelOptions& options) {
  return ui::ListView::builder({
      .itemCount = static_cast<int>(records->size()),
      .itemBuilder =
          [records, options](ui::BuildContext&, int index) -> ui::WidgetRef {
            // Made when the entry comes into view; the Builder gives the
            // entry a place of its own for the long press.
            RecordEntry entry = RecordEntry::of((*records)[static_cast<size_t>(index)]);
            return ui::Builder([entry, options](ui::BuildContext& entryContext) {
              return entryTile(entryContext, entry, options);
            });
          },
  });
}

}  // namespace

// A record with no "UID" column gets a null uidValue; the texts are taken in the field order Name,
// UID, Grp, AccTime.
RecordEntry RecordEntry::of(const sqlite::Record& record) {
  const sqlite::Value* uid = record.find("UID");
  return {columnText(record, "Name"), columnText(record, "UID"), columnText(record, "Grp"),
          columnText(record, "AccTime"), uid ? *uid : sqlite::Value()};
}

ui::WidgetRef recordListPanel(RecordListPanelOptions options) {
  auto future = options.data;
  return ui::FutureBuilder<Records>({
      .future = future,
      .builder = [options](ui::BuildContext&, const ui::AsyncSnapshot<Records>& snapshot) -> ui::WidgetRef {
        if (snapshot.connectionState == ui::ConnectionState::waiting) {
          return ui::Center(ui::CircularProgressIndicator());
        }
        if (snapshot.hasError()) {
          // A long description wraps: every line is centred, not just the block.
          return ui::Center(
              ui::Text("Error: " + snapshot.errorDescription(), {.textAlign = ui::TextAlign::center}));
        }
        // Reached only after the waiting and error cases, so an empty table is told apart from a
        // failed read.
        if (!snapshot.hasData() || snapshot.data->empty()) return ui::Center(ui::Text("No data available."));
        return recordList(snapshot.data, options);
      },
  });
}

}  // namespace app
