/*
 * The indicator's state starts a ticker in initState and stops it in dispose, and each tick stores
 * the new elapsed time and rebuilds. The built widget hands that time, the colour, stroke width
 * and size to a render box, which lays out as a square of the given size within its constraints.
 * On paint the box asks the arc geometry for the arc at its stored time, so only the elapsed time
 * has to change from frame to frame.
 */
#include "platform/ui/material/progress_indicator.h"

#include "platform/ui/animation.h"
#include "platform/ui/material/material_colors.h"
#include "platform/ui/material/progress_geometry.h"
#include "platform/ui/painting_context.h"

namespace ui {

namespace {

class CircularProgressIndicatorState : public State<CircularProgressIndicator> {
 public:
  void initState() override { ticker_.start(); }
  void dispose() override { ticker_.stop(); }
  WidgetRef build(BuildContext& context) override {
    const auto& o = widget().options();
    // With no colour in the options, the theme's primary is used.
    return ProgressArc(elapsed_, o.color.value_or(MaterialColors::of(context).primary), o.strokeWidth, o.size);
  }

 private:
  void onTick(async::Duration elapsed) {
    // Ticks are dropped once the state is no longer mounted, so setState only runs on a live
    // state.
    if (mounted()) setState([&] { elapsed_ = elapsed; });
  }
  async::Duration elapsed_{0};
  // The ticker reports time since it started; the state reads only that value and keeps no clock
  // of its own.
  Ticker ticker_{[this](async::Duration elapsed) { onTick(elapsed); }};
};

}  // namespace

std::unique_ptr<StateBase> CircularProgressIndicator::createState() const {
  return std::make_unique<CircularProgressIndicatorState>();
}

std::unique_ptr<RenderObject> ProgressArc::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderProgressArc>(elapsed_, color_, strokeWidth_, size_);
}

void ProgressArc::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderProgressArc&>(r).set(elapsed_, color_, strokeWidth_, size_);
}

RenderProgressArc::RenderProgressArc(async::Duration elapsed, Color color, float strokeWidth, float size)
    : elapsed_(elapsed), color_(color), strokeWidth_(strokeWidth), extent_(size) {}

void RenderProgressArc::set(async::Duration elapsed, Color color, float strokeWidth, float size) {
  // A size change needs a new layout, a change to the other fields only a repaint, and an
  // unchanged set asks for neither.
  if (size != extent_) {
    extent_ = size;
    markNeedsLayout();
  }
  if (elapsed == elapsed_ && color == color_ && strokeWidth == strokeWidth_) return;
  elapsed_ = elapsed;
  color_ = color;
  strokeWidth_ = strokeWidth;
  markNeedsPaint();
}

void RenderProgressArc::paint(PaintingContext& context, Offset offset) {
  const SpinnerArc arc = IndeterminateProgress::arcAt(elapsed_);
  // The stroke lies inside the box.
  const float inset = strokeWidth_ / 2;
  const Rect oval = Rect::fromLTWH(offset.dx + inset, offset.dy + inset, size_.width - strokeWidth_,
                                   size_.height - strokeWidth_);
  context.drawArc(oval, static_cast<float>(arc.startAngle), static_cast<float>(arc.sweepAngle), strokeWidth_, color_);
}

}  // namespace ui
