// A small screen tree in the shape of the app's records screen, run in the
// tester end to end: nested shells, a bar, three equal panels with fitted
// titles, hover and long press on list entries, a confirmation dialog,
// focus traversal between fields and a pushed full-screen page.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/focus_widgets.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/navigator.h"
#include "platform/ui/stack.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/dark_scheme.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;

namespace {

// One dark theme, built from the dark colour scheme, is shared by the records screen and the
// pushed page.
const ThemeData kDark = ThemeData::from(darkScheme());

// A bar button is bold, padded text inside a GestureDetector that calls onPressed on tap; with no
// color given, the style sets none.
WidgetRef barButton(std::string label, std::function<void()> onPressed, std::optional<Color> color = {}) {
  return GestureDetector({.onTap = std::move(onPressed),
                          .child = Padding(EdgeInsets::symmetric(8, 4),
                                           Text(std::move(label), {.style = {.fontWeight = FontWeight::bold(), .color = color}}))});
}

// A list entry that turns green under the mouse and reports taps. On a long press it passes its
// own build context on, so that a dialog can be opened from there.
class DemoEntry : public StatefulWidget {
 public:
  DemoEntry(std::string name, std::function<void()> onTap, std::function<void(BuildContext&)> onLongPress)
      : name(std::move(name)), onTap(std::move(onTap)), onLongPress(std::move(onLongPress)) {}
  std::string name;
  std::function<void()> onTap;
  std::function<void(BuildContext&)> onLongPress;
  std::unique_ptr<StateBase> createState() const override;
};
class DemoEntryState : public State<DemoEntry> {
 public:
  // Set by the mouse region's enter and exit callbacks; each change goes through setState so the
  // box is rebuilt with the new colour.
  bool hovered = false;
  WidgetRef build(BuildContext& context) override {
    // The long-press callback runs after build has returned and hands this context on to
    // confirmDelete.
    BuildContext* place = &context;
    return MouseRegion({.onEnter = [this](const PointerEvent&) { setState([this] { hovered = true; }); },
                        .onExit = [this](const PointerEvent&) { setState([this] { hovered = false; }); },
                        .child = GestureDetector({.behavior = HitTestBehavior::opaque,
                                                  .onTap = widget().onTap,
                                                  .onLongPress = [this, place] { widget().onLongPress(*place); },
                                                  .child = ColoredBox(hovered ? Colors::green : Colors::transparent,
                                                                      Padding(EdgeInsets::all(4), Text(widget().name)))})});
  }
};
std::unique_ptr<StateBase> DemoEntry::createState() const { return std::make_unique<DemoEntryState>(); }

// The full-screen page pushed by Panel Finder: its own app with a title and an Exit button.
class DemoPage : public StatelessWidget {
 public:
  WidgetRef build(BuildContext& context) const override {
    return MaterialApp({.theme = kDark,
                        .home = ColoredBox(Color(0xFF151518),
                                           Column({.children = {Text("UdpPanel"),
                                                                Builder([](BuildContext& c) -> WidgetRef {
                                                                  // The Builder gives the Exit button a context inside
                                                                  // this page; the test checks that Exit brings back
                                                                  // the records screen unchanged.
                                                                  return barButton("Exit", [&c] { Navigator::of(c, true).pop(); });
                                                                })}}))});
  }
};

class Demo : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
// Records screen state: the chosen file path, the picked and deleted entry names, two focus nodes,
// and the text typed into each field.
class DemoState : public State<Demo> {
 public:
  std::string dbPath;
  std::string picked;
  std::vector<std::string> deleted;
  // Named focus nodes owned by the state, one per field; Tab moves focus between them.
  FocusNode uid{"uid"}, name{"name"};
  std::u32string uidText, nameText;

  // Builds a bordered box that takes focus on tap and appends each received code point to text.
  // The box keeps showing the hint, not the typed text.
  WidgetRef field(FocusNode& node, std::u32string& text, const char* hint) {
    return Focus({.focusNode = &node,
                  .focusOnTap = true,
                  .onCharEvent =
                      [&text](FocusNode&, uint32_t cp) {
                        // text refers to a member of this state, so the typed characters outlast
                        // rebuilds.
                        text.push_back(static_cast<char32_t>(cp));
                        return KeyEventResult::handled;
                      },
                  .child = DecoratedBox({.decoration = {.border = BorderSide{Colors::white, 1}, .borderRadius = 4},
                                         .child = Padding(EdgeInsets::all(6), Text(hint))})});
  }

