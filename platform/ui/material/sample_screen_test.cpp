// A sample screen made of every control, laid out as the records screen and
// the panel finder are, driven as a user would.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/flex.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/key_event.h"
#include "platform/ui/material/alert_dialog.h"
#include "platform/ui/material/buttons.h"
#include "platform/ui/material/future_builder.h"
#include "platform/ui/material/icons.h"
#include "platform/ui/material/list_tile.h"
#include "platform/ui/material/list_view.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/material/outlined_frame.h"
#include "platform/ui/material/progress_indicator.h"
#include "platform/ui/material/scaffold.h"
#include "platform/ui/material/single_child_scroll_view.h"
#include "platform/ui/material/text_field.h"
#include "platform/ui/navigator.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;
using std::chrono::milliseconds;

// One row of the records list; every field is shown as text in the tile.
struct Entry {
  std::string name, uid, grp, accTime;
};
using Entries = std::vector<Entry>;

// Used both for the selected-database label and behind a hovered list tile.
const Color kGreen{0xFF4CAF50};

// ---- The panel finder's page --------------------------------------------------------------

class Finder : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

// names[i] belongs to addresses[i]; answer keeps the two lists the same length, and opened records
// each address whose row is tapped.
class FinderState : public State<Finder> {
 public:
  void dispose() override { scrollController.dispose(); }
  WidgetRef build(BuildContext& context) override {
    // No leading widget is implied, so the pushed page has no back button and Exit pops it. The
    // list's item count is read at each build, so an answer's setState adds its row on the next
    // frame.
    return Scaffold({
        .appBar = AppBar({.automaticallyImplyLeading = false,
                          .title = Text("UdpPanel"),
                          .actions = {TextButton({.onPressed = [&context] { Navigator::pop(context); },
                                                  .child = Text("Exit")})}}),
        .body = Padding(EdgeInsets::all(8), OutlinedFrame({.child = ListView::builder({
            .itemCount = static_cast<int>(addresses.size()),
            .itemBuilder = [this](BuildContext&, int i) -> WidgetRef {
              // Only the address line takes taps; the grey name and the fixed time line beneath it
              // do not.
              return Padding(EdgeInsets::all(8), Column({
                  .crossAxisAlignment = CrossAxisAlignment::start,
                  .mainAxisSize = MainAxisSize::min,
                  .children = {
                      GestureDetector({.onTap = [this, i] { opened.push_back(addresses[i]); },
                                       .child = Text(addresses[i], {.style = {.fontSize = 18}})}),
                      Text(names[i], {.style = {.fontSize = 14, .color = Colors::grey}}),
                      Text("At Time:09:05:03", {.style = {.fontSize = 14}}),
                  },
              }));
            },
            .controller = &scrollController,
        })})),
    });
  }
  // Finds the address by linear search: a new one appends a row, a known one only gets its name
  // replaced. Either way it scrolls to the maximum extent the position holds now, which comes from
  // the last layout, before any new row is laid out.
  void answer(const std::string& ip, const std::string& name) {
    setState([&] {
      auto it = std::find(addresses.begin(), addresses.end(), ip);
      if (it == addresses.end()) {
        addresses.push_back(ip);
        names.push_back("From:" + name);
      } else {
        names[it - addresses.begin()] = "From:" + name;
      }
      // Before the list has attached to the controller there is no position to scroll.
      if (scrollController.hasClients())
        scrollController.animateTo(scrollController.position().maxScrollExtent(), milliseconds(300),
                                   Curves::easeInOut);
    });
  }
  std::vector<std::string> addresses, names, opened;
  ScrollController scrollController;
};

std::unique_ptr<StateBase> Finder::createState() const { return std::make_unique<FinderState>(); }

// ---- The records screen ----------------------------------------------------------------

class Records : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

