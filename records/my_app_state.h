#pragma once
// The records screen's state: the one place where the records workspace
// keeps state. Only the screen's own sources and its tests include this
// header; everything else knows the screen as MyApp.
//
// Every handler runs on the UI event loop, reads the fields as they are when
// it runs and changes them only inside setState, so the screen is built again
// for the next frame. Rebuilds happen after: a database file was chosen
// (dbPath, dbSelected, data), "Add Record", "Export CSV" and a deletion's
// "Yes" (data re-read), the end of "Save Record" (uidExists after a database
// failure, data re-read), a successful import (data re-read), a pick from the
// list (the Change fields, previousValues, uidExists). Typing does not
// rebuild, so a Change field's enabled state follows its text only at these
// rebuilds.
//
// Lifetime: made by MyApp::createState when the root screen starts and kept
// until the app ends; it never releases its controllers or its pending read.
// A handler still waiting (for a dialog or the database) when the state goes
// away ends without touching it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/sqlite/record.h"
#include "platform/ui/material/text_editing_controller.h"
#include "platform/ui/widget.h"
#include "records/my_app.h"
#include "records/record_list_panel.h"

namespace app {

class MyAppState final : public ui::State<MyApp> {
 public:
  MyAppState();
  ~MyAppState() override;

  ui::WidgetRef build(ui::BuildContext& context) override;

  // The chosen file's path exactly as the dialog gave it; empty until then.
  std::string dbPath;
  // The latest read of table `data` at dbPath; empty (no state) until the
  // first choice of a file, and read only while dbSelected holds.
  async::Future<std::vector<sqlite::Record>> data;
  // A database file has been chosen; never cleared.
  bool dbSelected = false;
  ui::TextEditingController addUidController;
  ui::TextEditingController addNameController;
  ui::TextEditingController addGrpController;
  ui::TextEditingController addAccTimeController;
  ui::TextEditingController changeUidController;
  ui::TextEditingController changeNameController;
  ui::TextEditingController changeGrpController;
  ui::TextEditingController changeAccTimeController;
  // The picked record's UID, Name, Grp and AccTime texts as they were when it
  // was picked; one empty text before the first pick.
  std::vector<std::string> previousValues{std::string()};
  // Beside previousValues[0]: the picked UID as the table holds it, so that a
  // save finds rows whose UID is an integer or NULL too; the empty text
  // before the first pick.
  sqlite::Value previousUidValue{std::string()};
  // The last save of a changed record failed in the database.
  bool uidExists = false;

  // Shows the open-file dialog; the chosen file's path once it has closed, or
  // nothing when it was cancelled or gave no file. Changes no state.
  async::Future<std::optional<std::string>> _pickDatabaseFile();

  // Asks whether to delete the records of `uid` (the value as stored) in the
  // file at `dbPath`.
  void showDeleteConfirmationDialog(ui::BuildContext& context, std::string dbPath, sqlite::Value uid);

 private:
  // Bar button 1: waits for the dialog, then one state change.
  async::Future<void> selectFilePressed();
  // "Add Record": starts the insertion and, in the same step, the re-read.
  void addRecordPressed();
  // "Save Record": the four updates one after another, then the re-read.
  async::Future<void> saveRecordPressed();
  // "Export CSV": starts the export and, in the same step, the re-read.
  void exportCsvPressed();
  // "Import CSV": waits for the import; re-reads only when it succeeded.
  async::Future<void> importCsvPressed();
  // data = readRecord(dbPath), inside a state change.
  void reReadList();
  // A tap on an entry of the list.
  void pick(const RecordEntry& entry);

  ui::WidgetRef appBar();
  ui::WidgetRef readedDataPanel();
  ui::WidgetRef changeRecordPanel();
  ui::WidgetRef addRecordPanel();

  // Alive as long as the state: a waiting handler checks it before it
  // touches the state.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace app
