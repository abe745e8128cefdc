/*
 * Connects the toolkit to one engine through a process-wide current Binding that the constructor
 * registers and the destructor clears. The engine calls C callbacks whose thunks turn `userData`
 * back into this Binding. The Binding in turn drives the thread's event loop as its driver,
 * forwarding wake-ups and timer deadlines to the engine. Any dirtying from the build or pipeline
 * owner goes through `scheduleFrame`, which sends at most one frame request until `drawFrame`
 * finishes. A pointer press records a hit path in `downPath_` that receives every later move and
 * release until the buttons are up. Hover is tracked separately by comparing the mouse regions
 * under the cursor before and after each event.
 */
#include "platform/ui/binding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/focus_widgets.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/media_query.h"
#include "platform/ui/painting_context.h"

namespace ui {

namespace {
// The current binding: set by the constructor and cleared by the destructor. `instance()` aborts
// while it is null.
Binding* gInstance = nullptr;
// Passed as the background of every submitted display list.
constexpr uint32_t kViewBackground = 0xFFFFFFFF;
}  // namespace

// Aborts the process instead of returning null; callers that can run without a binding use
// `instanceOrNull`.
Binding& Binding::instance() {
  if (!gInstance) {
    std::fprintf(stderr, "ui: no Binding: create one for the engine first\n");
    std::abort();
  }
  return *gInstance;
}

Binding* Binding::instanceOrNull() { return gInstance; }

// When a binding already exists, `api` is ignored and the existing one is returned. The one made
// here is on the heap and is never deleted.
Binding& Binding::ensureInitialized(const TmEngineApi* api) {
  if (gInstance) return *gInstance;
  return *new Binding(api);
}

// Adopts the thread's current loop when there is one; otherwise it owns a fresh loop. The driver
// is set last, so the loop only calls `wakeUp` or `timerDeadlineChanged` after the callbacks are
// registered.
Binding::Binding(const TmEngineApi* api) : api_(api), textMeasurer_(api) {
  gInstance = this;
  loop_ = async::EventLoop::currentOrNull();
  if (!loop_) {
    ownLoop_ = std::make_unique<async::EventLoop>();
    loop_ = ownLoop_.get();
  }
  pipelineOwner_.textMeasurer = &textMeasurer_;
  // Both owners route their requests through `scheduleFrame`, so anything dirtied by build or
  // layout leads to one engine frame request.
  pipelineOwner_.onNeedVisualUpdate = [this] { scheduleFrame(); };
  pipelineOwner_.setRoot(&renderView_);
  buildOwner_.pipelineOwner = &pipelineOwner_;
  buildOwner_.focusManager = &focusManager_;
  buildOwner_.onBuildScheduled = [this] { scheduleFrame(); };

  // The struct is a member, so the pointer handed to the engine stays valid for the binding's
  // lifetime. Each thunk casts `userData` back to this object.
  callbacks_.userData = this;
  callbacks_.onFrame = &Binding::onFrameThunk;
  callbacks_.onMetrics = &Binding::onMetricsThunk;
  callbacks_.onPointer = &Binding::onPointerThunk;
  callbacks_.onKey = &Binding::onKeyThunk;
  callbacks_.onChar = &Binding::onCharThunk;
  callbacks_.onFocus = &Binding::onFocusThunk;
  callbacks_.onRunTasks = &Binding::onRunTasksThunk;
  callbacks_.onFontsChanged = &Binding::onFontsChangedThunk;
  // With no api or no `setAppCallbacks` entry, the engine never calls in; frames then only run
  // through direct `drawFrame` calls.
  if (api_ && api_->setAppCallbacks) api_->setAppCallbacks(api_->engine, &callbacks_);
  loop_->setDriver(this);
}

Binding::~Binding() {
  // Unmounts while `gInstance` still points here, so disposal code that calls back into the
  // binding still finds it. The driver is detached because the loop may be the thread's own and
  // outlive this object.
  buildOwner_.unmountRoot();
  frameCallbacks_.clear();
  postFrameCallbacks_.clear();
  downPath_.clear();
  hovered_.clear();
  loop_->setDriver(nullptr);
  gInstance = nullptr;
}

// ---- Root and frames ----------------------------------------------------------------

void Binding::attachRootWidget(const WidgetRef& widget) {
  // Keeps the bare widget so `handleMetrics` can wrap it again with a MediaQuery that carries the
  // new size.
  rootWidget_ = widget;
  WidgetRef wrapped = MediaQuery(MediaQueryData{viewSize_, devicePixelRatio_},
                                 FocusScope({.node = &focusManager_.rootScope(), .child = widget}));
  buildOwner_.mountRoot(wrapped);
  scheduleFrame();
}

void Binding::scheduleFrame() {
  // Collapses repeated requests into one engine call. The flag is cleared at the end of
  // `drawFrame`.
  if (frameScheduled_) return;
  frameScheduled_ = true;
  if (api_ && api_->requestFrame) api_->requestFrame(api_->engine);
}

int Binding::scheduleFrameCallback(FrameCallback callback) {
  // Ids start at 1 and only grow; the map is ordered by id, so callbacks run in the order they
  // were scheduled.
  int id = nextFrameCallback_++;
  frameCallbacks_.emplace(id, std::move(callback));
  scheduleFrame();
  return id;
}

// An unknown or already-run id erases nothing.
void Binding::cancelFrameCallback(int id) { frameCallbacks_.erase(id); }

void Binding::addPostFrameCallback(std::function<void()> callback) {
  postFrameCallbacks_.push_back(std::move(callback));
  scheduleFrame();
}

void Binding::drawFrame(async::Duration frameTime) {
  // Guards against re-entry, for example a frame callback that calls `drawFrame` itself.
  if (inFrame_) return;
  inFrame_ = true;
  frameScheduled_ = true;  // requests made while producing this frame are looked at after it
  frameTime_ = frameTime;
  ++frameCount_;

  // Moved out so callbacks scheduled while these run wait for the next frame. The clear puts the
  // moved-from map in a known empty state.
  auto callbacks = std::move(frameCallbacks_);
  frameCallbacks_.clear();
  for (auto& [id, cb] : callbacks) cb(frameTime);
  // Lets work queued by the tickers settle before the tree is rebuilt.
  loop_->drainMicrotasks();

  // Each pass builds dirty elements, unmounts removed ones and then lays out.
  buildOwner_.buildScope();
  buildOwner_.finalizeTree();
  pipelineOwner_.flushLayout();
  // Children built on demand during layout may have dirtied elements.
  buildOwner_.buildScope();
  buildOwner_.finalizeTree();
  pipelineOwner_.flushLayout();
  pipelineOwner_.flushPaint();

  // Reused each frame. When the view has no layer yet, the list holds only the background.
  frameList_.clear();
  if (Layer* root = renderView_.layer()) root->compose(frameList_);
  TmDisplayList list = frameList_.view(kViewBackground);
  if (api_ && api_->submitFrame) api_->submitFrame(api_->engine, &list);

  // Reset before the re-check so that `scheduleFrame` really asks the engine again when dirt or
  // new frame callbacks remain.
  inFrame_ = false;
  frameScheduled_ = false;
  if (buildOwner_.hasDirtyElements() || pipelineOwner_.hasDirtyNodes() || !frameCallbacks_.empty()) scheduleFrame();

  // Post-frame callbacks added by these callbacks wait for the following frame.
  auto post = std::move(postFrameCallbacks_);
  postFrameCallbacks_.clear();
  for (auto& cb : post) cb();
  // Layout may have moved things under a mouse that did not move.
  updateHover(mousePosition_, nullptr);
  loop_->drainMicrotasks();
}

// ---- Event loop driver -------------------------------------------------------------------

void Binding::wakeUp() {
  // Forwards the loop's wake request to the engine, whose task runner later comes back through
  // `onRunTasksThunk`.
  if (api_ && api_->wakeUp) api_->wakeUp(api_->engine);
}

void Binding::timerDeadlineChanged(std::optional<async::TimePoint> when) {
  if (!api_ || !api_->setTimerDeadline) return;
  // A value of -1 means no timer. Otherwise this is the delay in duration units, clamped at 0 for
  // deadlines already past; a timer 250 ms ahead gives 250000, as the tests expect.
  int64_t delay = -1;
  if (when) delay = std::max<int64_t>(0, (*when - loop_->now()).count());
  api_->setTimerDeadline(api_->engine, delay);
}

// ---- Pointer -------------------------------------------------------------------------------

void Binding::forgetRenderBox(RenderBox* box) {
  // Drops the box from both pointer lists so no later event is delivered to it.
  downPath_.erase(std::remove_if(downPath_.begin(), downPath_.end(), [&](auto& e) { return e.target == box; }),
                  downPath_.end());
  hovered_.erase(std::remove(hovered_.begin(), hovered_.end(), box), hovered_.end());
}

void Binding::mouseRegionChanged() {
  // The cursor is re-chosen after the next frame, when layout is current.
  scheduleFrame();
}

void Binding::dispatchToPath(const std::vector<HitTestEntry>& path, PointerEvent event) {
  // Iterates a copy because handlers may change `downPath_` (through `forgetRenderBox`) while they
  // run. The skip check only applies when dispatching `downPath_` itself.
  std::vector<HitTestEntry> copy = path;
  for (const HitTestEntry& entry : copy) {
    // A handler may have removed later targets (a rebuild during dispatch).
    if (std::find_if(downPath_.begin(), downPath_.end(), [&](auto& e) { return e.target == entry.target; }) ==
            downPath_.end() &&
        &path == &downPath_)
      continue;
    // Each target gets the event in its own coordinates, derived from the global position.
    event.localPosition = entry.localPosition(event.position);
    entry.target->handleEvent(event, entry);
  }
}

void Binding::updateHover(std::optional<Offset> position, const HitTestResult* known) {
  // Collects the mouse regions on the hit path. A given `known` result saves a second hit test;
  // with no position the set is empty, so every hovered region exits.
  std::vector<RenderBox*> now;
  if (position) {
    HitTestResult fresh;
    if (!known) {
      fresh = renderView_.hitTestAt(*position);
      known = &fresh;
    }
    for (const HitTestEntry& e : known->path())
      if (e.target->isMouseRegion()) now.push_back(e.target);
  }
  PointerEvent event;
  event.kind = PointerEventKind::hover;
  event.position = position.value_or(lastPointerPosition_);
  event.modifiers = modifiers_;
  std::vector<RenderBox*> before = hovered_;
  // Updated before any handler runs, so a nested `updateHover` compares against the new set.
  hovered_ = now;
  for (RenderBox* r : before) {
    if (std::find(now.begin(), now.end(), r) != now.end()) continue;
    auto* region = static_cast<RenderMouseRegion*>(r);
    if (region->options().onExit) {
      // A region that left the tree gets a zero local position because it can no longer convert
      // coordinates.
      event.localPosition = r->attached() ? r->globalToLocal(event.position) : Offset();
      // Copies the callback so it stays alive even if the handler replaces the region's options.
      auto cb = region->options().onExit;
      cb(event);
    }
  }
  // Enter callbacks run in reverse path order, exits in the previous path order.
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    RenderBox* r = *it;
    if (std::find(before.begin(), before.end(), r) != before.end()) continue;
    auto* region = static_cast<RenderMouseRegion*>(r);
    if (region->options().onEnter) {
      event.localPosition = r->globalToLocal(event.position);
      auto cb = region->options().onEnter;
      cb(event);
    }
  }
  uint32_t cursor = TM_CURSOR_ARROW;
  // The first non-arrow cursor in path order wins: with regions [arrow, text] the cursor is text.
  // The engine is told only when the cursor changes.
  for (RenderBox* r : hovered_) {
    uint32_t c = static_cast<RenderMouseRegion*>(r)->options().cursor;
    if (c != TM_CURSOR_ARROW) {
      cursor = c;
      break;
    }
  }
  if (cursor != cursor_) {
    cursor_ = cursor;
    if (api_ && api_->setCursor) api_->setCursor(api_->engine, cursor);
  }
}