// dbSelected switches the left column from the placeholder to a FutureBuilder on data; each choose
// makes a fresh completer, and read lets the tests complete or fail the current read.
class RecordsState : public State<Records> {
 public:
  WidgetRef build(BuildContext& context) override {
    WidgetRef list = Center(Text("No Db selected", {.style = {.fontSize = 30,
                                                              .fontWeight = FontWeight::bold(),
                                                              .color = Color(0xFFFF5D65)}}));
    if (dbSelected) {
      list = FutureBuilder<Entries>({
          .future = data,
          .builder = [this](BuildContext&, const AsyncSnapshot<Entries>& s) -> WidgetRef {
            // Order matters: waiting first, then error, and only then is data dereferenced, so an
            // empty result and a failed read each show their own message.
            if (s.connectionState == ConnectionState::waiting) return Center(CircularProgressIndicator());
            if (s.hasError()) return Center(Text("Error: " + s.errorDescription()));
            if (s.data->empty()) return Center(Text("No data available."));
            // Rows are copied into the item builder, so each tile keeps its entry after this
            // builder returns.
            Entries rows = *s.data;
            return ListView::builder({
                .itemCount = static_cast<int>(rows.size()),
                .itemBuilder = [this, rows](BuildContext& itemContext, int i) -> WidgetRef {
                  const Entry e = rows[i];
                  // A tap picks the entry into the Change fields, a long press asks before
                  // deleting by UID, and hovering paints kGreen behind the tile.
                  return ListTile({
                      .title = Text(e.name),
                      .subtitle = Column({.crossAxisAlignment = CrossAxisAlignment::start,
                                          .mainAxisSize = MainAxisSize::min,
                                          .children = {Text("UID: " + e.uid), Text("Grp: " + e.grp),
                                                       Text("AccTime: " + e.accTime)}}),
                      .onTap = [this, e] { pick(e); },
                      .onLongPress = [this, &itemContext, e] { confirmDelete(itemContext, e.uid); },
                      .hoverColor = kGreen,
                  });
                },
            });
          },
      });
    }
    // Each field is padded and keyed so the tests can find it. d is taken by value, so setting the
    // hint never touches uidLook. The Change fields are built enabled only when they hold text, so
    // they stay disabled until a pick fills them and the next build sees it.
    auto field = [](const char* key, TextEditingController& c, const char* hint, bool enabled,
                    InputDecoration d = {}) -> WidgetRef {
      d.hintText = hint;
      return Padding(EdgeInsets::all(8),
                     TextField({.key = Key(key), .controller = &c, .decoration = d, .enabled = enabled}));
    };
    // scaleDown only ever shrinks a title, when its third of the width is too narrow.
    auto title = [](const char* text) -> WidgetRef {
      return FittedBox({.fit = BoxFit::scaleDown,
                        .child = Text(text, {.style = {.fontSize = 30, .fontWeight = FontWeight::bold()}})});
    };
    // The red label shows only after Save sets uidExists, and a pick clears it again.
    InputDecoration uidLook;
    if (uidExists) {
      uidLook.labelText = "UID already existing";
      uidLook.labelStyle.color = Color(0xFFFF4D40);
    }
    // The database button reads dbPath: red "Select file" before a choice, green "DB selected"
    // after. The three Expanded columns share the width equally. Save only sets uidExists, without
    // comparing anything, and Add appends "uid/name" to added. Export and Import do nothing.
    return Scaffold({
        .appBar = AppBar({
            .title = Text("Qemvaro", {.style = {.fontWeight = FontWeight::bold()}}),
            .actions = {
                TextButton({.onPressed = [this] { choose(); },
                            .child = Text(dbPath.empty() ? "Select file" : "DB selected",
                                          {.style = {.fontWeight = FontWeight::bold(),
                                                     .color = dbPath.empty() ? Colors::red : kGreen}})}),
                TextButton({.onPressed = [] {}, .child = Text("Export CSV")}),
                TextButton({.onPressed = [] {}, .child = Text("Import CSV")}),
                TextButton({.onPressed = [&context] {
                              // Pushes the finder as a page over this one; the finder's Exit pops
                              // back here.
                              Navigator::push(context, std::make_shared<MaterialPageRoute>(MaterialPageRouteOptions{
                                                           [](BuildContext&) -> WidgetRef { return Finder(); }}));
                            },
                            .child = Text("Panel Finder")}),
            },
        }),
        .body = Row({.crossAxisAlignment = CrossAxisAlignment::stretch, .children = {
            Expanded(Column({.children = {
                Row({.mainAxisAlignment = MainAxisAlignment::center,
                     .children = {title("Readed Data"), Icon(Icons::download, {.size = 30})}}),
                Expanded(list),
            }})),
            Expanded(Column({.children = {
                title("Change Record"),
                Expanded(SingleChildScrollView({.child = Column({.children = {
                    field("change uid", changeUid, "UID", !changeUid.text().empty(), uidLook),
                    field("change name", changeName, "Name", !changeName.text().empty()),
                }})})),
                ElevatedButton({.onPressed = [this] { setState([&] { uidExists = true; }); },
                                .child = Text("Save Record")}),
            }})),
            Expanded(Column({.children = {
                title("Add Record"),
                Expanded(SingleChildScrollView({.child = Column({.children = {
                    field("add uid", addUid, "UID", true),
                    field("add name", addName, "Name", true),
                }})})),
                ElevatedButton({.onPressed = [this] { added.push_back(addUid.text() + "/" + addName.text()); },
                                .child = Text("Add Record")}),
            }})),
        }}),
    });
  }