  // A panel is an Expanded column: a scaled-down bold title, content that fills the rest, and an
  // optional bottom widget that is also scaled down. Three panels in one row share its width
  // equally.
  WidgetRef panel(const std::string& title, WidgetRef content, WidgetRef bottom = {}) {
    WidgetList children{FittedBox({.fit = BoxFit::scaleDown,
                                   .child = Text(title, {.style = {.fontSize = 30, .fontWeight = FontWeight::bold()}})}),
                        Expanded(content)};
    // An empty WidgetRef means no bottom row.
    if (bottom) children.push_back(FittedBox({.fit = BoxFit::scaleDown, .child = bottom}));
    return Expanded(Padding(EdgeInsets::all(8), Column({.crossAxisAlignment = CrossAxisAlignment::stretch, .children = children})));
  }

  // The uid is captured by value because the dialog's builders run after this call has returned.
  void confirmDelete(BuildContext& at, std::string uidToDelete) {
    showDialog(at, [this, uidToDelete](BuildContext&) -> WidgetRef {
      // The buttons pop through the Builder's context, which lies inside the dialog.
      return Builder([this, uidToDelete](BuildContext& c) -> WidgetRef {
        return ColoredBox(Theme::of(c).colorScheme.surface,
                          Padding(EdgeInsets::all(16),
                                  Column({.mainAxisSize = MainAxisSize::min,
                                          .children = {Text("Confirm Deletion"),
                                                       Row({.mainAxisSize = MainAxisSize::min,
                                                            .children = {barButton("No", [&c] { Navigator::of(c).pop(); }),
                                                                         barButton("Yes", [this, &c, uidToDelete] {
                                                                           // Yes records the uid before closing; No only
                                                                           // closes.
                                                                           deleted.push_back(uidToDelete);
                                                                           Navigator::of(c).pop();
                                                                         })}})}})));
      });
    });
  }

