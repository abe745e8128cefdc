// The long press on a list entry: a confirmation, then the deletion.

#include "platform/ui/material/alert_dialog.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/navigator.h"
#include "platform/ui/text.h"
#include "records/my_app_state.h"
#include "records/record_table.h"

namespace app {

void MyAppState::showDeleteConfirmationDialog(ui::BuildContext& context, std::string path, sqlite::Value uid) {
  std::weak_ptr<int> alive = alive_;
  // A tap outside and Escape close it as "No" does: nothing happens.
  ui::showDialog(context, [this, alive, path, uid](ui::BuildContext& dialogContext) -> ui::WidgetRef {
    return ui::AlertDialog({
        .title = ui::Text("Confirm Deletion"),
        .content = ui::Text("Are you sure you want to delete this record?"),
        .actions =
            {
                ui::TextButton({
                    .onPressed = [&dialogContext] { ui::Navigator::pop(dialogContext); },
                    .child = ui::Text("No"),
                }),
                ui::TextButton({
                    .onPressed =
                        [this, alive, path, uid, &dialogContext] {
                          // Not waited for: a failed deletion goes to the
                          // loop's report of unhandled errors. The re-read
                          // started after it runs its query after the delete.
                          deleteRecord(path, uid);
                          ui::Navigator::pop(dialogContext);
                          if (alive.expired() || !mounted()) return;
                          setState([&] { data = readRecord(path); });
                        },
                    .child = ui::Text("Yes"),
                }),
            },
    });
  });
}

}  // namespace app
