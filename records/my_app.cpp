/*
 * Builds the records screen from MyAppState's fields: a bar with the file, CSV and Panel Finder
 * buttons, and three equal Expanded panels side by side for the list, the Change fields and the
 * Add fields. Each build reads the state as it stands, so the file button's label and colour, the
 * list or the "No Db selected" text, the UID field's label and whether each Change field is
 * editable all follow the last setState. The buttons call handlers defined in the state's other
 * sources. The controllers belong to the state, and the fields only point at them.
 */
#include "records/my_app.h"

#include "panel_finder/udp_panel.h"
#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/icon.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/material/icons.h"
#include "platform/ui/material/scaffold.h"
#include "platform/ui/material/single_child_scroll_view.h"
#include "platform/ui/material/text_field.h"
#include "platform/ui/text.h"
#include "records/dark_theme.h"
#include "records/my_app_state.h"

namespace app {

namespace {

constexpr ui::Color kSelectFileRed{0xFFF44336};
constexpr ui::Color kDbSelectedGreen{0xFF4CAF50};
constexpr ui::Color kNoDbSelectedRed{0xFFFF5D65};
constexpr ui::Color kUidExistingRed{0xFFFF4D40};
constexpr ui::Color kUidExistingFill{0xFFED7D75};

const ui::TextStyle kBold{.fontWeight = ui::FontWeight::bold()};
const ui::TextStyle kTitleStyle{.fontSize = 30.f, .fontWeight = ui::FontWeight::bold()};

// A panel's title or bottom button, scaled down when wider than its panel.
// The Center gives the box loose constraints, so it takes the child's own
// height and not one stretched from the panel's width.
ui::WidgetRef fitted(ui::WidgetRef child) {
  return ui::Padding(ui::EdgeInsets::all(8),
                     ui::Center(ui::FittedBox({.fit = ui::BoxFit::scaleDown, .child = std::move(child)})));
}

// One of the three panels: the title on top, the content taking the height
// left, and the bottom button (if any) under it.
ui::WidgetRef panel(ui::WidgetRef title, ui::WidgetRef content, ui::WidgetRef bottomButton = nullptr) {
  ui::WidgetList children{fitted(std::move(title)), ui::Expanded(std::move(content))};
  // Without a bottom button the column has two children; only the list panel is built that way.
  if (bottomButton) children.push_back(fitted(std::move(bottomButton)));
  return ui::Padding(ui::EdgeInsets::all(8), ui::Column({
                                                  .crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                                  .children = std::move(children),
                                              }));
}

// Each field gets 8 of padding on all sides, and the scroll view lets a window too short for four
// fields scroll them instead of overflowing.
ui::WidgetRef fieldColumn(ui::WidgetList fields) {
  ui::WidgetList padded;
  for (auto& field : fields) padded.push_back(ui::Padding(ui::EdgeInsets::all(8), std::move(field)));
  return ui::SingleChildScrollView({.child = ui::Column({
                                        .crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                        .mainAxisSize = ui::MainAxisSize::min,
                                        .children = std::move(padded),
                                    })});
}

// A Change field: editable only while it held text when the screen was built.
ui::WidgetRef changeField(ui::TextEditingController& controller, std::string hint) {
  // Before the first pick all four Change controllers are empty, so every Change field starts
  // disabled.
  return ui::TextField({
      .controller = &controller,
      .decoration = {.hintText = std::move(hint)},
      .enabled = !controller.text().empty(),
  });
}

// Add fields have no enabled rule, so they take typing from the start.
ui::WidgetRef addField(ui::TextEditingController& controller, std::string hint) {
  return ui::TextField({.controller = &controller, .decoration = {.hintText = std::move(hint)}});
}

}  // namespace

std::unique_ptr<ui::StateBase> MyApp::createState() const { return std::make_unique<MyAppState>(); }

MyAppState::MyAppState() = default;
MyAppState::~MyAppState() = default;

// MaterialApp sits inside this state's build, so the theme and navigator it supplies lie below the
// context that the Panel Finder button uses.
ui::WidgetRef MyAppState::build(ui::BuildContext&) {
  return ui::MaterialApp({
      .theme = darkTheme(),
      .home = ui::Scaffold({
          .appBar = appBar(),
          .body = ui::Row({
              .crossAxisAlignment = ui::CrossAxisAlignment::stretch,
              .children = {ui::Expanded(readedDataPanel()), ui::Expanded(changeRecordPanel()),
                           ui::Expanded(addRecordPanel())},
          }),
      }),
  });
}

ui::WidgetRef MyAppState::appBar() {
  // The label follows dbPath, which a choice sets together with dbSelected; an empty path means no
  // file has been chosen.
  const bool noFile = dbPath.empty();
  return ui::AppBar({
      .title = ui::Text("Qemvaro", {.style = kBold}),
      .actions =
          {
              ui::TextButton({
                  .onPressed = [this] { selectFilePressed(); },
                  .child = ui::Text(noFile ? "Select file" : "DB selected",
                                    {.style = {.fontWeight = ui::FontWeight::bold(),
                                               .color = noFile ? kSelectFileRed : kDbSelectedGreen}}),
              }),
              ui::TextButton({
                  .onPressed = [this] { exportCsvPressed(); },
                  .child = ui::Text("Export CSV"),
              }),
              ui::TextButton({
                  .onPressed = [this] { importCsvPressed(); },
                  .child = ui::Text("Import CSV"),
              }),
              ui::TextButton({
                  // The screen's own place: the page goes onto the navigator
                  // above it (the entry shell's), not the one of the shell
                  // built below, so it covers the bar too.
                  .onPressed = [this] { openPanelFinder(context()); },
                  .child = ui::Text("Panel Finder"),
              }),
          },
  });
}

ui::WidgetRef MyAppState::readedDataPanel() {
  ui::WidgetRef title = ui::Row({
      .mainAxisSize = ui::MainAxisSize::min,
      .children = {ui::Text("Readed Data", {.style = kTitleStyle}), ui::Icon(ui::Icons::download)},
  });
  ui::WidgetRef content;
  // dbSelected, not the read's outcome, picks the list: a file whose read fails still gets the
  // list panel, which shows the error.
  if (dbSelected) {
    content = recordListPanel({
        .data = data,
        .onPick = [this](const RecordEntry& entry) { pick(entry); },
        .onLongPress =
            [this](ui::BuildContext& entryContext, const RecordEntry& entry) {
              // dbPath is read at the long press and passed by value, so a file chosen while the
              // dialog is open does not change which file is deleted from.
              showDeleteConfirmationDialog(entryContext, dbPath, entry.uidValue);
            },
    });
  } else {
    content = ui::Align(ui::Alignment::topCenter(),
                        ui::Text("No Db selected", {.style = {.fontSize = 30.f,
                                                              .fontWeight = ui::FontWeight::bold(),
                                                              .color = kNoDbSelectedRed}}));
  }
  return panel(std::move(title), std::move(content));
}

ui::WidgetRef MyAppState::changeRecordPanel() {
  ui::InputDecoration uidDecoration{.hintText = "UID"};
  // The label and its colour appear only while the last save failed, and vanish at the next
  // rebuild after uidExists clears.
  if (uidExists) {
    uidDecoration.labelText = "UID already existing";
    uidDecoration.labelStyle = {.color = kUidExistingRed};
  }
  // The fill colour is chosen but filling stays off, so no tint shows.
  uidDecoration.fillColor = uidExists ? kUidExistingFill : ui::Colors::transparent;
  uidDecoration.filled = false;
  // Built like a Change field, enabled only if it held text at build time, but with the decoration
  // above.
  ui::WidgetRef uidField = ui::TextField({
      .controller = &changeUidController,
      .decoration = uidDecoration,
      .enabled = !changeUidController.text().empty(),
  });
  return panel(ui::Text("Change Record", {.style = kTitleStyle}),
               fieldColumn({uidField, changeField(changeNameController, "Name"),
                            changeField(changeGrpController, "Grp"), changeField(changeAccTimeController, "AccTime")}),
               ui::ElevatedButton({
                   .onPressed = [this] { saveRecordPressed(); },
                   .child = ui::Text("Save Record"),
               }));
}

ui::WidgetRef MyAppState::addRecordPanel() {
  // The Add button sits in this panel under a heading with the same text.
  return panel(ui::Text("Add Record", {.style = kTitleStyle}),
               fieldColumn({addField(addUidController, "UID"), addField(addNameController, "Name"),
                            addField(addGrpController, "Group"), addField(addAccTimeController, "AccTime")}),
               ui::ElevatedButton({
                   .onPressed = [this] { addRecordPressed(); },
                   .child = ui::Text("Add Record"),
               }));
}

}  // namespace app
