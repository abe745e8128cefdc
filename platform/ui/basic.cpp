/*
 * Maps each basic widget to its render object. createRenderObject builds one from the widget's
 * fields, and updateRenderObject writes the same fields into the existing one when a new widget
 * replaces the old. Container instead builds a nest of the other widgets.
 */
#include "platform/ui/basic.h"

namespace ui {

// Unchecked cast: the caller must pass the render object that its own createRenderObject made.
template <class R>
static R& as(RenderObject& r) {
  return static_cast<R&>(r);
}

std::unique_ptr<RenderObject> Padding::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderPadding>(padding_);
}
void Padding::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderPadding>(r).setPadding(padding_); }

std::unique_ptr<RenderObject> Align::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderPositionedBox>(alignment_, wf_, hf_);
}
void Align::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderPositionedBox>(r).set(alignment_, wf_, hf_);
}

// A set axis becomes tight and an unset one keeps BoxConstraints' default. SizedBox(100, 50) gives
// min = max = 100 wide and 50 tall.
BoxConstraints SizedBox::constraints() const {
  BoxConstraints c;
  if (width_) c.minWidth = c.maxWidth = *width_;
  if (height_) c.minHeight = c.maxHeight = *height_;
  return c;
}
std::unique_ptr<RenderObject> SizedBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderConstrainedBox>(constraints());
}
void SizedBox::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderConstrainedBox>(r).setAdditionalConstraints(constraints());
}

std::unique_ptr<RenderObject> ConstrainedBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderConstrainedBox>(constraints_);
}
void ConstrainedBox::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderConstrainedBox>(r).setAdditionalConstraints(constraints_);
}

std::unique_ptr<RenderObject> DecoratedBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderDecoratedBox>(decoration_);
}
void DecoratedBox::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderDecoratedBox>(r).setDecoration(decoration_);
}

// A RenderClip with radius 0 and no update, since ClipRect has no field to change.
std::unique_ptr<RenderObject> ClipRect::createRenderObject(BuildContext&) const { return std::make_unique<RenderClip>(0); }
std::unique_ptr<RenderObject> ClipRRect::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderClip>(radius_);
}
void ClipRRect::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderClip>(r).setRadius(radius_); }

std::unique_ptr<RenderObject> Opacity::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderOpacity>(opacity_);
}
void Opacity::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderOpacity>(r).setOpacity(opacity_); }

std::unique_ptr<RenderObject> Transform::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderTransform>(matrix_, origin_);
}
void Transform::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderTransform>(r).set(matrix_, origin_); }

std::unique_ptr<RenderObject> FittedBox::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderFittedBox>(fit_, alignment_);
}
void FittedBox::updateRenderObject(BuildContext&, RenderObject& r) const { as<RenderFittedBox>(r).set(fit_, alignment_); }

std::unique_ptr<RenderObject> RepaintBoundary::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderRepaintBoundary>();
}

std::unique_ptr<RenderObject> IgnorePointer::createRenderObject(BuildContext&) const {
  // IgnorePointer and AbsorbPointer share RenderIgnorePointer. This one sets only the first flag
  // and AbsorbPointer only the second.
  return std::make_unique<RenderIgnorePointer>(ignoring_, false);
}
void IgnorePointer::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderIgnorePointer>(r).set(ignoring_, false);
}
std::unique_ptr<RenderObject> AbsorbPointer::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderIgnorePointer>(false, absorbing_);
}
void AbsorbPointer::updateRenderObject(BuildContext&, RenderObject& r) const {
  as<RenderIgnorePointer>(r).set(false, absorbing_);
}

// Built inside out, so the ifs run in reverse of the nesting: alignment lies innermost and margin
// outermost.
WidgetRef Container::build(BuildContext&) const {
  WidgetRef current = o_.child;
  if (o_.alignment) current = Align(*o_.alignment, current);
  if (o_.padding) current = Padding(*o_.padding, current);
  // A decoration wins over a colour when both are given.
  if (o_.decoration)
    current = DecoratedBox({.decoration = *o_.decoration, .child = current});
  else if (o_.color)
    current = ColoredBox(*o_.color, current);
  BoxConstraints c = o_.constraints.value_or(BoxConstraints());
  // -1 is passed for the axis not given: width 100 alone tightens with (100, -1).
  if (o_.width || o_.height) c = c.tighten(o_.width.value_or(-1), o_.height.value_or(-1));
  // The constraint layer is added only when some sizing is given.
  if (o_.constraints || o_.width || o_.height) current = ConstrainedBox({.constraints = c, .child = current});
  // The margin wraps the constrained box, so width and height do not include it.
  if (o_.margin) current = Padding(*o_.margin, current);
  return current;
}

}  // namespace ui