  WidgetRef build(BuildContext& context) override {
    WidgetList entries;
    // Entries are recreated on each build, and each callback captures its name by value.
    for (std::string n : {"Ann", "Bob"}) {
      entries.push_back(DemoEntry(n, [this, n] { setState([this, n] { picked = n; }); },
                                  [this, n](BuildContext& at) { confirmDelete(at, n); }));
    }
    // A non-empty path switches the bar button's label and colour.
    bool selected = !dbPath.empty();
    return MaterialApp(
        {.theme = kDark,
         .home = ColoredBox(
             kDark.scaffoldBackgroundColor,
             Column({.crossAxisAlignment = CrossAxisAlignment::stretch,
                     .children = {Row({.children = {Text("Qemvaro", {.style = {.fontWeight = FontWeight::bold()}}),
                                                    Expanded(SizedBox::shrink()),
                                                    barButton(selected ? "DB selected" : "Select file",
                                                              [this] { setState([this] { dbPath = "/tmp/x.db"; }); },
                                                              selected ? Color(0xFF4CAF50) : Color(0xFFF44336)),
                                                    barButton("Panel Finder", [this] {
                                                      // The callback takes no context, so the state's own
                                                      // context is used to find the navigator.
                                                      Navigator::of(this->context())
                                                          .push(std::make_shared<MaterialPageRoute>(MaterialPageRouteOptions{
                                                              .builder = [](BuildContext&) -> WidgetRef { return DemoPage(); }}));
                                                    })}}),
                                  Expanded(Row({.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                .children = {panel("Readed Data", Column({.crossAxisAlignment = CrossAxisAlignment::stretch, .children = entries})),
                                                             panel("Change Record", Column({.children = {Text("picked: " + picked)}}), Text("Save Record")),
                                                             panel("Add Record", Column({.children = {field(uid, uidText, "UID"), field(name, nameText, "Name")}}),
                                                                   Text("Add Record"))}}))}}))});
  }
};
std::unique_ptr<StateBase> Demo::createState() const { return std::make_unique<DemoState>(); }

class DemoTest : public ::testing::Test {
 protected:
  // A 900 by 600 window makes each of the three panels 300 px wide.
  WidgetTester tester{{.windowSize = {900, 600}}};
  // Each test starts from a freshly pumped records screen.
  void SetUp() override { tester.pumpWidget(MaterialApp({.home = Demo()})); }
  // Finds the records state through its bar title; includingOffstage also matches the title when
  // it is not on screen.
  DemoState& demo() { return tester.state<DemoState>(find::text("Qemvaro").includingOffstage()); }
};

TEST_F(DemoTest, StartsWithTheBarAndThreeEqualPanelsWithFittedTitles) {
  PaintedText select = tester.paintedText("Select file");
  EXPECT_EQ(select.color, Color(0xFFF44336));
  EXPECT_EQ(select.fontWeight, 700);
  EXPECT_EQ(tester.paintedText("Qemvaro").color, Colors::white);  // from the dark theme
  // Panels are 300 px wide with 8 px padding: "Change Record" (13 * 18 = 234 px) fits,
  PaintedText change = tester.paintedText("Change Record");
  // A scale of 1 means the title was not shrunk.
  EXPECT_FLOAT_EQ(change.scale, 1);
  std::vector<PaintedText> adds;
  for (auto& t : tester.paintedTexts())
    if (t.text == "Add Record") adds.push_back(t);
  ASSERT_EQ(adds.size(), 2u);  // the title and the bottom button
  // The title sits near the top of the 600 px window and the bottom button near its bottom.
  EXPECT_LT(adds[0].rect.top, 100);
  EXPECT_GT(adds[1].rect.top, 500);
  // Equal panels: the titles are centred 300 px apart.
  EXPECT_NEAR(adds[0].rect.center().dx - change.rect.center().dx, 300, 0.01);
}

TEST_F(DemoTest, ANarrowWindowScalesTheTitlesDownToFit) {
  // At 450 px each panel is 150 px wide. After 16 px of padding the title has 134 px, so the
  // FittedBox shrinks it to exactly that width.
  tester.setWindowSize({450, 600});
  PaintedText t = tester.paintedText("Change Record");
  EXPECT_LT(t.scale, 1);
  EXPECT_NEAR(t.rect.width(), 150 - 16, 0.01);
}

TEST_F(DemoTest, SelectingAFileTurnsTheButtonGreen) {
  tester.tap(find::text("Select file"));
  tester.pump();
  EXPECT_EQ(tester.paintedText("DB selected").color, Color(0xFF4CAF50));
  EXPECT_EQ(demo().dbPath, "/tmp/x.db");
}

TEST_F(DemoTest, EntriesHighlightOnHoverPickOnTapAndConfirmDeletionOnLongPress) {
  tester.hover(find::text("Bob"));
  tester.pump();
  bool green = false;
  // Hovering should paint a green item that covers Bob's centre; the loop scans every painted item
  // for one.
  Offset bob = tester.getCenter(find::text("Bob"));
  for (auto& p : tester.paintedItems())
    if (p.item.color == Colors::green.value && p.rect.contains(bob)) green = true;
  EXPECT_TRUE(green);

  tester.tap(find::text("Bob"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("picked: Bob")));

  // A long press opens the dialog but leaves the earlier pick in place.
  tester.longPress(find::text("Ann"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Confirm Deletion")));
  EXPECT_TRUE(findsOneWidget(tester, find::text("picked: Bob")));  // a long press does not pick
  tester.tap(find::text("Yes"));
  tester.pump();
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
  // Only the long-pressed entry is recorded as deleted.
  EXPECT_EQ(demo().deleted, std::vector<std::string>{"Ann"});
}

TEST_F(DemoTest, TabMovesBetweenTheFieldsAndTypingGoesToTheFocusedOne) {
  // focusOnTap gives the UID box focus, so the first typed text goes to uidText.
  tester.tap(find::text("UID"));
  tester.typeText("42");
  // Tab moves focus from the uid field to the name field.
  tester.sendKey(keys::tab);
  tester.typeText("Eve");
  EXPECT_EQ(demo().uidText, U"42");
  EXPECT_EQ(demo().nameText, U"Eve");
  tester.sendKey(keys::tab);  // wraps within the records page
  EXPECT_TRUE(demo().uid.hasPrimaryFocus());
}

TEST_F(DemoTest, ThePanelFinderPageCoversEverythingAndExitReturnsToTheSameState) {
  // The file is selected first, so the test can check that this state survives the push and the
  // pop.
  tester.tap(find::text("Select file"));
  tester.pump();
  tester.tap(find::text("Panel Finder"));
  tester.pump();
  // Only the page's two texts are on screen, because the pushed page hides the records screen.
  EXPECT_EQ(tester.textsOnScreen(), (std::vector<std::string>{"UdpPanel", "Exit"}));
  tester.tap(find::text("Exit"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("DB selected")));
  EXPECT_EQ(demo().dbPath, "/tmp/x.db");
}

}  // namespace
