// The lazy list in the headless engine: what it builds, how it scrolls.
// Entries are 50 px high in a 800 x 600 window unless a test says otherwise.

#include "platform/ui/material/list_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "platform/ui/material/cubic_bezier.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/material/scroll_frame.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;
using std::chrono::milliseconds;

class ListViewTest : public ::testing::Test {
 protected:
  void show(int count, float itemHeight = 50) {
    tester.pumpWidget(materialtest::darkApp(ListView::builder({
        .itemCount = count,
        .itemBuilder = [this, itemHeight](BuildContext&, int i) -> WidgetRef {
          ++builds;
          built.insert(i);
          return SizedBox({.height = itemHeight, .child = Text("Item " + std::to_string(i))});
        },
        .controller = &controller,
    })));
  }
  std::set<int> onScreen() {
    std::set<int> out;
    for (const auto& t : tester.paintedTexts()) {
      int i = -1;
      if (std::sscanf(t.text.c_str(), "Item %d", &i) == 1) out.insert(i);
    }
    return out;
  }

  ScrollController controller;
  WidgetTester tester{WidgetTesterOptions{.windowSize = {800, 600}}};
  int builds = 0;
  std::set<int> built;
};

TEST_F(ListViewTest, OfAHundredThousandEntriesOnlyTheVisibleOnesAndAMarginAreBuilt) {
  show(100000);
  // 600 px of view and 250 px of margin below it: entries 0 to 16.
  EXPECT_EQ(builds, 17);
  EXPECT_EQ(*built.begin(), 0);
  EXPECT_EQ(*built.rbegin(), 16);
  EXPECT_EQ(onScreen(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  std::printf("[ built %d of 100000 entries at the top ]\n", builds);

  // Far into the list only the neighbourhood of the new offset is built.
  builds = 0;
  built.clear();
  controller.jumpTo(2'500'000);
  tester.pump();
  EXPECT_EQ(builds, 22);  // 250 px above, 600 in view, 250 below
  EXPECT_EQ(*built.begin(), 49995);
  EXPECT_EQ(*built.rbegin(), 50016);
  EXPECT_EQ(onScreen().size(), 12u);
  EXPECT_EQ(*onScreen().begin(), 50000);
  std::printf("[ built %d entries after a jump to the middle ]\n", builds);
  // Those left behind are gone from the tree.
  EXPECT_TRUE(findsNothing(tester, find::text("Item 3").includingOffstage()));
  EXPECT_DOUBLE_EQ(controller.position().maxScrollExtent(), 100000.0 * 50 - 600);
}

TEST_F(ListViewTest, TheWheelScrollsAndStopsAtTheEnds) {
  show(30);
  tester.scrollAt({400, 300}, {0, 120});
  tester.pump();
  EXPECT_DOUBLE_EQ(controller.offset(), 120);
  EXPECT_NEAR(tester.paintedText("Item 3").rect.top, 3 * 50 - 120, 0.01f);
  tester.scrollAt({400, 300}, {0, -1000});
  tester.pump();
  EXPECT_DOUBLE_EQ(controller.offset(), 0);
  tester.scrollAt({400, 300}, {0, 100000});
  tester.pump();
  EXPECT_DOUBLE_EQ(controller.offset(), 30 * 50 - 600);
  EXPECT_TRUE(onScreen().count(29));
}

TEST_F(ListViewTest, WheelEventsBetweenTwoFramesAddUp) {
  struct Case {
    const char* what;
    std::vector<float> deltas;
    double offset;
  };
  // Entries of 84 px, like the records list's, most of them not yet built
  // or measured where the events take the list.
  const Case cases[] = {
      {"a quick spin of ten notches", std::vector<float>(10, 60.f), 600},
      {"parts of a notch from a fine wheel", {15, 15, 15, 15}, 60},
      {"turns both ways", {60, 60, 60, -60, 60}, 180},
  };
  for (const Case& c : cases) {
    show(2000, 84);
    controller.jumpTo(0);
    tester.pump();
    for (float dy : c.deltas) tester.scrollAt({400, 300}, {0, dy});
    tester.pump();
    EXPECT_DOUBLE_EQ(controller.offset(), c.offset) << c.what;
    const int top = static_cast<int>(c.offset / 84) + 1;
    EXPECT_NEAR(tester.paintedText("Item " + std::to_string(top)).rect.top, top * 84 - c.offset, 0.01f) << c.what;
  }
}

TEST_F(ListViewTest, AnimatedScrollingFollowsTheEaseInOutBezier) {
  show(100);
  const double target = controller.position().maxScrollExtent();
  ASSERT_DOUBLE_EQ(target, 100 * 50 - 600);
  async::Future<void> done = controller.animateTo(target, milliseconds(300), Curves::easeInOut);
  tester.pump();  // the animation's first frame: elapsed 0
  EXPECT_DOUBLE_EQ(controller.offset(), 0);
  int last = 0;
  for (int ms : {30, 75, 150, 210, 270}) {
    tester.pump(milliseconds(ms - last));
    last = ms;
    EXPECT_NEAR(controller.offset(), target * kEaseInOutBezier.solve(ms / 300.0), 1e-3) << ms << " ms";
    EXPECT_FALSE(done.isDone());
  }
  tester.pump(milliseconds(30));
  EXPECT_DOUBLE_EQ(controller.offset(), target);
  tester.loop().drainMicrotasks();
  EXPECT_TRUE(done.isDone());
  EXPECT_TRUE(onScreen().count(99));
  EXPECT_FALSE(tester.engine().frameRequested());
}

TEST_F(ListViewTest, ANewAnimationStartsFromWhereTheListIs) {
  show(100);
  controller.animateTo(1000, milliseconds(300), Curves::easeInOut);
  tester.pump();
  tester.pump(milliseconds(150));
  const double reached = controller.offset();
  EXPECT_NEAR(reached, 500, 1e-3);
  controller.animateTo(2000, milliseconds(300), Curves::linear);
  tester.pump();  // starts here, from `reached`
  tester.pump(milliseconds(150));
  EXPECT_NEAR(controller.offset(), reached + (2000 - reached) / 2, 1e-3);
}

TEST_F(ListViewTest, AShortListCannotScroll) {
  show(3);
  EXPECT_DOUBLE_EQ(controller.position().maxScrollExtent(), 0);
  controller.animateTo(controller.position().maxScrollExtent(), milliseconds(300), Curves::easeInOut);
  tester.pump(milliseconds(400));
  EXPECT_DOUBLE_EQ(controller.offset(), 0);
  // No scrollbar either.
  for (const auto& p : tester.paintedItems()) EXPECT_NE(p.item.op, TM_DRAW_RRECT);
}

TEST_F(ListViewTest, DraggingTheScrollbarThumbScrollsInProportion) {
  show(100);  // 5000 px of content in 600: maxScrollExtent 4400
  auto* frame = dynamic_cast<RenderScrollFrame*>(
      tester.first(find::byType<ScrollFrame>()).findRenderObject());
  ASSERT_NE(frame, nullptr);
  const Rect thumb = frame->thumbRect();
  EXPECT_NEAR(thumb.height(), 596.0 * 600 / 5000, 0.01);
  bool painted = false;  // in the theme's on-surface colour
  for (const auto& p : tester.paintedItems())
    if (p.item.op == TM_DRAW_RRECT && p.rect == thumb) painted = p.item.color == Colors::white.withOpacity(0.40f).value;
  EXPECT_TRUE(painted);
  const Offset grab = thumb.center();
  tester.pressAt(grab);
  tester.moveTo(grab + Offset(0, 50));
  tester.moveTo(grab + Offset(0, 100));
  tester.releaseAt(grab + Offset(0, 100));
  tester.pump();
  EXPECT_NEAR(controller.offset(), 100 * 4400 / (596 - thumb.height()), 0.5);
  // A click on the track below the thumb pages down by one viewport.
  const double before = controller.offset();
  tester.tapAt({797, 590});
  tester.pump();
  EXPECT_NEAR(controller.offset(), std::min(4400.0, before + 600), 1e-6);
}

TEST_F(ListViewTest, EntriesOfDifferentHeightsAddUpOnceMeasured) {
  tester.pumpWidget(materialtest::darkApp(ListView::builder({
      .itemCount = 40,
      .itemBuilder = [](BuildContext&, int i) -> WidgetRef {
        return SizedBox({.height = i % 2 ? 30.0f : 70.0f, .child = Text("Item " + std::to_string(i))});
      },
      .controller = &controller,
  })));
  // Before they are seen, the entries below are estimated from the first ones.
  EXPECT_GT(controller.position().maxScrollExtent(), 0);
  // Turning the wheel notch by notch shows (and so measures) every entry.
  for (int i = 0; i < 20; ++i) {
    tester.scrollAt({400, 300}, {0, 120});
    tester.pump();
  }
  EXPECT_DOUBLE_EQ(controller.position().maxScrollExtent(), 20 * 30 + 20 * 70 - 600);
  EXPECT_DOUBLE_EQ(controller.offset(), controller.position().maxScrollExtent());
  EXPECT_NEAR(tester.paintedText("Item 39").rect.top, 600 - 30, 0.01f);  // the last, 30 px entry ends at the bottom
}

// A screen whose state changes what every entry says, and how many there are.
class Changing : public StatefulWidget {
 public:
  explicit Changing(ScrollController* c) : controller(c) {}
  std::unique_ptr<StateBase> createState() const override;
  ScrollController* controller;
};

class ChangingState : public State<Changing> {
 public:
  WidgetRef build(BuildContext&) override {
    return ListView::builder({
        .itemCount = count,
        .itemBuilder = [this](BuildContext&, int i) -> WidgetRef {
          return SizedBox({.height = 50, .child = Text(label + " " + std::to_string(i))});
        },
        .controller = widget().controller,
    });
  }
  int count = 5;
  std::string label = "Old";
};

std::unique_ptr<StateBase> Changing::createState() const { return std::make_unique<ChangingState>(); }

TEST_F(ListViewTest, ARebuildShowsTheNewDataInTheEntriesAlreadyBuilt) {
  tester.pumpWidget(materialtest::darkApp(Changing(&controller)));
  EXPECT_TRUE(findsOneWidget(tester, find::text("Old 4")));
  auto& s = tester.state<ChangingState>(find::text("Old 0"));
  s.setState([&] {
    s.label = "New";
    s.count = 30;
  });
  tester.pump();
  EXPECT_TRUE(findsNothing(tester, find::text("Old 0").includingOffstage()));
  EXPECT_TRUE(findsOneWidget(tester, find::text("New 0")));
  EXPECT_TRUE(findsOneWidget(tester, find::text("New 11")));
  EXPECT_DOUBLE_EQ(controller.position().maxScrollExtent(), 30 * 50 - 600);
}

}  // namespace
}  // namespace ui