void Binding::handlePointer(const TmPointerEvent& raw) {
  PointerEvent e;
  // A single mouse pointer, so the gesture arena is keyed by the fixed id 1.
  e.pointer = 1;
  e.position = {raw.x, raw.y};
  // The delta is taken before the last position is updated: from (10,10) to (15,12) it is (5,2).
  e.delta = e.position - lastPointerPosition_;
  e.buttons = raw.buttons;
  e.clickCount = raw.clickCount;
  e.modifiers = modifiers_;
  e.scrollDelta = {raw.scrollDeltaX, raw.scrollDeltaY};
  switch (raw.kind) {
    case TM_POINTER_DOWN: {
      lastPointerPosition_ = e.position;
      mousePosition_ = e.position;
      // An extra button pressed during a press becomes a move on the existing path, with no new
      // hit test or arena.
      if (!downPath_.empty()) {
        // Another button while one is held: part of the same gesture.
        e.kind = PointerEventKind::move;
        buttons_ = raw.buttons;
        dispatchToPath(downPath_, e);
        break;
      }
      buttons_ = raw.buttons;
      HitTestResult hit = renderView_.hitTestAt(e.position);
      updateHover(e.position, &hit);
      downPath_ = hit.path();
      e.kind = PointerEventKind::down;
      dispatchToPath(downPath_, e);
      // Closed after the down dispatch, so every recognizer that joined while handling the down
      // competes.
      arena_.close(e.pointer);
      break;
    }
    case TM_POINTER_MOVE: {
      lastPointerPosition_ = e.position;
      mousePosition_ = e.position;
      if (!downPath_.empty()) {
        // While pressed, moves stay with the targets hit at the press even if the pointer leaves
        // them.
        e.kind = PointerEventKind::move;
        dispatchToPath(downPath_, e);
        updateHover(e.position, nullptr);
      } else {
        // With no press, hover events go to whatever is under the pointer now.
        HitTestResult hit = renderView_.hitTestAt(e.position);
        e.kind = PointerEventKind::hover;
        std::vector<HitTestEntry> path = hit.path();
        for (const HitTestEntry& entry : path) {
          e.localPosition = entry.localPosition(e.position);
          entry.target->handleEvent(e, entry);
        }
        updateHover(e.position, nullptr);
      }
      break;
    }
    case TM_POINTER_UP: {
      lastPointerPosition_ = e.position;
      mousePosition_ = e.position;
      // A release with no recorded press, for example after a focus loss cancelled it, is dropped.
      if (downPath_.empty()) break;
      buttons_ = raw.buttons;
      // Some buttons are still held: the gesture continues as a move.
      if (raw.buttons != 0) {
        e.kind = PointerEventKind::move;
        dispatchToPath(downPath_, e);
        break;
      }
      e.kind = PointerEventKind::up;
      dispatchToPath(downPath_, e);
      // Resolves the pointer's arena now that the gesture has ended.
      arena_.sweep(e.pointer);
      downPath_.clear();
      updateHover(e.position, nullptr);
      break;
    }
    case TM_POINTER_LEAVE:
      mousePosition_.reset();
      // With no position every hovered region gets its exit and the cursor returns to the arrow.
      updateHover(std::nullopt, nullptr);
      break;
    case TM_POINTER_WHEEL: {
      lastPointerPosition_ = e.position;
      mousePosition_ = e.position;
      e.kind = PointerEventKind::scroll;
      HitTestResult hit = renderView_.hitTestAt(e.position);
      for (const HitTestEntry& entry : hit.path()) {
        e.localPosition = entry.localPosition(e.position);
        // The first target that claims the signal stops the walk up the path.
        if (entry.target->handlePointerSignal(e)) break;
      }
      break;
    }
    default: break;
  }
  loop_->drainMicrotasks();
}

