#pragma once
// The headless widget tester: an app in the headless engine, driven by a
// test on a manual clock.
//
//   WidgetTester tester({.windowSize = {1280, 720}});
//   tester.pumpWidget(MyApp());
//   tester.tap(find::text("Select file"));
//   tester.pump();                                  // the frame after the tap
//   EXPECT_TRUE(findsOneWidget(tester, find::text("DB selected")));
//   auto t = tester.paintedText("DB selected");     // colour, size, weight, place
//
// Input helpers dispatch events and run the tasks they post, but draw no
// frame: call pump() to see their effect, as after a real event.
// pump(d) advances the clock by d (due timers fire in order), runs posted
// tasks, and draws a frame when one was requested. runAsync() waits in real
// time for worker threads that post to the loop, drawing frames meanwhile.
// Failures throw TesterError naming what was not found and what is on screen;
// tap/longPress on a widget that something covers warn on standard error.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/event_loop.h"
#include "platform/engine/headless/headless_engine.h"
#include "platform/ui/binding.h"
#include "platform/ui/testing/finders.h"
#include "platform/ui/testing/painted.h"

namespace ui::testing {

class TesterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WidgetTesterOptions {
  Size windowSize{1280, 720};
  float devicePixelRatio = 1;
};

class WidgetTester {
 public:
  WidgetTester() : WidgetTester(WidgetTesterOptions{}) {}
  explicit WidgetTester(WidgetTesterOptions options);
  ~WidgetTester();
  WidgetTester(const WidgetTester&) = delete;
  WidgetTester& operator=(const WidgetTester&) = delete;

  engine::HeadlessEngine& engine() { return *engine_; }
  Binding& binding() { return *binding_; }
  async::EventLoop& loop() { return *loop_; }
  async::TimePoint now() const { return loop_->now(); }

  // Frames and time.
  void pumpWidget(const WidgetRef& widget, async::Duration duration = async::Duration(0));
  void pump(async::Duration duration = async::Duration(0));
  // Pumps in steps until no frame is requested; throws after `timeout` of clock time.
  int pumpAndSettle(async::Duration step = std::chrono::milliseconds(100),
                    async::Duration timeout = std::chrono::seconds(10));
  // Waits in real time (posts from workers), drawing frames, until done holds.
  bool runAsync(const std::function<bool()>& done,
                std::chrono::milliseconds realTimeout = std::chrono::seconds(10));
  void setWindowSize(Size size);

  // Finding.
  std::vector<Element*> findAll(const Finder& finder);
  size_t count(const Finder& finder) { return findAll(finder).size(); }
  // The one element found; throws when there is none or more than one.
  Element& element(const Finder& finder);
  // The first of several (throws when none).
  Element& first(const Finder& finder);
  template <class W>
  const W& widget(const Finder& finder) {
    auto* w = dynamic_cast<const W*>(&element(finder).widget());
    if (!w) throw TesterError(finder.description() + " is not of the asked widget type");
    return *w;
  }
  // The state of the nearest stateful element at or above the one found.
  template <class S>
  S& state(const Finder& finder) {
    for (Element* e = &element(finder); e; e = e->parent())
      if (auto* s = dynamic_cast<S*>(e->state())) return *s;
    throw TesterError("no state of the asked type at or above " + finder.description());
  }
  Rect getRect(const Finder& finder);
  Offset getCenter(const Finder& finder) { return getRect(finder).center(); }
  Size getSize(const Finder& finder) { return getRect(finder).size(); }

  // Input. Positions are view coordinates.
  void tap(const Finder& finder);
  void tapAt(Offset position, uint32_t clickCount = 1);
  void doubleTapAt(Offset position);
  void longPress(const Finder& finder);
  void longPressAt(Offset position);
  void pressAt(Offset position, uint32_t buttons = 1);
  void moveTo(Offset position);  // with the buttons pressed so far (a drag) or none (hover)
  void releaseAt(Offset position);
  void hover(const Finder& finder) { moveTo(getCenter(finder)); }
  void mouseLeave();
  void drag(const Finder& finder, Offset delta, int steps = 5);
  void dragFrom(Offset start, Offset delta, int steps = 5);
  // Mouse wheel: positive dy scrolls the content up (shows what is below).
  void scroll(const Finder& finder, Offset delta) { scrollAt(getCenter(finder), delta); }
  void scrollAt(Offset position, Offset delta);
  // Focuses the first focus node at or below the element, selects all
  // (Ctrl+A), deletes (Backspace) and types the text as characters.
  void enterText(const Finder& finder, const std::string& text);
  void sendKey(uint32_t keyCode, uint32_t modifiers = 0);
  void sendKeyDown(uint32_t keyCode, uint32_t modifiers = 0, bool repeat = false);
  void sendKeyUp(uint32_t keyCode, uint32_t modifiers = 0);
  void sendChar(uint32_t codePoint);
  void typeText(const std::string& text);

  // What was painted in the last frame.
  std::vector<PaintedText> paintedTexts(bool includeHidden = false);
  std::vector<PaintedItem> paintedItems();
  // The one visible painted run with exactly this text; throws otherwise.
  PaintedText paintedText(const std::string& text);
  std::vector<std::string> textsOnScreen();
  std::string describeScreen();

 private:
  void afterInput();
  void warnIfObscured(const Finder& finder, Offset at);
  void sendPointer(uint32_t kind, Offset at, uint32_t buttons, uint32_t clickCount = 0, Offset scroll = {});
  Element& root();

  std::shared_ptr<async::ManualClock> clock_;
  std::unique_ptr<async::EventLoop> loop_;
  std::unique_ptr<engine::HeadlessEngine> engine_;
  std::unique_ptr<Binding> binding_;
  uint32_t buttons_ = 0;
  Offset mouse_;
  bool mouseInView_ = false;
};

// gtest assertions with the screen's texts in the failure message.
::testing::AssertionResult findsOneWidget(WidgetTester& tester, const Finder& finder);
::testing::AssertionResult findsNothing(WidgetTester& tester, const Finder& finder);
::testing::AssertionResult findsWidgets(WidgetTester& tester, const Finder& finder);
::testing::AssertionResult findsNWidgets(WidgetTester& tester, const Finder& finder, size_t n);

}  // namespace ui::testing
