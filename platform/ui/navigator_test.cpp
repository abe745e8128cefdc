/*
 * Drives Navigator through the widget tester. The home screen, Records, sits in an outer
 * MaterialApp and builds a MaterialApp of its own, so two navigators are nested. The tests push
 * the Finder2 screen, open dialogs from a place inside the inner shell, and check which routes are
 * painted and hit-tested, which states survive, where focus goes, how popped futures complete,
 * that tickers of covered pages pause, and that rebuilding the outer state rebuilds the inner
 * home. gLog records the order of state lifecycle calls.
 */
#include <gtest/gtest.h>

#include "platform/ui/animation.h"
#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/navigator.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/dark_scheme.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/theme.h"

using namespace ui;
using namespace ui::testing;

namespace {

// Cleared in SetUp, so each test sees only its own lifecycle entries.
std::vector<std::string> gLog;

WidgetRef button(const std::string& label, std::function<void()> onTap) {
  return GestureDetector({.onTap = std::move(onTap), .child = SizedBox(150, 40, ColoredBox(Colors::grey, Center(Text(label))))});
}

const ThemeData kDark = ThemeData::from(darkScheme());

// The second screen: counts its lifecycle, pops itself.
class Finder2 : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class Finder2State : public State<Finder2> {
 public:
  void initState() override { gLog.push_back("finder init"); }
  void dispose() override { gLog.push_back("finder dispose"); }
  WidgetRef build(BuildContext& context) override {
    // Exit uses this state's own context, which lies above Finder2's inner shell, so the pop
    // reaches the navigator the screen was pushed on.
    return MaterialApp({.theme = kDark,
                        .home = Column({.children = {Text("UdpPanel"), button("Exit", [this] { Navigator::of(this->context()).pop(); })}})});
  }
};
std::unique_ptr<StateBase> Finder2::createState() const { return std::make_unique<Finder2State>(); }

// The first screen: a shell of its own with the dark theme, inside the entry's shell.
class Records : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class RecordsState : public State<Records> {
 public:
  int builds = 0;
  int taps = 0;
  bool dbSelected = false;
  std::vector<std::string> dialogResults;
  void dispose() override { gLog.push_back("records dispose"); }
  // at lies inside the inner shell; showDialog still picks the outermost navigator but takes the
  // theme found at at.
  void showDeleteConfirmationDialog(BuildContext& at) {
    showDialog(at, [this](BuildContext& dialogContext) -> WidgetRef {
      return Builder([this](BuildContext& c) -> WidgetRef {
        // The Builder reads the Theme that showDialog wrapped around the dialog, so the surface
        // comes from the dark theme.
        Color surface = Theme::of(c).colorScheme.surface;
        return ColoredBox(surface, Column({.mainAxisSize = MainAxisSize::min,
                                           .children = {Text("Confirm Deletion"),
                                                        button("No", [&c] { Navigator::of(c).pop(); }),
                                                        button("Yes", [this, &c] {
                                                          dialogResults.push_back("yes");
                                                          Navigator::of(c).pop();
                                                        })}}));
      });
    });
  }
  WidgetRef build(BuildContext& context) override {
    // Counts builds, so tests can tell whether a push or pop rebuilt this screen.
    ++builds;
    return MaterialApp(
        {.theme = kDark,
         .home = Column({.children = {Text(dbSelected ? "DB selected" : "Select file"),
                                      button("Panel Finder",
                                             [this] {
                                               // this->context() is above the inner MaterialApp, so
                                               // the push goes to the outer navigator and covers
                                               // the whole records screen.
                                               Navigator::of(this->context())
                                                   .push(std::make_shared<MaterialPageRoute>(MaterialPageRouteOptions{
                                                       .builder = [](BuildContext&) -> WidgetRef { return Finder2(); }}));
                                             }),
                                      button("Count", [this] { ++taps; }),
                                      Builder([this](BuildContext& entryContext) -> WidgetRef {
                                        return GestureDetector({.onLongPress = [this, &entryContext] {
                                                                  showDeleteConfirmationDialog(entryContext);
                                                                },
                                                                .child = SizedBox(150, 40, Text("entry"))});
                                      })}})});
  }
};
std::unique_ptr<StateBase> Records::createState() const { return std::make_unique<RecordsState>(); }

class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    tester.pumpWidget(MaterialApp({.home = Records()}));
  }
  // includingOffstage finds the state even while a pushed page covers it.
  RecordsState& records() { return tester.state<RecordsState>(find::text("entry").includingOffstage()); }
  WidgetTester tester{{.windowSize = {800, 600}}};
};

