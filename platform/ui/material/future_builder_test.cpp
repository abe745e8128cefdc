/*
 * Checks FutureBuilder through whole widget pumps: the waiting state, a value, a failure, and a
 * future replaced mid-flight. Completers give each test control over when each result arrives. The
 * test app shows the builder's output as a single Text, so each state can be found by its text.
 */
#include "platform/ui/material/future_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/async/unhandled_error.h"
#include "platform/ui/material/material_test_support.h"
#include "platform/ui/testing/widget_tester.h"
#include "platform/ui/text.h"

namespace ui {
namespace {

using namespace ui::testing;

WidgetRef view(async::Future<std::string> f) {
  return materialtest::darkApp(Center(FutureBuilder<std::string>({
      .future = std::move(f),
      .builder = [](BuildContext&, const AsyncSnapshot<std::string>& s) -> WidgetRef {
        // The checks run in order, waiting first, then error, then value; a done snapshot without
        // data shows "got nothing".
        if (s.connectionState == ConnectionState::waiting) return Text("waiting");
        if (s.hasError()) return Text("Error: " + s.errorDescription());
        return Text("got " + (s.data ? *s.data : std::string("nothing")));
      },
  })));
}

TEST(FutureBuilder, ShowsWaitingUntilTheValueArrives) {
  WidgetTester tester;
  async::Completer<std::string> c;
  tester.pumpWidget(view(c.future()));
  EXPECT_TRUE(findsOneWidget(tester, find::text("waiting")));
  // The completion is only shown after a pump.
  c.complete("rows");
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("got rows")));
}

TEST(FutureBuilder, AFailureShowsItsDescriptionAndIsNotUnhandled) {
  WidgetTester tester;
  std::vector<std::string> unhandled;
  // Collects anything reported as unhandled while this test runs.
  async::setUnhandledErrorHandler([&](std::exception_ptr e) { unhandled.push_back(async::describeError(e)); });
  {
    async::Completer<std::string> c;
    tester.pumpWidget(view(c.future()));
    // The failure must reach the builder as an error snapshot with its description.
    c.completeError(std::make_exception_ptr(std::runtime_error("no such table: data")));
    tester.pump();
    EXPECT_TRUE(findsOneWidget(tester, find::text("Error: no such table: data")));
    // Swapping in a ready future drops the failed one; its error must still not be reported as
    // unhandled.
    tester.pumpWidget(view(async::Future<std::string>::ready("later")));
    tester.pump();
  }
  // Drains queued microtasks before checking, so any late unhandled report would already have
  // arrived.
  tester.loop().drainMicrotasks();
  // Clears the handler so it does not outlive this test's vector.
  async::setUnhandledErrorHandler(nullptr);
  EXPECT_TRUE(unhandled.empty());
}

TEST(FutureBuilder, ANewFutureReplacesTheOldOneWhoseResultIsIgnored) {
  WidgetTester tester;
  async::Completer<std::string> first, second;
  tester.pumpWidget(view(first.future()));
  tester.pumpWidget(view(second.future()));
  // The first future has been replaced, so its completion must leave the snapshot waiting.
  first.complete("stale");
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("waiting")));
  second.complete("fresh");
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("got fresh")));
  // A completed result is not shown while a replacing read is pending.
  async::Completer<std::string> third;
  // A new pending future resets the snapshot to waiting and hides "got fresh".
  tester.pumpWidget(view(third.future()));
  EXPECT_TRUE(findsOneWidget(tester, find::text("waiting")));
  // The same future again is no change.
  auto f = third.future();
  // A copy of the same future counts as the same one, and its completion is still shown.
  tester.pumpWidget(view(f));
  third.complete("same");
  tester.pump();
  EXPECT_TRUE(findsOneWidget(tester, find::text("got same")));
}

}  // namespace
}  // namespace ui
