#pragma once
// The binding between the toolkit and one engine (TmEngineApi).
//
// It registers the app callbacks, drives the thread's async::EventLoop from
// the engine's task runner (wakeUp / setTimerDeadline / onRunTasks), asks for
// a frame whenever an element is dirty, a render object needs layout or
// paint, or a frame callback is waiting, and on each frame:
//   1. runs frame callbacks (tickers) with the frame's time
//   2. rebuilds dirty elements, then unmounts removed ones (dispose)
//   3. lays out and paints what is dirty, submits the display list
//   4. runs post-frame callbacks, then re-checks what the mouse hovers.
// Pointer, key and char events become toolkit events (hit testing, gesture
// arenas, hover, focus). Everything runs on the platform thread, one call at
// a time; wakeUp may come from any thread (the loop's post).
//
// One binding is current at a time (instance()); the app's entry makes it
// and keeps it for the process. Tests make one per tester and destroy it
// before the engine.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/engine/app_abi.h"
#include "platform/ui/element.h"
#include "platform/ui/focus.h"
#include "platform/ui/gestures.h"
#include "platform/ui/painting_context.h"
#include "platform/ui/render_object.h"
#include "platform/ui/text_measurer.h"

namespace ui {

using FrameCallback = std::function<void(async::Duration frameTime)>;

class Binding : private async::EventLoop::Driver {
 public:
  // Uses the thread's event loop, making one on the steady clock when there is none.
  explicit Binding(const TmEngineApi* api);
  ~Binding() override;
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  static Binding& instance();
  static Binding* instanceOrNull();
  // The app entry's binding: made once for the process and never destroyed,
  // since the engine may call the app until the process ends.
  static Binding& ensureInitialized(const TmEngineApi* api);

  const TmEngineApi* api() const { return api_; }
  async::EventLoop& loop() { return *loop_; }
  BuildOwner& buildOwner() { return buildOwner_; }
  PipelineOwner& pipelineOwner() { return pipelineOwner_; }
  FocusManager& focusManager() { return focusManager_; }
  TextMeasurer& textMeasurer() { return textMeasurer_; }
  GestureArena& gestureArena() { return arena_; }
  RenderView& renderView() { return renderView_; }
  Size viewSize() const { return viewSize_; }
  float devicePixelRatio() const { return devicePixelRatio_; }

  // Replaces the root widget (kept under the view, a root focus scope and
  // the window's MediaQuery).
  void attachRootWidget(const WidgetRef& widget);
  Element* rootElement() const { return buildOwner_.root(); }

  // Frames.
  void scheduleFrame();
  bool frameScheduled() const { return frameScheduled_; }
  // Called once at the next frame with its time; returns an id for cancel.
  int scheduleFrameCallback(FrameCallback callback);
  void cancelFrameCallback(int id);
  // Called once after the next frame has been submitted.
  void addPostFrameCallback(std::function<void()> callback);
  // The time of the frame being produced (or the last one).
  async::Duration currentFrameTime() const { return frameTime_; }
  uint64_t frameCount() const { return frameCount_; }
  // Builds, lays out and paints synchronously (what onFrame does).
  void drawFrame(async::Duration frameTime);

  // Keyboard modifier bits as of the last key event.
  uint32_t modifiers() const { return modifiers_; }
  // The last position of the mouse in the view, when it is in it.
  std::optional<Offset> mousePosition() const { return mousePosition_; }

  // A mouse region's cursor changed; one going away must be forgotten.
  void mouseRegionChanged();
  void forgetMouseRegion(RenderBox* region) { forgetRenderBox(region); }
  // A render box is going away: drop it from the pointer's paths.
  void forgetRenderBox(RenderBox* box);

  // Input entry points (the engine callbacks forward here).
  void handlePointer(const TmPointerEvent& event);
  void handleKey(const TmKeyEvent& event);
  void handleChar(uint32_t codePoint);
  void handleMetrics(float width, float height, float devicePixelRatio);
  void handleFocus(bool focused);
  void handleFontsChanged();

 private:
  // async::EventLoop::Driver
  void wakeUp() override;
  void timerDeadlineChanged(std::optional<async::TimePoint> when) override;

  void dispatchToPath(const std::vector<HitTestEntry>& path, PointerEvent event);
  void updateHover(std::optional<Offset> position, const HitTestResult* known);
  void requestFocusFromPointer(const std::vector<HitTestEntry>& path);

  static void onFrameThunk(void* self, int64_t frameTimeMicros);
  static void onMetricsThunk(void* self, float w, float h, float dpr);
  static void onPointerThunk(void* self, const TmPointerEvent* e);
  static void onKeyThunk(void* self, const TmKeyEvent* e);
  static void onCharThunk(void* self, uint32_t cp);
  static void onFocusThunk(void* self, int32_t focused);
  static void onRunTasksThunk(void* self);
  static void onFontsChangedThunk(void* self);

  const TmEngineApi* api_;
  std::unique_ptr<async::EventLoop> ownLoop_;
  async::EventLoop* loop_;
  TmAppCallbacks callbacks_{};
  TextMeasurer textMeasurer_;
  FocusManager focusManager_;
  GestureArena arena_;
  PipelineOwner pipelineOwner_;
  BuildOwner buildOwner_;
  RenderView renderView_;
  WidgetRef rootWidget_;
  Size viewSize_;
  float devicePixelRatio_ = 1;
  bool frameScheduled_ = false;
  bool inFrame_ = false;
  async::Duration frameTime_{0};
  uint64_t frameCount_ = 0;
  std::map<int, FrameCallback> frameCallbacks_;
  int nextFrameCallback_ = 1;
  std::vector<std::function<void()>> postFrameCallbacks_;
  DisplayListBuilder frameList_;
  uint32_t modifiers_ = 0;

  // Pointer state: the hit path of the pressed pointer, hover regions.
  std::vector<HitTestEntry> downPath_;
  std::optional<Offset> mousePosition_;
  Offset lastPointerPosition_;
  uint32_t buttons_ = 0;
  std::vector<RenderBox*> hovered_;
  uint32_t cursor_ = TM_CURSOR_ARROW;
};

// Starts `app` as the root of the current binding and asks for a frame.
void runApp(const WidgetRef& app);

}  // namespace ui