TEST_F(NavigatorTest, APushedPageCoversTheScreenAndThePageBelowKeepsItsState) {
  RecordsState* s = &records();
  int builds = s->builds;
  // Taken before the push, since the button is no longer found on screen afterwards.
  Offset countButton = tester.getCenter(find::text("Count"));
  tester.tap(find::text("Panel Finder"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("UdpPanel")));
  EXPECT_TRUE(findsNothing(tester, find::text("Select file")));          // not on screen
  EXPECT_EQ(tester.count(find::text("Select file").includingOffstage()), 1u);  // but alive
  EXPECT_EQ(tester.textsOnScreen(), (std::vector<std::string>{"UdpPanel", "Exit"}));
  EXPECT_EQ(s->builds, builds);  // pushing did not rebuild the records screen

  // The page below takes no input: its button sits where nothing of the new page is.
  tester.tapAt(countButton);
  // The covered route sits below the top opaque one and is never hit-tested, so the tap is lost.
  EXPECT_EQ(s->taps, 0);

  tester.tap(find::text("Exit"));
  tester.pump();
  // Popping and then pumping disposed the Finder2 state, while the records state was never
  // disposed.
  EXPECT_EQ(gLog, (std::vector<std::string>{"finder init", "finder dispose"}));
  EXPECT_EQ(&records(), s);
  EXPECT_TRUE(findsOneWidget(tester, find::text("Select file")));
  EXPECT_EQ(s->builds, builds);  // nor did popping
  tester.tapAt(countButton);
  EXPECT_EQ(s->taps, 1);
}

TEST_F(NavigatorTest, EachOpeningMakesANewStateOfThePushedScreen) {
  tester.tap(find::text("Panel Finder"));
  tester.pump();
  tester.tap(find::text("Exit"));
  tester.pump();
  tester.tap(find::text("Panel Finder"));
  tester.pump();
  // Each push makes a fresh Finder2 element, so initState runs again.
  EXPECT_EQ(gLog, (std::vector<std::string>{"finder init", "finder dispose", "finder init"}));
}

TEST_F(NavigatorTest, NearestAndOutermostNavigatorsAreFoundFromAPlace) {
  // This is the RecordsState's own element, whose nearest navigator is the outer app's.
  NavigatorState& fromRecords = Navigator::of(records().context());
  NavigatorState& root = Navigator::of(tester.element(find::text("entry")), true);
  NavigatorState& nearestToEntry = Navigator::of(tester.element(find::text("entry")));
  EXPECT_EQ(&fromRecords, &root);           // the records state sits above its own shell
  EXPECT_NE(&nearestToEntry, &root);        // the entry is inside the records shell
  // The outer navigator holds only its home route so far.
  EXPECT_EQ(root.routes().size(), 1u);
}

TEST_F(NavigatorTest, ADialogGoesOnTheOutermostNavigatorWithTheThemeOfItsPlace) {
  tester.longPress(find::text("entry"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Confirm Deletion")));
  // The dialog's route went onto the outer navigator, next to its home.
  EXPECT_EQ(Navigator::of(tester.element(find::text("entry")), true).routes().size(), 2u);
  // Dark surface behind the dialog, white text from the records shell's theme.
  EXPECT_EQ(tester.paintedText("Confirm Deletion").color, Colors::white);
  bool surface = false;
  for (auto& p : tester.paintedItems())
    if (p.item.color == 0xFF282B40u) surface = true;
  EXPECT_TRUE(surface);
  // The screen below is still painted, under the barrier.
  EXPECT_EQ(tester.count(find::text("Select file")), 1u);
}

TEST_F(NavigatorTest, TheBarrierBlocksInputBelowAndATapOnItDismisses) {
  tester.longPress(find::text("entry"));
  tester.pump();
  RecordsState& s = records();
  // The tap lands on the dismissible barrier, not on Count; it closes the dialog without pressing
  // a button.
  tester.tap(find::text("Count"));  // under the barrier
  EXPECT_EQ(s.taps, 0);
  tester.pump();
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
  EXPECT_TRUE(s.dialogResults.empty());
}

TEST_F(NavigatorTest, ATapInsideTheDialogDoesNotDismissIt) {
  tester.longPress(find::text("entry"));
  tester.pump();
  // The content lies above the barrier in the dialog page's Stack; a tap on it must leave the
  // dialog open.
  tester.tap(find::text("Confirm Deletion"));
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("Confirm Deletion")));
  tester.tap(find::text("Yes"));
  tester.pump();
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
  EXPECT_EQ(records().dialogResults, std::vector<std::string>{"yes"});
}

