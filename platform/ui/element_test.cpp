/*
 * Tests the element tree through a WidgetTester. Each test pumps a widget tree, finds a State by
 * the text it paints, changes it with setState, pumps again, and then checks build counts, the
 * gLog of lifecycle calls, and what is painted. Probe records the order of State calls. Holder,
 * Value and Dependent test how an inherited widget notifies its dependents. Swapper tests a child
 * that switches to another kind of render object inside a Column. SetUp clears gLog before each
 * test, so every test compares only its own events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;

namespace {

// Shared by every ProbeState. Tests compare its whole sequence, so the order of entries matters,
// not just which entries are present.
std::vector<std::string> gLog;

// A stateful widget that logs its lifecycle and counts its builds.
class Probe : public StatefulWidget {
 public:
  explicit Probe(std::string name, WidgetRef child = {}, Key key = {})
      : StatefulWidget(std::move(key)), name(std::move(name)), child(std::move(child)) {}
  std::string name;
  WidgetRef child;
  std::unique_ptr<StateBase> createState() const override;
};

class ProbeState : public State<Probe> {
 public:
  int builds = 0;
  int counter = 0;
  void initState() override { gLog.push_back("init " + widget().name); }
  void didUpdateWidget(const Probe& old) override { gLog.push_back("update " + old.name + "->" + widget().name); }
  void dispose() override { gLog.push_back("dispose " + widget().name); }
  WidgetRef build(BuildContext&) override {
    ++builds;
    gLog.push_back("build " + widget().name);
    // The painted "name:counter" text lets tests find a state with find::text, for example "a:0",
    // and see its counter after a rebuild.
    WidgetList children{Text(widget().name + ":" + std::to_string(counter))};
    // An optional child goes after the text in the same Column, so one Probe can nest inside
    // another.
    if (widget().child) children.push_back(widget().child);
    return Column({.children = children});
  }
};

std::unique_ptr<StateBase> Probe::createState() const { return std::make_unique<ProbeState>(); }

class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  WidgetTester tester;
};

TEST_F(ElementTest, StateLifecycleRunsInitBuildUpdateAndDisposeInOrder) {
  tester.pumpWidget(Probe("a"));
  tester.pumpWidget(Probe("b"));
  tester.pumpWidget(Text("gone"));
  // The second pump reuses the state: same type, no key, same place, so it gets didUpdateWidget
  // and not a new initState. The dispose entry says "b" because widget() already returns the newer
  // widget.
  EXPECT_EQ(gLog, (std::vector<std::string>{"init a", "build a", "update a->b", "build b", "dispose b"}));
}

TEST_F(ElementTest, SetStateAppliesAtOnceAndRebuildsInTheNextFrameOnce) {
  tester.pumpWidget(Probe("a"));
  auto& s = tester.state<ProbeState>(find::text("a:0"));
  int before = s.builds;
  // Three setState calls before any pump. Each applies its callback at once, but together they
  // only mark the element dirty once.
  s.setState([&] { s.counter = 1; });
  s.setState([&] { s.counter = 2; });
  s.setState([&] { s.counter = 3; });
  EXPECT_EQ(s.counter, 3);  // applied at once
  EXPECT_EQ(s.builds, before);  // not built yet
  EXPECT_TRUE(tester.engine().frameRequested());
  tester.pump();
  EXPECT_EQ(s.builds, before + 1);  // three requests, one rebuild
  EXPECT_TRUE(findsOneWidget(tester, find::text("a:3")));
  EXPECT_EQ(tester.paintedText("a:3").text, "a:3");
}

TEST_F(ElementTest, RebuildOfOneStateRebuildsOnlyItsSubtree) {
  tester.pumpWidget(Row({.children = {Probe("left", Probe("leftChild")), Probe("right")}}));
  auto& left = tester.state<ProbeState>(find::text("left:0"));
  auto& leftChild = tester.state<ProbeState>(find::text("leftChild:0"));
  auto& right = tester.state<ProbeState>(find::text("right:0"));
  int l = left.builds, lc = leftChild.builds, r = right.builds;
  // Only leftChild is marked dirty. Its parent and sibling must keep their build counts.
  leftChild.setState([&] { leftChild.counter = 5; });
  tester.pump();
  EXPECT_EQ(leftChild.builds, lc + 1);
  EXPECT_EQ(left.builds, l);
  EXPECT_EQ(right.builds, r);
  // A setState with no callback still marks left dirty and forces one rebuild.
  left.setState();
  tester.pump();
  EXPECT_EQ(left.builds, l + 1);
  // The child's widget object is the one the parent holds, unchanged: an
  // identical widget is not built again.
  EXPECT_EQ(leftChild.builds, lc + 1);
  EXPECT_EQ(right.builds, r);
  EXPECT_EQ(leftChild.counter, 5);  // state kept across the parent's rebuild
}

TEST_F(ElementTest, KeyedChildrenKeepTheirStateWhenReordered) {
  // Keys make the second pump match children by key rather than by position, so the states travel
  // with their widgets.
  tester.pumpWidget(Column({.children = {Probe("x", {}, Key("x")), Probe("y", {}, Key("y"))}}));
  auto* x = &tester.state<ProbeState>(find::text("x:0"));
  x->setState([&] { x->counter = 7; });
  tester.pump();
  tester.pumpWidget(Column({.children = {Probe("y", {}, Key("y")), Probe("x", {}, Key("x"))}}));
  // Same address means the original ProbeState moved; it was not rebuilt or recreated.
  EXPECT_EQ(&tester.state<ProbeState>(find::text("x:7")), x);
  // Both now paint in the new order: y above x.
  EXPECT_LT(tester.paintedText("y:0").rect.top, tester.paintedText("x:7").rect.top);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), std::string("dispose x")), 0);
}

TEST_F(ElementTest, ChangingTheWidgetTypeReplacesTheStateAndDisposesTheOldOne) {
  tester.pumpWidget(Center(Probe("p")));
  // The weak token expires only when the State object itself is destroyed. This proves the state
  // was freed, not just disposed.
  std::weak_ptr<const void> token = tester.state<ProbeState>(find::text("p:0")).lifetimeToken();
  EXPECT_FALSE(token.expired());
  tester.pumpWidget(Center(Text("plain")));
  EXPECT_TRUE(token.expired());
  EXPECT_EQ(gLog.back(), "dispose p");
  EXPECT_TRUE(findsOneWidget(tester, find::text("plain")));
  EXPECT_TRUE(findsNothing(tester, find::text("p:0")));
}

// An inherited value and a dependent that counts its builds.
class Value : public InheritedWidget {
 public:
  Value(int v, WidgetRef child) : InheritedWidget(std::move(child)), v(v) {}
  int v;
  // Dependents are notified only when v differs. A Value rebuilt with the same number rebuilds
  // nothing below it.
  bool updateShouldNotify(const InheritedWidget& old) const override { return static_cast<const Value&>(old).v != v; }
};

int gDependentBuilds = 0;
class Dependent : public StatelessWidget {
 public:
  WidgetRef build(BuildContext& context) const override {
    ++gDependentBuilds;
    // Registers this element as a dependent of the nearest Value. It then rebuilds when that Value
    // notifies, even if its own widget is unchanged.
    return Text("value " + std::to_string(context.dependOnInheritedWidgetOfExactType<Value>()->v));
  }
};

class Holder : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class HolderState : public State<Holder> {
 public:
  int v = 1;
  // Because the child is the identical widget object every build, a Holder rebuild alone cannot
  // rebuild Dependent. Only a Value notification can.
  WidgetRef cached = Dependent();  // the same widget object every build
  WidgetRef build(BuildContext&) override { return Value(v, cached); }
};
std::unique_ptr<StateBase> Holder::createState() const { return std::make_unique<HolderState>(); }

TEST_F(ElementTest, DependentsRebuildWhenTheInheritedValueChangesOnly) {
  gDependentBuilds = 0;
  tester.pumpWidget(Holder());
  auto& h = tester.state<HolderState>(find::text("value 1"));
  EXPECT_EQ(gDependentBuilds, 1);
  h.setState();  // same value: the identical child is not rebuilt
  tester.pump();
  EXPECT_EQ(gDependentBuilds, 1);
  h.setState([&] { h.v = 2; });
  tester.pump();
  // v went from 1 to 2, so updateShouldNotify returned true and the dependent rebuilt exactly
  // once.
  EXPECT_EQ(gDependentBuilds, 2);
  EXPECT_TRUE(findsOneWidget(tester, find::text("value 2")));
}

// Builds a text or, after a switch, a row: a new kind of render object.
class Swapper : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class SwapperState : public State<Swapper> {
 public:
  bool swapped = false;
  WidgetRef build(BuildContext&) override {
    // Text and Row create different kinds of render object, so the swap replaces the child
    // element. Its new render object must take the old one's slot in the Column.
    if (!swapped) return Text("waiting");
    return Row({.children = {Text("done"), Text("list")}});
  }
};
std::unique_ptr<StateBase> Swapper::createState() const { return std::make_unique<SwapperState>(); }

TEST_F(ElementTest, AChildThatRebuildsIntoAnotherRenderObjectStaysInItsRowOrColumn) {
  // Swapper sits under Expanded, so the replacement render object also needs the flex parent data
  // applied again.
  tester.pumpWidget(Column({.children = {Text("above"), Expanded(Swapper()), Text("below")}}));
  auto& s = tester.state<SwapperState>(find::text("waiting"));
  s.setState([&] { s.swapped = true; });
  tester.pump();
  EXPECT_EQ(tester.textsOnScreen(), (std::vector<std::string>{"above", "done", "list", "below"}));
  EXPECT_GT(tester.paintedText("below").rect.top, tester.paintedText("done").rect.top);
}

// A failed find must throw TesterError. The message names the widget type sought and quotes the
// text that is on screen.
TEST(FinderTest, AMissingWidgetIsNamedWithWhatIsOnScreen) {
  WidgetTester tester;
  tester.pumpWidget(Center(Text("present")));
  try {
    tester.tap(find::byType<Row>());
    FAIL() << "no error";
  } catch (const TesterError& e) {
    EXPECT_NE(std::string(e.what()).find("No widget found: type Row"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"present\""), std::string::npos) << e.what();
  }
}

}  // namespace