// ---- Keys, text, metrics ----------------------------------------------------------------------

void Binding::handleKey(const TmKeyEvent& raw) {
  // Stored so later pointer and hover events carry the same modifiers.
  modifiers_ = raw.modifiers;
  KeyEvent e;
  // Any kind other than key-up is treated as a key-down.
  e.kind = raw.kind == TM_KEY_UP ? KeyEventKind::up : KeyEventKind::down;
  e.keyCode = raw.keyCode;
  e.modifiers = raw.modifiers;
  e.repeat = raw.repeat != 0;
  focusManager_.handleKey(e);
  loop_->drainMicrotasks();
}

void Binding::handleChar(uint32_t codePoint) {
  // Control characters arrive as keys (Backspace, Tab, Enter, Ctrl+letter).
  if (codePoint < 0x20 || codePoint == 0x7F) return;
  focusManager_.handleChar(codePoint);
  loop_->drainMicrotasks();
}

void Binding::handleMetrics(float width, float height, float dpr) {
  Size s{width, height};
  // Unchanged metrics return early, with no rebuild or frame (an exact float compare).
  if (s == viewSize_ && dpr == devicePixelRatio_) return;
  viewSize_ = s;
  devicePixelRatio_ = dpr;
  renderView_.setConfiguration(s);
  // Wrapping again gives the MediaQuery the new size, so widgets that read it rebuild.
  if (rootWidget_) attachRootWidget(rootWidget_);
  scheduleFrame();
}