TEST_F(NavigatorTest, EscapeDismissesTheDialog) {
  tester.longPress(find::text("entry"));
  tester.pump();
  // Escape reaches the dialog route's focus scope, whose key handler removes the dismissible
  // dialog.
  tester.sendKey(keys::escape);
  tester.pump();
  EXPECT_TRUE(findsNothing(tester, find::text("Confirm Deletion")));
  EXPECT_TRUE(records().dialogResults.empty());
  // Focus went back to the page below.
  FocusNode* f = tester.binding().focusManager().primaryFocus();
  // Removing the top route asked the records route's scope for focus.
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->hasFocus());
}

TEST_F(NavigatorTest, APushReturnsAResultThatCompletesWhenTheRouteIsGone) {
  // Pushed directly on the root navigator, with barrierDismissible left at its default of true.
  auto route = std::make_shared<DialogRoute>(DialogRouteOptions{.builder = [](BuildContext&) -> WidgetRef { return Text("modal"); }});
  auto done = Navigator::of(tester.element(find::text("entry")), true).push(route);
  tester.pump();
  EXPECT_TRUE(route->isActive());
  EXPECT_FALSE(done.isDone());
  // A corner point, away from the centred text, lands on the barrier.
  tester.tapAt({5, 5});  // on the barrier
  tester.pump();
  EXPECT_TRUE(done.isDone());
  EXPECT_FALSE(route->isActive());
  EXPECT_TRUE(findsNothing(tester, find::text("modal")));
}

// Ticks while its page is on screen.
class Spinner : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class SpinnerState : public State<Spinner> {
 public:
  int ticks = 0;
  void initState() override { ticker.start(); }
  // Runs again when the enclosing TickerMode changes, muting the ticker while its page is covered.
  void didChangeDependencies() override { ticker.setMuted(!TickerMode::of(context())); }
  void dispose() override { ticker.stop(); }
  WidgetRef build(BuildContext&) override { return Text("spinner"); }
  Ticker ticker{[this](async::Duration) { ++ticks; }};
};
std::unique_ptr<StateBase> Spinner::createState() const { return std::make_unique<SpinnerState>(); }

TEST(TickerModeTest, TickersOfACoveredPageStopUntilItShowsAgain) {
  WidgetTester tester;
  tester.pumpWidget(MaterialApp({.home = Spinner()}));
  auto& spinner = tester.state<SpinnerState>(find::text("spinner"));
  tester.pump(std::chrono::milliseconds(16));
  // The running ticker keeps asking for frames.
  EXPECT_TRUE(tester.engine().frameRequested());  // animating
  Navigator::of(tester.element(find::text("spinner"))).push(std::make_shared<MaterialPageRoute>(
      MaterialPageRouteOptions{.builder = [](BuildContext&) -> WidgetRef { return Text("cover"); }}));
  tester.pump();
  int ticks = spinner.ticks;
  // The covered spinner's ticker is muted, so settling ends and its tick count stays the same.
  EXPECT_NO_THROW(tester.pumpAndSettle());  // nothing on screen animates
  EXPECT_EQ(spinner.ticks, ticks);
  Navigator::of(tester.element(find::text("cover"))).pop();
  tester.pump();
  // The first pump rebuilds with the route onstage and unmutes the ticker; the next 16 ms frame
  // then ticks it.
  tester.pump(std::chrono::milliseconds(16));
  EXPECT_GT(spinner.ticks, ticks);
  EXPECT_TRUE(tester.engine().frameRequested());
}

TEST_F(NavigatorTest, ARebuildOfTheOuterStateRebuildsTheInnerShellsHome) {
  RecordsState& s = records();
  // Rebuilding RecordsState rebuilds its MaterialApp. The inner navigator then bumps its
  // generation, and the home page is built again with the new text.
  s.setState([&] { s.dbSelected = true; });
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("DB selected")));
}

}  // namespace
