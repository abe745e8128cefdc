/*
 * Drives an app inside the headless engine with a manual clock, so a test controls time and
 * frames. The constructor builds clock, loop, engine and binding in dependency order, and the
 * destructor tears them down in reverse. Pump methods run posted tasks, advance the clock and ask
 * the engine for a frame. Finding evaluates finders from the binding's root element. Input helpers
 * send synthetic pointer and key events through the engine and track the mouse position and held
 * buttons, so a press at a new place first sends a move. Painted queries read the engine's last
 * frame, and failures throw TesterError with the visible texts attached.
 */
#include "platform/ui/testing/widget_tester.h"

#include <cstdio>
#include <sstream>

#include "platform/ui/focus_widgets.h"
#include "platform/ui/gestures.h"
#include "platform/ui/key_event.h"
#include "platform/ui/utf8.h"

namespace ui::testing {

// The loop needs the clock and the binding needs the engine's API, so the members are created in
// this order; metrics are set once the binding exists.
WidgetTester::WidgetTester(WidgetTesterOptions options) {
  clock_ = std::make_shared<async::ManualClock>();
  loop_ = std::make_unique<async::EventLoop>(clock_);
  engine_ = std::make_unique<engine::HeadlessEngine>();
  binding_ = std::make_unique<Binding>(engine_->api());
  engine_->setMetrics(options.windowSize.width, options.windowSize.height, options.devicePixelRatio);
}

// The binding goes first. Microtasks queued while it tears down still run while the engine and
// loop exist; only after that are the engine and loop destroyed.
WidgetTester::~WidgetTester() {
  binding_.reset();
  loop_->drainMicrotasks();
  engine_.reset();
  loop_.reset();
}

Element& WidgetTester::root() {
  Element* r = binding_->rootElement();
  if (!r) throw TesterError("no widget has been pumped yet");
  return *r;
}

// ---- Frames ------------------------------------------------------------------------

void WidgetTester::pumpWidget(const WidgetRef& widget, async::Duration duration) {
  // One pump follows runApp, so the first frame has been drawn when this returns.
  runApp(widget);
  pump(duration);
}

// Tasks already posted run first. Then the clock advances and timers that fall due fire, for
// example a 10 ms timer fires during pump(16ms). Tasks they post run, a frame is drawn at the new
// clock time, and tasks posted by that frame run last.
void WidgetTester::pump(async::Duration duration) {
  engine_->runTasks();
  if (duration.count() > 0) loop_->advanceBy(duration);
  engine_->runTasks();
  engine_->pumpFrame(loop_->now().time_since_epoch().count());
  engine_->runTasks();
}

// There is always at least one pump. With a 100 ms step and a 10 s timeout, 100 pumps spend
// exactly 10 s, which is not over the limit; the error comes on the 101st pump if frames are still
// requested.
int WidgetTester::pumpAndSettle(async::Duration step, async::Duration timeout) {
  int pumps = 0;
  async::Duration spent{0};
  do {
    pump(step);
    ++pumps;
    spent += step;
    if (spent > timeout && engine_->frameRequested())
      throw TesterError("pumpAndSettle: frames are still requested after the timeout (an endless animation?)");
  } while (engine_->frameRequested());
  return pumps;
}

// The timeout counts real time. Each round runs tasks, draws a requested frame, and checks done
// before the timeout. It then waits on the loop for at most 20 ms, or less if done, a frame
// request or a wake comes first.
bool WidgetTester::runAsync(const std::function<bool()>& done, std::chrono::milliseconds realTimeout) {
  auto giveUp = std::chrono::steady_clock::now() + realTimeout;
  for (;;) {
    engine_->runTasks();
    if (engine_->frameRequested()) pump();
    if (done()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    loop_->runUntil([&] { return done() || engine_->frameRequested() || engine_->wakeRequested(); },
                    std::min(left, std::chrono::milliseconds(20)));
  }
}

// The current device pixel ratio is kept, and a frame is drawn at the new size.
void WidgetTester::setWindowSize(Size size) {
  engine_->setMetrics(size.width, size.height, binding_->devicePixelRatio());
  pump();
}

// ---- Finding -------------------------------------------------------------------------

std::vector<Element*> WidgetTester::findAll(const Finder& finder) { return finder.evaluate(root()); }

// Zero matches or several matches both fail, and the message gives the count and the visible
// texts.
Element& WidgetTester::element(const Finder& finder) {
  auto found = findAll(finder);
  if (found.size() == 1) return *found.front();
  std::ostringstream m;
  if (found.empty())
    m << "No widget found: " << finder.description() << ". ";
  else
    m << "Found " << found.size() << " widgets, expected one: " << finder.description() << ". ";
  m << describeScreen();
  throw TesterError(m.str());
}

Element& WidgetTester::first(const Finder& finder) {
  auto found = findAll(finder);
  if (!found.empty()) return *found.front();
  throw TesterError("No widget found: " + finder.description() + ". " + describeScreen());
}

// The box's transform to the root (nullptr) maps its local rectangle into view coordinates. An
// element with no RenderBox below it, or one not yet laid out, fails.
Rect WidgetTester::getRect(const Finder& finder) {
  Element& e = element(finder);
  auto* box = dynamic_cast<RenderBox*>(e.renderObjectBelow());
  if (!box || !box->hasSize()) throw TesterError(finder.description() + " has no laid-out box");
  Matrix m = box->getTransformTo(nullptr);
  return m.mapRect(Rect::fromOffsetSize({}, box->size()));
}

// ---- Input -----------------------------------------------------------------------------

void WidgetTester::afterInput() { engine_->runTasks(); }

// The last position is recorded; a leave event marks the pointer as outside, so the next press,
// tap or scroll sends a move first.
void WidgetTester::sendPointer(uint32_t kind, Offset at, uint32_t buttons, uint32_t clickCount, Offset scroll) {
  TmPointerEvent e{};
  e.kind = kind;
  e.x = at.dx;
  e.y = at.dy;
  e.buttons = buttons;
  e.clickCount = clickCount;
  e.scrollDeltaX = scroll.dx;
  e.scrollDeltaY = scroll.dy;
  engine_->sendPointer(e);
  mouse_ = at;
  mouseInView_ = kind != TM_POINTER_LEAVE;
  afterInput();
}

// The held buttons are sent along, so a move is a drag while a button is down and a hover
// otherwise.
void WidgetTester::moveTo(Offset position) { sendPointer(TM_POINTER_MOVE, position, buttons_); }

// Buttons are ORed in, so pressing a second button keeps the first one held.
void WidgetTester::pressAt(Offset position, uint32_t buttons) {
  if (!mouseInView_ || !(mouse_ == position)) moveTo(position);
  buttons_ |= buttons;
  sendPointer(TM_POINTER_DOWN, position, buttons_, 1);
}

// A release clears every held button, not only the last one pressed.
void WidgetTester::releaseAt(Offset position) {
  buttons_ = 0;
  sendPointer(TM_POINTER_UP, position, 0);
}

// The element must be found exactly once; an obscured target only triggers a warning, and the tap
// still goes ahead.
void WidgetTester::tap(const Finder& finder) {
  Offset at = getCenter(finder);
  warnIfObscured(finder, at);
  tapAt(at);
}

void WidgetTester::warnIfObscured(const Finder& finder, Offset at) {
  // A tap meant for a widget that something else covers (a barrier, a page)
  // reaches that other thing: say so, as it is rarely what a test means.
  RenderObject* target = element(finder).renderObjectBelow();
  // The tap counts as reaching the widget if its render object appears anywhere on the hit path at
  // that point.
  HitTestResult hit = binding_->renderView().hitTestAt(at);
  for (const HitTestEntry& e : hit.path())
    if (e.target == target) return;
  std::fprintf(stderr, "WidgetTester: the point (%g, %g) of %s does not hit it (covered or not hit-testable)\n",
               static_cast<double>(at.dx), static_cast<double>(at.dy), finder.description().c_str());
}

// Any held buttons are replaced by the primary button alone.
void WidgetTester::tapAt(Offset position, uint32_t clickCount) {
  if (!mouseInView_ || !(mouse_ == position)) moveTo(position);
  buttons_ = kPrimaryButton;
  sendPointer(TM_POINTER_DOWN, position, buttons_, clickCount);
  releaseAt(position);
}

// No clock time passes between the two taps; the second carries click count 2.
void WidgetTester::doubleTapAt(Offset position) {
  tapAt(position, 1);
  tapAt(position, 2);
}

void WidgetTester::longPress(const Finder& finder) {
  Offset at = getCenter(finder);
  warnIfObscured(finder, at);
  longPressAt(at);
}

// The clock is pumped 100 ms past the long-press timeout while the button is held, so timers
// waiting on that timeout fire before the release.
void WidgetTester::longPressAt(Offset position) {
  pressAt(position);
  pump(kLongPressTimeout + std::chrono::milliseconds(100));
  releaseAt(position);
}

// The leave event is sent at the last known position with no buttons held.
void WidgetTester::mouseLeave() { sendPointer(TM_POINTER_LEAVE, mouse_, 0); }

void WidgetTester::drag(const Finder& finder, Offset delta, int steps) { dragFrom(getCenter(finder), delta, steps); }

// Steps below one become one. Moves land at equal fractions of delta: with delta (100, 0) and 5
// steps they are at 20, 40, 60, 80 and 100 along x, and the release happens at the end point.
void WidgetTester::dragFrom(Offset start, Offset delta, int steps) {
  pressAt(start);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) moveTo(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
  releaseAt(start + delta);
}

void WidgetTester::scrollAt(Offset position, Offset delta) {
  if (!mouseInView_ || !(mouse_ == position)) moveTo(position);
  sendPointer(TM_POINTER_WHEEL, position, buttons_, 0, delta);
}

// The walk is depth first from the found element and stops at the first marker whose node is not a
// scope; scopes are skipped, but their children are still searched.
void WidgetTester::enterText(const Finder& finder, const std::string& text) {
  Element& e = element(finder);
  FocusNode* node = nullptr;
  std::function<void(Element&)> walk = [&](Element& c) {
    if (node) return;
    if (auto* m = dynamic_cast<const FocusMarker*>(&c.widget())) {
      if (m->node() && !m->node()->isScope()) {
        node = m->node();
        return;
      }
    }
    c.visitChildren(walk);
  };
  walk(e);
  if (!node) throw TesterError("enterText: no focusable widget at or below " + finder.description());
  if (!node->canRequestFocus()) throw TesterError("enterText: " + finder.description() + " cannot take the focus");
  node->requestFocus();
  afterInput();
  // Select-all then Backspace clears any existing content before the new text is typed.
  sendKey(keys::letter('A'), TM_MOD_CONTROL);
  sendKey(keys::backspace);
  typeText(text);
}

void WidgetTester::sendKeyDown(uint32_t keyCode, uint32_t modifiers, bool repeat) {
  TmKeyEvent k{TM_KEY_DOWN, keyCode, modifiers, repeat ? 1u : 0u};
  engine_->sendKey(k);
  afterInput();
}

void WidgetTester::sendKeyUp(uint32_t keyCode, uint32_t modifiers) {
  TmKeyEvent k{TM_KEY_UP, keyCode, modifiers, 0};
  engine_->sendKey(k);
  afterInput();
}

void WidgetTester::sendKey(uint32_t keyCode, uint32_t modifiers) {
  sendKeyDown(keyCode, modifiers);
  sendKeyUp(keyCode, modifiers);
}

void WidgetTester::sendChar(uint32_t codePoint) {
  engine_->sendChar(codePoint);
  afterInput();
}

// Text is decoded from UTF-8 and sent as one character event per code point, with no key down or
// up events.
void WidgetTester::typeText(const std::string& text) {
  for (char32_t c : utf8::decode(text)) sendChar(static_cast<uint32_t>(c));
}

// ---- Painted -----------------------------------------------------------------------------

std::vector<PaintedText> WidgetTester::paintedTexts(bool includeHidden) {
  return readTexts(engine_->lastFrame(), includeHidden);
}

std::vector<PaintedItem> WidgetTester::paintedItems() { return readDisplayList(engine_->lastFrame()); }

// Only visible runs are considered, and the text must match exactly once.
PaintedText WidgetTester::paintedText(const std::string& text) {
  std::vector<PaintedText> found;
  for (auto& t : paintedTexts())
    if (t.text == text) found.push_back(t);
  if (found.size() == 1) return found.front();
  throw TesterError((found.empty() ? "No painted text \"" + text + "\". "
                                   : "Painted text \"" + text + "\" appears " + std::to_string(found.size()) + " times. ") +
                    describeScreen());
}

std::vector<std::string> WidgetTester::textsOnScreen() {
  std::vector<std::string> out;
  for (auto& t : paintedTexts()) out.push_back(t.text);
  return out;
}

// Only visible texts are listed, each with the top-left corner of its line box.
std::string WidgetTester::describeScreen() {
  std::ostringstream m;
  auto texts = paintedTexts();
  m << "Texts on screen (" << texts.size() << "):";
  for (auto& t : texts)
    m << " \"" << t.text << "\"@(" << t.rect.left << "," << t.rect.top << ")";
  return m.str();
}

// ---- Assertions --------------------------------------------------------------------------

static ::testing::AssertionResult countIs(WidgetTester& tester, const Finder& finder, size_t lo, size_t hi,
                                          const char* expectation) {
  // The bounds are inclusive; findsWidgets passes the largest size_t as the upper bound, so any
  // count from one up succeeds.
  size_t n = tester.count(finder);
  if (n >= lo && n <= hi) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "Expected " << expectation << " for " << finder.description() << ", found "
                                       << n << ". " << tester.describeScreen();
}

::testing::AssertionResult findsOneWidget(WidgetTester& t, const Finder& f) { return countIs(t, f, 1, 1, "one widget"); }
::testing::AssertionResult findsNothing(WidgetTester& t, const Finder& f) { return countIs(t, f, 0, 0, "no widget"); }
::testing::AssertionResult findsWidgets(WidgetTester& t, const Finder& f) {
  return countIs(t, f, 1, static_cast<size_t>(-1), "widgets");
}
::testing::AssertionResult findsNWidgets(WidgetTester& t, const Finder& f, size_t n) {
  // The temporary string lives until the whole call ends, so its c_str() stays valid while countIs
  // uses it.
  return countIs(t, f, n, n, (std::to_string(n) + " widgets").c_str());
}

}  // namespace ui::testing
