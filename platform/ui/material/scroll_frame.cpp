/*
 * Implements the scroll frame's render box. It paints its child, then a rounded thumb at the right
 * edge sized from ScrollbarGeometry, and turns presses, drags and wheel signals into jumps or
 * scrolls on a shared ScrollPosition. It repaints by listening to that position only while
 * attached, so listening follows attach, detach and setPosition. The widget side passes the
 * position and the theme's thumb colours on creation and on each update.
 */
#include "platform/ui/material/scroll_frame.h"

#include "platform/ui/material/material_colors.h"
#include "platform/ui/painting_context.h"

namespace ui {

std::unique_ptr<RenderObject> ScrollFrame::createRenderObject(BuildContext& context) const {
  auto r = std::make_unique<RenderScrollFrame>(position_);
  // Creation reuses the update path, so the first paint already has the theme's colours rather
  // than the field defaults.
  updateRenderObject(context, *r);
  return r;
}

void ScrollFrame::updateRenderObject(BuildContext& context, RenderObject& renderObject) const {
  auto& frame = static_cast<RenderScrollFrame&>(renderObject);
  frame.setPosition(position_);
  // The thumb in the theme's on-surface colour: faint at rest, firmer in a drag.
  const Color ink = MaterialColors::of(context).onSurface;
  frame.setThumbColor(ink.withOpacity(0.40f).value, ink.withOpacity(0.67f).value);
}

RenderScrollFrame::~RenderScrollFrame() { unlisten(); }

void RenderScrollFrame::listen() {
  // A listenerId_ of 0 means not listening. Positions hand out ids from 1, so a real id is never 0
  // and a second listen adds no duplicate.
  if (position_ && !listenerId_) listenerId_ = position_->addListener([this] { markNeedsPaint(); });
}

void RenderScrollFrame::unlisten() {
  if (position_ && listenerId_) position_->removeListener(listenerId_);
  listenerId_ = 0;
}

void RenderScrollFrame::attach(PipelineOwner* owner) {
  RenderProxyBox::attach(owner);
  listen();
}

void RenderScrollFrame::detach() {
  unlisten();
  RenderProxyBox::detach();
}

void RenderScrollFrame::setPosition(ScrollPosition* position) {
  if (position == position_) return;
  // The old position is left first, so no stale listener keeps repainting this box. An unattached
  // box waits for attach before it listens.
  unlisten();
  position_ = position;
  if (attached()) listen();
  markNeedsPaint();
}

void RenderScrollFrame::setThumbColor(uint32_t idle, uint32_t active) {
  if (idle == idleColor_ && active == activeColor_) return;
  idleColor_ = idle;
  activeColor_ = active;
  markNeedsPaint();
}

ScrollbarGeometry RenderScrollFrame::geometry() const {
  if (!position_ || !position_->hasDimensions()) return {0, 0, 0};
  // The track is the height less a margin at each end, so a 400 px frame gives 396.
  return {size_.height - 2 * kMargin, position_->viewportDimension(), position_->maxScrollExtent()};
}

Rect RenderScrollFrame::thumbRect() const {
  const ScrollbarGeometry g = geometry();
  if (!g.visible()) return {};
  const float top = kMargin + static_cast<float>(g.thumbOffset(position_->pixels()));
  // The thumb sits kMargin in from the right edge; in a 300 px wide frame it spans x 290 to 298.
  return Rect::fromLTWH(size_.width - kMargin - kThickness, top, kThickness, static_cast<float>(g.thumbLength()));
}

void RenderScrollFrame::paint(PaintingContext& context, Offset offset) {
  RenderProxyBox::paint(context, offset);
  const Rect thumb = thumbRect();
  if (thumb.isEmpty()) return;
  context.drawRRect(thumb.shift(offset), kThickness / 2, Color(dragging_ ? activeColor_ : idleColor_));
}

bool RenderScrollFrame::onScrollbar(Offset local) const {
  // The strip is kHitWidth, 12 px wide. In a 300 px frame it runs from x 288 up to, but not
  // including, 300.
  return geometry().visible() && local.dx >= size_.width - kHitWidth && local.dx < size_.width;
}

bool RenderScrollFrame::hitTest(HitTestResult& result, Offset position) {
  if (!size_.contains(position)) return false;
  // The scrollbar's strip is the scrollbar's alone: what lies below it in
  // the list does not also take the press.
  if (onScrollbar(position)) {
    result.add(this);
    return true;
  }
  // Anywhere else the frame is on the path behind what is hit, even where
  // no entry is, so that the wheel reaches it.
  hitTestChildren(result, position);
  result.add(this);
  return true;
}

bool RenderScrollFrame::hitTestSelf(Offset position) { return onScrollbar(position); }

void RenderScrollFrame::handleEvent(const PointerEvent& event, const HitTestEntry& entry) {
  if (!position_) return;
  const Offset local = entry.localPosition(event.position);
  switch (event.kind) {
    case PointerEventKind::down: {
      // Only a primary-button press on the strip acts; any other press is ignored.
      if (!onScrollbar(local) || !(event.buttons & kPrimaryButton)) return;
      const Rect thumb = thumbRect();
      if (local.dy >= thumb.top && local.dy < thumb.bottom) {
        dragging_ = true;
        dragStartY_ = local.dy;
        dragStartPixels_ = position_->pixels();
        markNeedsPaint();
      } else {
        // A click on the track pages towards the click.
        const double page = position_->viewportDimension();
        // Each click moves one viewport length. At 500 with a 400 px viewport, a click above the
        // thumb jumps to 100, clamped like any jump.
        position_->jumpTo(position_->pixels() + (local.dy < thumb.top ? -page : page));
      }
      return;
    }
    case PointerEventKind::move:
      if (dragging_)
        position_->jumpTo(dragStartPixels_ + geometry().scrollDeltaForDrag(local.dy - dragStartY_));
      return;
    case PointerEventKind::up:
    // A cancel ends a drag just as up does, so the thumb does not stay in its active colour.
    case PointerEventKind::cancel:
      if (dragging_) {
        dragging_ = false;
        markNeedsPaint();
      }
      return;
    default:
      return;
  }
}

bool RenderScrollFrame::handlePointerSignal(const PointerEvent& event) {
  if (event.kind != PointerEventKind::scroll || !position_ || !position_->hasDimensions()) return false;
  const double dy = event.scrollDelta.dy;
  if (dy == 0) return false;
  // At an end, the turn is left to an enclosing scroller.
  const bool canMove = dy > 0 ? position_->pixels() < position_->maxScrollExtent()
                              : position_->pixels() > position_->minScrollExtent();
  if (!canMove) return false;
  position_->scrollBy(dy);
  return true;
}

}  // namespace ui
