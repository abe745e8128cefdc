// The list entries' tap (the pick) and long press.

#include "records/my_app_state.h"

namespace app {

void MyAppState::pick(const RecordEntry& entry) {
  setState([&] {
    uidExists = false;
    changeUidController.setText(entry.uidText);
    changeNameController.setText(entry.nameText);
    changeGrpController.setText(entry.groupText);
    changeAccTimeController.setText(entry.accessTimeText);
    previousValues = {entry.uidText, entry.nameText, entry.groupText, entry.accessTimeText};
  });
}

void MyAppState::showDeleteConfirmationDialog(ui::BuildContext& context, std::string dbPath, std::string uid) {
  // TODO: the confirmation dialog ("Confirm Deletion", "No"/"Yes") and the
  // deletion of the records of `uid` are missing; a long press does nothing yet.
  (void)context;
  (void)dbPath;
  (void)uid;
}

}  // namespace app