  // Each call starts a new read: the fixed path is set, a fresh completer replaces the old one and
  // data takes its future, so the list shows that read's outcome.
  void choose() {
    setState([&] {
      dbPath = "/tmp/users.db";
      dbSelected = true;
      read = std::make_unique<async::Completer<Entries>>();
      data = read->future();
    });
  }
  // Clearing the label and filling both fields in one setState makes the next build enable the
  // Change fields.
  void pick(const Entry& e) {
    setState([&] {
      uidExists = false;
      changeUid.setText(e.uid);
      changeName.setText(e.name);
    });
  }
  // uid is copied into the dialog's closures; "No" only closes, "Yes" records the uid in deleted
  // and then closes.
  void confirmDelete(BuildContext& context, std::string uid) {
    showDialog(context, [this, uid](BuildContext& dialog) -> WidgetRef {
      return AlertDialog({
          .title = Text("Confirm Deletion"),
          .content = Text("Are you sure you want to delete this record?"),
          .actions = {TextButton({.onPressed = [&dialog] { Navigator::pop(dialog); }, .child = Text("No")}),
                      TextButton({.onPressed = [this, &dialog, uid] {
                                     deleted.push_back(uid);
                                     Navigator::pop(dialog);
                                   },
                                   .child = Text("Yes")})},
      });
    });
  }

  std::string dbPath;
  bool dbSelected = false;
  bool uidExists = false;
  // Owns the completer whose future is in data.
  std::unique_ptr<async::Completer<Entries>> read;
  async::Future<Entries> data;
  TextEditingController changeUid, changeName, addUid, addName;
  std::vector<std::string> added, deleted;
};

std::unique_ptr<StateBase> Records::createState() const { return std::make_unique<RecordsState>(); }

class SampleScreen : public ::testing::Test {
 protected:
  // Caret blinking is off for each test and turned back on in TearDown, so the field carets don't
  // animate between pumps.
  void SetUp() override {
    TextField::setCaretBlinks(false);
    tester.pumpWidget(materialtest::darkApp(Records()));
  }
  void TearDown() override { TextField::setCaretBlinks(true); }
  // Found through the app bar title, so this works only while the records page is showing.
  RecordsState& records() { return tester.state<RecordsState>(find::text("Qemvaro")); }
  WidgetTester tester;
};

