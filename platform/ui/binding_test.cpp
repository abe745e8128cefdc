/*
 * Checks the binding against a headless engine and widget tester: how loop wake-ups and timer
 * deadlines reach the engine, that frames are requested only when something changed, how metrics
 * and font changes flow through, and how method channel replies and the clipboard behave. The
 * tests drive the engine's task runner directly with `runTasks` and inspect what it recorded.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/async/timer.h"
#include "platform/ui/basic.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/media_query.h"
#include "platform/ui/method_channel.h"
#include "platform/ui/text.h"
#include "platform/ui/testing/widget_tester.h"

using namespace ui;
using namespace ui::testing;
using namespace std::chrono_literals;

namespace {

TEST(BindingTest, TheLoopAsksTheEngineToWakeAndToRunTimers) {
  WidgetTester tester;
  tester.pumpWidget(Text("x"));
  // Runs anything left from pumping so the wake flag starts clear.
  tester.engine().runTasks();
  EXPECT_FALSE(tester.engine().wakeRequested());
  bool ran = false;
  tester.loop().post([&] { ran = true; });
  // Posting to the loop goes through the driver's `wakeUp`.
  EXPECT_TRUE(tester.engine().wakeRequested());
  tester.engine().runTasks();  // the engine's task runner runs the loop
  EXPECT_TRUE(ran);

  auto timer = async::Timer::oneShot(250ms, [] {});
  ASSERT_TRUE(tester.engine().timerDeadline().has_value());
  // 250 ms is reported in microseconds.
  EXPECT_EQ(*tester.engine().timerDeadline(), 250000);
  timer->cancel();
  // Cancelling the only timer reports -1, which the engine records as no deadline.
  EXPECT_FALSE(tester.engine().timerDeadline().has_value());
}

TEST(BindingTest, OnTheSteadyClockTheEnginesTimerRunsDueTimers) {
  // Declared first so it outlives the binding; the binding adopts it as the thread's loop instead
  // of making its own.
  async::EventLoop loop;  // the steady clock, as in the program
  engine::HeadlessEngine engine;
  {
    Binding binding(engine.api());
    bool fired = false;
    auto timer = async::Timer::oneShot(5ms, [&] { fired = true; });
    ASSERT_TRUE(engine.timerDeadline().has_value());
    // At most 5000, since some time has passed since the timer was created.
    EXPECT_LE(*engine.timerDeadline(), 5000);
    std::this_thread::sleep_for(10ms);
    engine.runTasks();  // what the engine does when its timer expires
    EXPECT_TRUE(fired);
    EXPECT_FALSE(engine.timerDeadline().has_value());
  }
}

TEST(BindingTest, AWorkerThreadsPostArrivesWhileTheTesterWaits) {
  WidgetTester tester;
  tester.pumpWidget(Text("waiting"));
  std::string result;
  // The post comes from another thread, so only the loop's thread-safe post is used there.
  std::thread worker([&loop = tester.loop(), &result] {
    std::this_thread::sleep_for(20ms);
    loop.post([&result] { result = "done"; });
  });
  // Pumps the loop until the predicate holds or 5 seconds pass.
  EXPECT_TRUE(tester.runAsync([&] { return !result.empty(); }, 5s));
  worker.join();
  EXPECT_EQ(result, "done");
}

TEST(BindingTest, FramesAreRequestedOnlyWhenSomethingChanged) {
  WidgetTester tester;
  tester.pumpWidget(Text("x"));
  uint64_t frames = tester.engine().submittedFrames();
  // Nothing is dirty, so neither pump submits a frame or leaves a request pending.
  tester.pump();
  tester.pump(1s);
  EXPECT_EQ(tester.engine().submittedFrames(), frames);
  EXPECT_FALSE(tester.engine().frameRequested());
}

class SizeLabel : public StatelessWidget {
 public:
  WidgetRef build(BuildContext& context) const override {
    Size s = MediaQuery::of(context).size;
    return Text(std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height)));
  }
};

TEST(BindingTest, NewMetricsResizeTheViewAndRebuildWhatDependsOnThem) {
  WidgetTester tester({.windowSize = {640, 480}});
  tester.pumpWidget(SizeLabel());
  EXPECT_TRUE(findsOneWidget(tester, find::text("640x480")));
  tester.setWindowSize({1024, 768});
  EXPECT_TRUE(findsOneWidget(tester, find::text("1024x768")));
  EXPECT_EQ(tester.binding().renderView().size(), Size(1024, 768));
}

TEST(BindingTest, TextIsMeasuredOnceAndAgainAfterAFontChange) {
  WidgetTester tester;
  tester.pumpWidget(Center(Text("measure me")));
  uint64_t calls = tester.engine().measureCalls();
  EXPECT_GE(calls, 1u);
  // The same text laid out again hits the measurer's cache.
  tester.pumpWidget(Center(Text("measure me")));  // rebuilt, same text: cached
  EXPECT_EQ(tester.engine().measureCalls(), calls);
  tester.engine().fontsChanged();
  tester.pump();
  // The font change clears the cache, so the text is measured exactly once more.
  EXPECT_EQ(tester.engine().measureCalls(), calls + 1);
}

TEST(MethodChannelTest, RepliesBecomeValuesAndFailures) {
  WidgetTester tester;
  tester.pumpWidget(Text("x"));
  tester.engine().setChannelHandler("plugins/url", [](const std::string& method, const std::string& arg, auto reply) {
    if (method == "launch")
      reply->success("true:" + arg);
    else if (method == "fail")
      reply->error("ACTIVITY_NOT_FOUND", "no browser");
    else
      reply->notImplemented();
  });
  MethodChannel channel("plugins/url");
  auto ok = channel.invokeMethod("launch", "http://192.168.1.20/");
  auto failed = channel.invokeMethod("fail");
  auto missing = channel.invokeMethod("other");
  // A channel with no handler fails with `MissingPluginException`.
  auto unknown = MethodChannel("nobody").invokeMethod("x");
  // Replies are delivered through the loop, so nothing is done until a pump.
  EXPECT_FALSE(ok.isDone());  // replies arrive later, on the loop
  tester.pump();
  ASSERT_TRUE(ok.hasValue());
  EXPECT_EQ(ok.value(), "true:http://192.168.1.20/");
  ASSERT_TRUE(failed.hasError());
  try {
    std::rethrow_exception(failed.error());
  } catch (const PlatformException& e) {
    EXPECT_EQ(e.code(), "ACTIVITY_NOT_FOUND");
    EXPECT_EQ(e.message(), "no browser");
  }
  ASSERT_TRUE(missing.hasError());
  EXPECT_THROW(std::rethrow_exception(missing.error()), MissingPluginException);
  ASSERT_TRUE(unknown.hasError());
  EXPECT_THROW(std::rethrow_exception(unknown.error()), MissingPluginException);
  EXPECT_EQ(tester.engine().channelCalls().front().argument, "http://192.168.1.20/");
}

}  // namespace

namespace {
TEST(ClipboardTest, TextGoesThroughTheEnginesClipboard) {
  WidgetTester tester;
  tester.pumpWidget(Text("x"));
  Clipboard::setText("h\xC3\xA9llo");
  EXPECT_EQ(tester.engine().clipboard, "h\xC3\xA9llo");
  // Longer than the first 256-byte buffer, so `getText` has to retry with the reported length.
  tester.engine().clipboard = std::string(1000, 'z');  // longer than a first guess
  EXPECT_EQ(Clipboard::getText(), std::string(1000, 'z'));
  tester.engine().clipboard.clear();
  EXPECT_EQ(Clipboard::getText(), "");
}
}  // namespace
