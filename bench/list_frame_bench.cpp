// The cost of one frame of a lazy list, by the number of entries it has.
// A list only builds what is in view, so a frame of a 100,000-entry list
// should cost about what a frame of a 10-entry list costs.
//
//   ListRebuildFrame/N  the screen's state changes: the list is rebuilt and
//                       every entry it holds is built again, laid out, painted
//   ListScrollFrame/N   the list moves by 37 px: layout, entries built and
//                       dropped at the edges, paint

#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/material/list_view.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace {

using namespace ui;

class Screen : public StatefulWidget {
 public:
  Screen(int count, ScrollController* controller) : count(count), controller(controller) {}
  std::unique_ptr<StateBase> createState() const override;
  int count;
  ScrollController* controller;
};

class ScreenState : public State<Screen> {
 public:
  WidgetRef build(BuildContext&) override {
    const std::string tag = std::to_string(generation);
    return ListView::builder({
        .itemCount = widget().count,
        .itemBuilder = [tag](BuildContext&, int i) -> WidgetRef {
          return SizedBox({.height = 50, .child = Text("Entry " + std::to_string(i) + " #" + tag)});
        },
        .controller = widget().controller,
    });
  }
  int generation = 0;
};

std::unique_ptr<StateBase> Screen::createState() const { return std::make_unique<ScreenState>(); }

struct Fixture {
  explicit Fixture(int count) {
    tester.pumpWidget(MaterialApp({.home = Screen(count, &controller)}));
    state = &tester.state<ScreenState>(ui::testing::find::byType<Screen>());
  }
  ScrollController controller;
  ui::testing::WidgetTester tester{ui::testing::WidgetTesterOptions{.windowSize = {800, 600}}};
  ScreenState* state = nullptr;
};

void ListRebuildFrame(benchmark::State& s) {
  Fixture f(static_cast<int>(s.range(0)));
  for (auto _ : s) {
    f.state->setState([&] { ++f.state->generation; });
    f.tester.pump();
  }
  s.counters["entries"] = static_cast<double>(s.range(0));
}

void ListScrollFrame(benchmark::State& s) {
  Fixture f(static_cast<int>(s.range(0)));
  const double end = f.controller.position().maxScrollExtent();
  double offset = 0;
  for (auto _ : s) {
    offset += 37;
    if (offset > end) offset = 0;
    f.controller.jumpTo(offset);
    f.tester.pump();
  }
  s.counters["entries"] = static_cast<double>(s.range(0));
}

// 20 entries fill the view and its margin as 100,000 do (17 built): the fair peer.
BENCHMARK(ListRebuildFrame)->Arg(10)->Arg(20)->Arg(100000);
BENCHMARK(ListScrollFrame)->Arg(100)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
