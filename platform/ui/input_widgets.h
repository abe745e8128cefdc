#pragma once
// Pointer input widgets.
//
//  Listener       raw pointer events on its area (down/move/up/cancel/hover)
//                 and wheel events (onPointerSignal; see below)
//  MouseRegion    hover enter/exit/move and the cursor shown over it
//  GestureDetector tap, long press and pan recognition (gestures.h)
//
// Wheel events go to the innermost box under the pointer that takes them:
// a Listener with onPointerSignal returning true (what a scrollable uses).

#include <functional>

#include "platform/engine/app_abi.h"
#include "platform/ui/gestures.h"
#include "platform/ui/render_basic.h"
#include "platform/ui/widget.h"

namespace ui {

using PointerCallback = std::function<void(const PointerEvent&)>;

struct ListenerOptions {
  Key key;
  HitTestBehavior behavior = HitTestBehavior::deferToChild;
  PointerCallback onPointerDown, onPointerMove, onPointerUp, onPointerCancel, onPointerHover;
  // Returns whether the wheel event was used; unused events go outward.
  std::function<bool(const PointerEvent&)> onPointerSignal;
  WidgetRef child;
};

class RenderPointerListener : public RenderProxyBoxWithBehavior {
 public:
  explicit RenderPointerListener(ListenerOptions o) : RenderProxyBoxWithBehavior(o.behavior), o_(std::move(o)) {}
  void setOptions(ListenerOptions o) {
    behavior_ = o.behavior;
    o_ = std::move(o);
  }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;
  bool handlePointerSignal(const PointerEvent& event) override {
    return o_.onPointerSignal && o_.onPointerSignal(event);
  }

 private:
  ListenerOptions o_;
};

class Listener : public SingleChildRenderObjectWidget {
 public:
  explicit Listener(ListenerOptions o) : SingleChildRenderObjectWidget(o.key, o.child), o_(std::move(o)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  ListenerOptions o_;
};

struct MouseRegionOptions {
  Key key;
  PointerCallback onEnter, onExit, onHover;
  TmCursor cursor = TM_CURSOR_ARROW;  // shown while the innermost region is this one
  bool opaque = true;                 // blocks regions behind it from the hover
  WidgetRef child;
};

class RenderMouseRegion : public RenderProxyBoxWithBehavior {
 public:
  explicit RenderMouseRegion(MouseRegionOptions o)
      : RenderProxyBoxWithBehavior(o.opaque ? HitTestBehavior::opaque : HitTestBehavior::translucent), o_(std::move(o)) {}
  void setOptions(MouseRegionOptions o);
  bool isMouseRegion() const override { return true; }
  const MouseRegionOptions& options() const { return o_; }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;
  ~RenderMouseRegion() override;

 private:
  MouseRegionOptions o_;
};

class MouseRegion : public SingleChildRenderObjectWidget {
 public:
  explicit MouseRegion(MouseRegionOptions o) : SingleChildRenderObjectWidget(o.key, o.child), o_(std::move(o)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  MouseRegionOptions o_;
};

struct GestureDetectorOptions {
  Key key;
  HitTestBehavior behavior = HitTestBehavior::deferToChild;
  std::function<void()> onTap;
  std::function<void(const TapDetails&)> onTapDown;
  std::function<void(const TapDetails&)> onTapUp;
  std::function<void()> onTapCancel;
  std::function<void()> onLongPress;
  std::function<void()> onLongPressUp;
  std::function<void(const DragStartDetails&)> onPanStart;
  std::function<void(const DragUpdateDetails&)> onPanUpdate;
  std::function<void(const DragEndDetails&)> onPanEnd;
  std::function<void()> onPanCancel;
  WidgetRef child;
};

// Owns its recognizers, so a gesture in progress survives rebuilds.
class RenderGestureDetector : public RenderProxyBoxWithBehavior {
 public:
  explicit RenderGestureDetector(GestureDetectorOptions o);
  void setOptions(GestureDetectorOptions o);
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;

 private:
  void syncRecognizers();
  GestureDetectorOptions o_;
  std::unique_ptr<TapGestureRecognizer> tap_;
  std::unique_ptr<LongPressGestureRecognizer> longPress_;
  std::unique_ptr<PanGestureRecognizer> pan_;
};

class GestureDetector : public SingleChildRenderObjectWidget {
 public:
  explicit GestureDetector(GestureDetectorOptions o) : SingleChildRenderObjectWidget(o.key, o.child), o_(std::move(o)) {}
  const GestureDetectorOptions& options() const { return o_; }
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  GestureDetectorOptions o_;
};

}  // namespace ui
