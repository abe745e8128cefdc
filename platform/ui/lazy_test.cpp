/*
 * Tests the lazy hook with a fixed-extent vertical list. RenderFixedList works out the visible row
 * range from its scroll offset and its height, obtains and places those rows, then releases the
 * rest. FixedList passes its offset when it creates the render object and through setOffset on
 * update. The tests check that only visible rows are built, that a far jump drops the old rows,
 * and that a shorter count removes rows past it.
 */
#include <gtest/gtest.h>

#include "platform/ui/basic.h"
#include "platform/ui/lazy.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;

namespace {

// A minimal fixed-extent vertical list on the lazy hook: builds the rows
// from `offset` to the bottom of its box.
class RenderFixedList : public RenderLazyBox {
 public:
  float extent = 20;
  float offset = 0;
  void setOffset(float o) {
    // An unchanged offset skips the relayout.
    if (o == offset) return;
    offset = o;
    markNeedsLayout();
  }
  void paint(PaintingContext& context, Offset at) override { defaultPaint(context, at); }
  bool hitTestChildren(HitTestResult& result, Offset position) override {
    return defaultHitTestChildren(result, position);
  }

 protected:
  void performLayout() override {
    setSize(constraints().biggest());
    // An offset of 1,000,000 with 20-pixel rows gives 50000.
    int first = static_cast<int>(offset / extent);
    // Clamped to the last index. At offset 0 with a height of 100, (0 + 100) / 20 = 5, so rows
    // 0..5 are laid out, and row 5 starts exactly at the bottom edge.
    int last = std::min(childCount() - 1, static_cast<int>((offset + size().height) / extent));
    for (int i = first; i <= last; ++i) {
      RenderBox* c = obtainChild(i);
      if (!c) continue;
      c->layout(BoxConstraints::tight({size().width, extent}));
      // Positions are relative to the view. At offset 1,000,000, row 50001 lands at 50001 * 20 -
      // 1,000,000 = 20.
      c->parentData().offset = {0, i * extent - offset};
    }
    // Release runs after the obtain loop, so rows still in view are reused rather than removed and
    // built again.
    releaseChildrenExcept(first, last);
  }
};

class FixedList : public LazyChildrenWidget {
 public:
  FixedList(int count, float offset, IndexedWidgetBuilder b) : LazyChildrenWidget({}, count, std::move(b)), offset_(offset) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override {
    auto r = std::make_unique<RenderFixedList>();
    r->offset = offset_;
    return r;
  }
  void updateRenderObject(BuildContext&, RenderObject& r) const override {
    static_cast<RenderFixedList&>(r).setOffset(offset_);
  }

 private:
  float offset_;
};

TEST(LazyChildrenTest, OnlyTheRowsInViewAreBuilt) {
  WidgetTester tester({.windowSize = {200, 100}});
  int built = 0;
  auto builder = [&built](BuildContext&, int i) -> WidgetRef {
    ++built;
    return Text("row " + std::to_string(i));
  };
  tester.pumpWidget(FixedList(100000, 0, builder));
  auto& element = static_cast<LazyChildrenElement&>(tester.element(find::byType<FixedList>()));
  EXPECT_EQ(element.builtChildren(), 6u);  // rows 0..5 touch the 100 px view
  EXPECT_EQ(built, 6);
  EXPECT_TRUE(findsOneWidget(tester, find::text("row 0")));
  EXPECT_TRUE(findsNothing(tester, find::text("row 6")));

  built = 0;
  // 20 * 50000 puts row 50000 at the top, so rows 50000..50005 are in view.
  tester.pumpWidget(FixedList(100000, 20 * 50000, builder));
  EXPECT_EQ(element.builtChildren(), 6u);  // the old rows went away
  EXPECT_TRUE(findsOneWidget(tester, find::text("row 50000")));
  EXPECT_TRUE(findsNothing(tester, find::text("row 0").includingOffstage()));
  EXPECT_EQ(tester.paintedText("row 50001").rect.top, 20);
  // The update rebuilds the six old rows (0..5), and layout builds six new ones, for 12 builder
  // calls.
  EXPECT_LE(built, 12);  // the visible rows, rebuilt and new
}

TEST(LazyChildrenTest, AShorterCountDropsRowsBeyondIt) {
  WidgetTester tester({.windowSize = {200, 100}});
  auto builder = [](BuildContext&, int i) -> WidgetRef { return Text("row " + std::to_string(i)); };
  tester.pumpWidget(FixedList(10, 0, builder));
  // The update removes rows 2..5 and rebuilds 0 and 1. Layout then clamps last to min(1, 5) = 1.
  tester.pumpWidget(FixedList(2, 0, builder));
  EXPECT_EQ(tester.textsOnScreen(), (std::vector<std::string>{"row 0", "row 1"}));
}

}  // namespace
