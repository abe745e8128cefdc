// "Save Record": the Change fields written into the picked record's rows.

#include <iostream>
#include <stdexcept>

#include "platform/sqlite/database_exception.h"
#include "records/my_app_state.h"
#include "records/record_table.h"

namespace app {

async::Future<void> MyAppState::saveRecordPressed() {
  if (dbPath.empty()) co_return;
  std::weak_ptr<int> alive = alive_;

  static constexpr const char* kColumns[] = {"UID", "Name", "Grp", "AccTime"};
  ui::TextEditingController* const fields[] = {&changeUidController, &changeNameController, &changeGrpController,
                                               &changeAccTimeController};
  // The UID the picked record's rows have at each step, as the table holds
  // it: the picked one until the UID step has written the new one. Every
  // step selects by it, so a Name, Grp or AccTime shared with other people
  // is changed only for the picked one, and a UID that is an integer or
  // NULL is found as surely as a text.
  sqlite::Value rowsUid;
  std::exception_ptr failure;
  try {
    for (size_t step = 0; step < 4; ++step) {
      if (step >= previousValues.size())
        throw std::out_of_range("no earlier value of " + std::string(kColumns[step]) + " to save over");
      sqlite::Value newValue(fields[step]->text());
      sqlite::Value earlierValue(previousValues[step]);
      if (step == 0) {
        rowsUid = previousUidValue;
        earlierValue = rowsUid;
        // A UID text left as it was picked keeps the value the rows hold:
        // an integer stays an integer, NULL stays NULL.
        if (newValue.text() == previousValues[0]) newValue = rowsUid;
      }
      sqlite::Value written = newValue;
      async::Future<void> updating =
          updateRecord(dbPath, std::move(newValue), kColumns[step], std::move(earlierValue), rowsUid);
      co_await updating;
      // The state lives as long as the app; this only guards a test's teardown.
      if (alive.expired()) co_return;
      if (step == 0) rowsUid = std::move(written);
    }
  } catch (...) {
    failure = std::current_exception();
  }

  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const sqlite::DatabaseException& e) {
      const bool unique = sqlite::isUniqueConstraintError(e);
      setState([&] { uidExists = true; });
      // The flag's new value, as the one trace of a refused duplicate.
      if (unique) std::cout << "true" << std::endl;
    } catch (...) {
      // Not the database's: nothing to tell the user.
    }
  }
  reReadList();
}

}  // namespace app