TEST_F(SampleScreen, StartsWithNoDatabaseAndEmptyFields) {
  EXPECT_EQ(tester.paintedText("Select file").color, Colors::red);
  // 700 is the bold weight.
  EXPECT_EQ(tester.paintedText("Select file").fontWeight, 700);
  const PaintedText none = tester.paintedText("No Db selected");
  EXPECT_EQ(none.color, Color(0xFFFF5D65));
  EXPECT_EQ(none.effectiveFontSize(), 30);
  // The three panel titles share the width equally, side by side.
  const float third = 1280.0f / 3;
  EXPECT_LT(tester.paintedText("Readed Data").rect.right, third);
  EXPECT_GT(tester.paintedText("Change Record").rect.left, third);
  std::vector<PaintedText> adds;
  for (const auto& t : tester.paintedTexts())
    if (t.text == "Add Record") adds.push_back(t);
  ASSERT_EQ(adds.size(), 2u);  // the title and the button below
  EXPECT_GT(adds[0].rect.left, 2 * third);
  EXPECT_EQ(adds[0].effectiveFontSize(), 30);
  // The button sits at the foot of its column, below 600 px, in the default 14 size.
  EXPECT_GT(adds[1].rect.top, 600);
  EXPECT_EQ(adds[1].fontSize, 14);
  // The download icon follows "Readed Data".
  bool icon = false;
  // The icon is drawn as a path; any path starting at or right of the title's right edge, with
  // half a pixel of slack, counts.
  for (const auto& p : tester.paintedItems())
    if (p.item.op == TM_DRAW_PATH && p.rect.left >= tester.paintedText("Readed Data").rect.right - 0.5f) icon = true;
  EXPECT_TRUE(icon);
  // Change fields are empty and disabled, Add fields enabled.
  tester.tap(find::byKey(Key("change uid")));
  tester.pump();
  tester.typeText("7");
  // Typing into the disabled field leaves it empty.
  EXPECT_EQ(records().changeUid.text(), "");
  tester.tap(find::byKey(Key("add uid")));
  tester.pump();
  tester.typeText("7");
  EXPECT_EQ(records().addUid.text(), "7");
}

