/*
 * Implements the render objects behind Listener, MouseRegion and GestureDetector. The pointer
 * listener sends each pointer kind to its matching callback. The mouse region handles only hover
 * moves here, tells the binding when its cursor changes and unregisters itself when destroyed. The
 * gesture detector keeps one recognizer for each gesture kind that has a callback, passing down
 * events to addPointer and later events to handleEvent. Each widget's createRenderObject and
 * updateRenderObject hand its options to the render object.
 */
#include "platform/ui/input_widgets.h"

#include "platform/ui/binding.h"

namespace ui {

// Wheel (scroll) events have no callback here; they arrive through handlePointerSignal instead.
void RenderPointerListener::handleEvent(const PointerEvent& e, const HitTestEntry&) {
  const PointerCallback* cb = nullptr;
  switch (e.kind) {
    case PointerEventKind::down: cb = &o_.onPointerDown; break;
    case PointerEventKind::move: cb = &o_.onPointerMove; break;
    case PointerEventKind::up: cb = &o_.onPointerUp; break;
    case PointerEventKind::cancel: cb = &o_.onPointerCancel; break;
    case PointerEventKind::hover: cb = &o_.onPointerHover; break;
    case PointerEventKind::scroll: break;
  }
  if (cb && *cb) {
    // Calling a copy keeps the function alive even if the callback causes setOptions to replace o_
    // while it is still running.
    PointerCallback copy = *cb;
    copy(e);
  }
}

std::unique_ptr<RenderObject> Listener::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderPointerListener>(o_);
}
void Listener::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderPointerListener&>(r).setOptions(o_);
}

void RenderMouseRegion::setOptions(MouseRegionOptions o) {
  // behavior_ is recomputed on every update, because opaque can change without the render object
  // being recreated.
  behavior_ = o.opaque ? HitTestBehavior::opaque : HitTestBehavior::translucent;
  // Compared before the move, because o_ is overwritten on the next line.
  bool cursorChanged = o.cursor != o_.cursor;
  o_ = std::move(o);
  // The binding is told only about cursor changes, and only when a binding instance exists.
  if (cursorChanged)
    if (Binding* b = Binding::instanceOrNull()) b->mouseRegionChanged();
}

void RenderMouseRegion::handleEvent(const PointerEvent& e, const HitTestEntry&) {
  if (e.kind == PointerEventKind::hover && o_.onHover) {
    auto cb = o_.onHover;
    cb(e);
  }
}

// Unregisters so that the binding keeps no pointer to a destroyed region.
RenderMouseRegion::~RenderMouseRegion() {
  if (Binding* b = Binding::instanceOrNull()) b->forgetMouseRegion(this);
}

std::unique_ptr<RenderObject> MouseRegion::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderMouseRegion>(o_);
}
void MouseRegion::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderMouseRegion&>(r).setOptions(o_);
}

// The recognizers are synced in the constructor so they exist before the first pointer event
// arrives.
RenderGestureDetector::RenderGestureDetector(GestureDetectorOptions o)
    : RenderProxyBoxWithBehavior(o.behavior), o_(std::move(o)) {
  syncRecognizers();
}

void RenderGestureDetector::setOptions(GestureDetectorOptions o) {
  behavior_ = o.behavior;
  o_ = std::move(o);
  syncRecognizers();
}

// A recognizer is created the first time one of its callbacks is set, destroyed once none of them
// are set, and otherwise kept, so a press in progress survives a rebuild. Its callbacks are
// reassigned on every sync, so it always calls the latest closures.
void RenderGestureDetector::syncRecognizers() {
  bool wantTap = o_.onTap || o_.onTapDown || o_.onTapUp || o_.onTapCancel;
  if (wantTap && !tap_) tap_ = std::make_unique<TapGestureRecognizer>();
  if (!wantTap) tap_.reset();
  if (tap_) {
    tap_->onTap = o_.onTap;
    tap_->onTapDown = o_.onTapDown;
    tap_->onTapUp = o_.onTapUp;
    tap_->onTapCancel = o_.onTapCancel;
  }
  bool wantLong = o_.onLongPress || o_.onLongPressUp;
  if (wantLong && !longPress_) longPress_ = std::make_unique<LongPressGestureRecognizer>();
  if (!wantLong) longPress_.reset();
  if (longPress_) {
    longPress_->onLongPress = o_.onLongPress;
    longPress_->onLongPressUp = o_.onLongPressUp;
  }
  bool wantPan = o_.onPanStart || o_.onPanUpdate || o_.onPanEnd;
  if (wantPan && !pan_) pan_ = std::make_unique<PanGestureRecognizer>();
  if (!wantPan) pan_.reset();
  if (pan_) {
    pan_->onStart = o_.onPanStart;
    pan_->onUpdate = o_.onPanUpdate;
    pan_->onEnd = o_.onPanEnd;
    pan_->onCancel = o_.onPanCancel;
  }
}

void RenderGestureDetector::handleEvent(const PointerEvent& e, const HitTestEntry&) {
  // Null recognizers are skipped. Hover and scroll events never reach a recognizer.
  GestureRecognizer* all[] = {tap_.get(), longPress_.get(), pan_.get()};
  for (GestureRecognizer* r : all) {
    if (!r) continue;
    if (e.kind == PointerEventKind::down)
      r->addPointer(e);
    else if (e.kind != PointerEventKind::hover && e.kind != PointerEventKind::scroll)
      r->handleEvent(e);
  }
}

std::unique_ptr<RenderObject> GestureDetector::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderGestureDetector>(o_);
}
void GestureDetector::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderGestureDetector&>(r).setOptions(o_);
}

}  // namespace ui
