// The list entries' tap: the pick.

#include "records/my_app_state.h"

namespace app {

// Runs inside setState so the rebuild sees the new texts; previousUidValue keeps the UID as
// stored, which a save selects rows by, and any UID warning is cleared.
void MyAppState::pick(const RecordEntry& entry) {
  setState([&] {
    uidExists = false;
    changeUidController.setText(entry.uidText);
    changeNameController.setText(entry.nameText);
    changeGrpController.setText(entry.groupText);
    changeAccTimeController.setText(entry.accessTimeText);
    previousValues = {entry.uidText, entry.nameText, entry.groupText, entry.accessTimeText};
    previousUidValue = entry.uidValue;
  });
}

}  // namespace app