TEST_F(SampleScreen, TheListWaitsThenShowsEntriesToPickAndToDelete) {
  tester.tap(find::text("Select file"));
  tester.pump();
  EXPECT_EQ(tester.paintedText("DB selected").color, kGreen);
  // The new future has not completed, so the builder is waiting and shows the spinner.
  EXPECT_EQ(tester.count(find::byType<CircularProgressIndicator>()), 1u);
  // The second entry's name is the literal text "null".
  records().read->complete(Entries{{"Alice", "42", "1", "08-17"}, {"null", "7", "2", "00-24"}});
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("UID: 42")));
  EXPECT_TRUE(findsOneWidget(tester, find::text("AccTime: 00-24")));
  EXPECT_EQ(tester.count(find::byType<CircularProgressIndicator>()), 0u);

  // Hover: green behind the entry.
  tester.hover(find::text("Alice"));
  tester.pump();
  bool green = false;
  for (const auto& p : tester.paintedItems())
    if (p.item.color == kGreen.value && p.rect.contains(tester.getCenter(find::text("Alice")))) green = true;
  EXPECT_TRUE(green);

  // A tap picks: the Change fields fill and, rebuilt, become editable.
  tester.tap(find::text("null"));
  tester.pump();
  EXPECT_EQ(records().changeUid.text(), "7");
  EXPECT_EQ(records().changeName.text(), "null");
  tester.tap(find::byKey(Key("change uid")));
  tester.pump();
  tester.sendKey(keys::end);
  tester.typeText("1");
  // The pick rebuilt the field enabled; End moves the caret past "7", so "1" is appended, giving
  // "71".
  EXPECT_EQ(records().changeUid.text(), "71");

  // A long press asks; "Yes" deletes by the entry's UID and closes.
  tester.longPress(find::text("Alice"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Confirm Deletion")));
  tester.tap(find::text("Yes"));
  tester.pump();
  // Deleted by the entry's UID, not by its name.
  EXPECT_EQ(records().deleted, std::vector<std::string>{"42"});
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
  // "No" leaves things as they were.
  tester.longPress(find::text("Alice"));
  tester.pump();
  tester.tap(find::text("No"));
  tester.pump();
  EXPECT_EQ(records().deleted.size(), 1u);

  // A failed re-read shows its description in place of the list.
  records().choose();
  tester.pump();
  records().read->completeError(std::make_exception_ptr(std::runtime_error("no such table: data")));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Error: no such table: data")));
}

TEST_F(SampleScreen, TheSaveLabelsTheUidFieldRedAndTheAddFieldsTakeTyping) {
  records().changeUid.setText("42");
  // Filling the text directly and then rebuilding enables the field without a pick.
  records().setState();
  tester.pump();
  // Save sets uidExists whatever the field holds.
  tester.tap(find::text("Save Record"));
  tester.pump();
  EXPECT_EQ(tester.paintedText("UID already existing").color, Color(0xFFFF4D40));

  // The non-ASCII text must come back exactly as typed, joined with a slash.
  tester.enterText(find::byKey(Key("add uid")), "Grüße 日本");
  tester.enterText(find::byKey(Key("add name")), "Zoë");
  // Two texts read "Add Record", so the tap targets the one inside an ElevatedButton.
  tester.tap(find::ancestor(find::text("Add Record"), find::byType<ElevatedButton>()));
  tester.pump();
  EXPECT_EQ(records().added, std::vector<std::string>{"Grüße 日本/Zoë"});
}

TEST_F(SampleScreen, ThePanelFinderCoversTheScreenScrollsToNewAnswersAndExits) {
  tester.tap(find::text("Panel Finder"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("UdpPanel")));
  EXPECT_TRUE(findsNothing(tester, find::text("Qemvaro")));
  // automaticallyImplyLeading is off, so the pushed page has no back button.
  EXPECT_EQ(tester.count(find::byType<BackButton>()), 0u);

  auto& finder = tester.state<FinderState>(find::text("UdpPanel"));
  // Each answer scrolls towards the end as the last layout had it: the
  // answer before the last brings the list to where the last row shows.
  double endBeforeLast = 0;
  // Thirty answers come 100 ms apart, less than each 300 ms scroll; pumpAndSettle then lets the
  // last animation finish.
  for (int i = 0; i < 30; ++i) {
    endBeforeLast = finder.scrollController.position().maxScrollExtent();
    finder.answer("192.168.1." + std::to_string(i), "panel " + std::to_string(i));
    tester.pump(milliseconds(100));
  }
  tester.pumpAndSettle();
  // A positive extent shows the 29 earlier rows already overflow the frame.
  EXPECT_GT(endBeforeLast, 0);
  EXPECT_DOUBLE_EQ(finder.scrollController.offset(), endBeforeLast);
  finder.answer("192.168.1.29", "panel 29");  // the same address again: no new row
  tester.pumpAndSettle();
  // With the 30th row laid out by now, the repeated answer scrolls to the true end.
  EXPECT_DOUBLE_EQ(finder.scrollController.offset(), finder.scrollController.position().maxScrollExtent());
  const PaintedText last = tester.paintedText("192.168.1.29");
  EXPECT_EQ(last.fontSize, 18);
  EXPECT_EQ(tester.paintedText("From:panel 29").fontSize, 14);
  EXPECT_EQ(tester.paintedText("From:panel 29").color, Colors::grey);
  // Only the address tap counts, since the name below it takes no taps, so opened gets one entry.
  tester.tap(find::text("192.168.1.29"));
  tester.tap(find::text("From:panel 29"));
  tester.pump();
  EXPECT_EQ(finder.opened, std::vector<std::string>{"192.168.1.29"});

  tester.tap(find::text("Exit"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Qemvaro")));
  // Back on the records page, no database is selected.
  EXPECT_TRUE(findsOneWidget(tester, find::text("No Db selected")));
}

}  // namespace
}  // namespace ui