void Binding::handleFocus(bool focused) {
  focusManager_.setWindowFocused(focused);
  if (!focused && !downPath_.empty()) {
    // The press will not come back to us (another window took the input).
    PointerEvent e;
    // The pointer state is reset so the next press starts a fresh hit path.
    e.kind = PointerEventKind::cancel;
    e.position = lastPointerPosition_;
    e.modifiers = modifiers_;
    dispatchToPath(downPath_, e);  // recognizers give up on a cancel
    downPath_.clear();
    buttons_ = 0;
  }
  loop_->drainMicrotasks();
}

void Binding::handleFontsChanged() {
  // Clearing the cache makes the next layout measure text again; the tests expect exactly one more
  // measure call per piece of text.
  textMeasurer_.clear();
  renderView_.systemFontsDidChange();
  scheduleFrame();
}

// ---- Engine callbacks -------------------------------------------------------------------------

void Binding::onFrameThunk(void* self, int64_t micros) {
  // The engine's frame time in microseconds becomes the frame's duration.
  static_cast<Binding*>(self)->drawFrame(async::Duration(micros));
}
void Binding::onMetricsThunk(void* self, float w, float h, float dpr) { static_cast<Binding*>(self)->handleMetrics(w, h, dpr); }
void Binding::onPointerThunk(void* self, const TmPointerEvent* e) {
  // A null event pointer is ignored.
  if (e) static_cast<Binding*>(self)->handlePointer(*e);
}
void Binding::onKeyThunk(void* self, const TmKeyEvent* e) {
  if (e) static_cast<Binding*>(self)->handleKey(*e);
}
void Binding::onCharThunk(void* self, uint32_t cp) { static_cast<Binding*>(self)->handleChar(cp); }
void Binding::onFocusThunk(void* self, int32_t focused) { static_cast<Binding*>(self)->handleFocus(focused != 0); }
// The engine's task runner lands here to run the loop's due tasks and timers.
void Binding::onRunTasksThunk(void* self) { static_cast<Binding*>(self)->loop_->runReadyTasks(); }
void Binding::onFontsChangedThunk(void* self) { static_cast<Binding*>(self)->handleFontsChanged(); }

// Aborts through `instance()` when no binding has been made.
void runApp(const WidgetRef& app) { Binding::instance().attachRootWidget(app); }

}  // namespace ui
