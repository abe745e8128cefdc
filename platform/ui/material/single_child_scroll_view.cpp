/*
 * Scrolls one child vertically: the state owns an AnimatedScrollPosition, attaches it to an
 * optional controller and passes its address to a ScrollFrame and to the viewport widget. The
 * viewport's render object measures the child at its natural height and reports the scroll range
 * to the position. It listens to the position only while attached, so scrolling moves and repaints
 * the child without a relayout.
 */
#include "platform/ui/material/single_child_scroll_view.h"

#include <algorithm>

#include "platform/ui/basic.h"
#include "platform/ui/material/scroll_frame.h"
#include "platform/ui/painting_context.h"

namespace ui {

namespace {

class SingleChildScrollViewState : public State<SingleChildScrollView> {
 public:
  void initState() override {
    if (auto* c = widget().options().controller) c->attach(&position_);
  }
  // Moves the position from the old controller to the new one; a rebuild with the same controller
  // returns early and touches neither.
  void didUpdateWidget(const SingleChildScrollView& old) override {
    if (old.options().controller == widget().options().controller) return;
    if (old.options().controller) old.options().controller->detach(&position_);
    if (auto* c = widget().options().controller) c->attach(&position_);
  }
  void dispose() override {
    if (auto* c = widget().options().controller) c->detach(&position_);
  }
  WidgetRef build(BuildContext&) override {
    const auto& o = widget().options();
    WidgetRef content = o.child;
    if (o.padding != EdgeInsets{}) content = Padding({.padding = o.padding, .child = content});
    return ScrollFrame(&position_, SingleChildViewport(&position_, content));
  }

 private:
  // Its address is shared with the controller, ScrollFrame and viewport; dispose detaches it from
  // the controller.
  AnimatedScrollPosition position_;
};

}  // namespace

std::unique_ptr<StateBase> SingleChildScrollView::createState() const {
  return std::make_unique<SingleChildScrollViewState>();
}

std::unique_ptr<RenderObject> SingleChildViewport::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderSingleChildViewport>(position_);
}

void SingleChildViewport::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderSingleChildViewport&>(r).setPosition(position_);
}

RenderSingleChildViewport::~RenderSingleChildViewport() { unlisten(); }

void RenderSingleChildViewport::listen() {
  // A zero listenerId_ means not listening, so repeated attach calls add only one listener.
  if (position_ && !listenerId_) listenerId_ = position_->addListener([this] {
      placeChild();
      markNeedsPaint();
    });
}

void RenderSingleChildViewport::unlisten() {
  if (position_ && listenerId_) position_->removeListener(listenerId_);
  listenerId_ = 0;
}

void RenderSingleChildViewport::attach(PipelineOwner* owner) {
  RenderProxyBox::attach(owner);
  listen();
}

void RenderSingleChildViewport::detach() {
  unlisten();
  RenderProxyBox::detach();
}

// Drops the old listener first and listens to the new position only if attached, otherwise attach
// does; the relayout reports the range to the new position.
void RenderSingleChildViewport::setPosition(ScrollPosition* position) {
  if (position == position_) return;
  unlisten();
  position_ = position;
  if (attached()) listen();
  markNeedsLayout();
}

void RenderSingleChildViewport::placeChild() {
  if (child_) child_->parentData().offset = Offset(0, -static_cast<float>(position_ ? position_->pixels() : 0));
}

void RenderSingleChildViewport::performLayout() {
  const BoxConstraints& c = constraints();
  float childHeight = 0;
  if (child_) {
    // Unbounded height lets the child take its natural height.
    child_->layout({c.minWidth, c.maxWidth, 0, kInfinity}, true);
    childHeight = child_->size().height;
  }
  setSize(c.constrain({child_ ? child_->size().width : 0, childHeight}));
  // Twenty 100 px rows in a 300 px box give a range of 2000 - 300 = 1700; a child shorter than the
  // box gives 0.
  if (position_) position_->applyDimensions(size_.height, 0, std::max(0.0f, childHeight - size_.height));
  placeChild();
}

void RenderSingleChildViewport::paint(PaintingContext& context, Offset offset) {
  if (!child_) return;
  context.pushClipRect(Rect::fromOffsetSize(offset, size_));
  context.paintChild(*child_, offset + child_->parentData().offset);
  context.popClip();
}

bool RenderSingleChildViewport::hitTestChildren(HitTestResult& result, Offset position) {
  // Only what shows inside the viewport can be hit.
  if (!Rect::fromOffsetSize({}, size_).contains(position)) return false;
  return RenderProxyBox::hitTestChildren(result, position);
}

}  // namespace ui
