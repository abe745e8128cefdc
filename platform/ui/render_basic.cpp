/*
 * Lays out and paints single-child render boxes: padding, alignment, extra constraints,
 * decoration, clipping, opacity, transforms, fitting and pointer filtering. Each setter returns
 * early when the value is unchanged. Otherwise it marks layout dirty for properties that affect
 * sizes, or paint dirty for those that only affect pixels. Layout passes constraints down, reads
 * the child's size, sets its own size and stores the child's offset in parentData. Paint draws
 * decoration or pushes a clip, opacity or transform, paints the child, then pops in reverse order.
 * Transform and fitted boxes use one matrix for painting, hit testing and applyPaintTransform, so
 * pointer positions map into child coordinates.
 */
#include "platform/ui/render_basic.h"

#include <algorithm>

#include "platform/ui/painting_context.h"

namespace ui {

void RenderPadding::setPadding(EdgeInsets p) {
  if (p == padding_) return;
  padding_ = p;
  markNeedsLayout();
}

void RenderPadding::performLayout() {
  if (!child_) {
    // Without a child the box is just the padding, so EdgeInsets::all(10) gives 20x20 when the
    // constraints allow it.
    setSize(constraints().constrain({padding_.horizontal(), padding_.vertical()}));
    return;
  }
  child_->layout(constraints().deflate(padding_), true);
  // The child is laid out inside constraints shrunk by the padding and placed at the padding's
  // left and top.
  child_->parentData().offset = {padding_.left, padding_.top};
  Size c = child_->size();
  setSize(constraints().constrain({c.width + padding_.horizontal(), c.height + padding_.vertical()}));
}

void RenderPositionedBox::set(Alignment a, std::optional<float> wf, std::optional<float> hf) {
  if (a == alignment_ && wf == widthFactor_ && hf == heightFactor_) return;
  alignment_ = a, widthFactor_ = wf, heightFactor_ = hf;
  markNeedsLayout();
}

void RenderPositionedBox::performLayout() {
  const BoxConstraints& c = constraints();
  // An axis shrink-wraps the child when a factor is given or its constraint is unbounded;
  // otherwise the box expands to the maximum, which is how a top-left Align in the 400x300 window
  // fills the window.
  bool shrinkW = widthFactor_.has_value() || !c.hasBoundedWidth();
  bool shrinkH = heightFactor_.has_value() || !c.hasBoundedHeight();
  if (child_) {
    // Loosened constraints let the child be smaller than the box.
    child_->layout(c.loosen(), true);
    Size cs = child_->size();
    setSize(c.constrain({shrinkW ? cs.width * widthFactor_.value_or(1) : kInfinity,
                         shrinkH ? cs.height * heightFactor_.value_or(1) : kInfinity}));
    // The offset is computed after setSize because inscribe needs the box's final size.
    child_->parentData().offset = alignment_.inscribe(size_, cs);
  } else {
    setSize(c.constrain({shrinkW ? 0 : kInfinity, shrinkH ? 0 : kInfinity}));
  }
}

void RenderConstrainedBox::setAdditionalConstraints(BoxConstraints c) {
  if (c == additional_) return;
  additional_ = c;
  markNeedsLayout();
}

void RenderConstrainedBox::performLayout() {
  // The extra constraints are clamped into the incoming ones, and the child's size becomes this
  // box's size.
  BoxConstraints c = additional_.enforce(constraints());
  if (child_) {
    child_->layout(c, true);
    setSize(child_->size());
  } else {
    setSize(c.constrain({0, 0}));
  }
}

void RenderDecoratedBox::setDecoration(const BoxDecoration& d) {
  if (d == decoration_) return;
  decoration_ = d;
  markNeedsPaint();
}

void RenderDecoratedBox::paint(PaintingContext& context, Offset offset) {
  Rect r = Rect::fromOffsetSize(offset, size_);
  // A missing or fully transparent color skips the fill, and a zero border width skips the border;
  // the border is drawn over the fill, and the child over both.
  if (decoration_.color && decoration_.color->alpha() > 0) context.drawRRect(r, decoration_.borderRadius, *decoration_.color);
  if (decoration_.border && decoration_.border->width > 0)
    context.drawBorder(r, decoration_.borderRadius, decoration_.border->width, decoration_.border->color);
  RenderProxyBox::paint(context, offset);
}

void RenderClip::setRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  markNeedsPaint();
}

void RenderClip::paint(PaintingContext& context, Offset offset) {
  if (!child_) return;
  // Clips to this box's own bounds at the paint offset; with no child nothing is pushed.
  context.pushClipRect(Rect::fromOffsetSize(offset, size_), radius_);
  RenderProxyBox::paint(context, offset);
  context.popClip();
}

void RenderOpacity::setOpacity(float o) {
  if (o == opacity_) return;
  opacity_ = o;
  markNeedsPaint();
}

void RenderOpacity::paint(PaintingContext& context, Offset offset) {
  // An opacity of 0 or less paints nothing, and 1 or more paints the child directly with no push
  // or pop.
  if (!child_ || opacity_ <= 0) return;
  if (opacity_ >= 1) return RenderProxyBox::paint(context, offset);
  context.pushOpacity(opacity_);
  RenderProxyBox::paint(context, offset);
  context.popOpacity();
}

void RenderTransform::set(Matrix m, Alignment origin) {
  if (m == matrix_ && origin == origin_) return;
  matrix_ = m, origin_ = origin;
  markNeedsPaint();
}

Matrix RenderTransform::effective() const {
  // The origin is a point inside the box, for example the center of 100x50 is (50,25), and the
  // matrix is applied around that point.
  Offset o = origin_.inscribe(size_, {0, 0});
  return Matrix::translation(o.dx, o.dy) * matrix_ * Matrix::translation(-o.dx, -o.dy);
}

void RenderTransform::paint(PaintingContext& context, Offset offset) {
  if (!child_) return;
  // The paint offset is folded into the pushed matrix, so the child paints at zero with its
  // parentData offset cleared.
  context.pushTransform(Matrix::translation(offset.dx, offset.dy) * effective());
  child_->parentData().offset = {};
  context.paintChild(*child_, {});
  context.popTransform();
}

bool RenderTransform::hitTestChildren(HitTestResult& result, Offset position) {
  if (!child_) return false;
  return result.addWithPaintTransform(effective(), position,
                                      [&](HitTestResult& r, Offset p) { return child_->hitTest(r, p); });
}

// Only the effective matrix is prepended, the same one hit testing uses; the paint offset is not
// part of it.
void RenderTransform::applyPaintTransform(const RenderObject&, Matrix& t) const { t = effective() * t; }

void RenderFittedBox::set(BoxFit fit, Alignment a) {
  if (fit == fit_ && a == alignment_) return;
  fit_ = fit, alignment_ = a;
  markNeedsLayout();
}

void RenderFittedBox::performLayout() {
  if (!child_) {
    setSize(constraints().smallest());
    transform_ = Matrix();
    return;
  }
  // The child is laid out unconstrained to find its natural size, and the box then tries to keep
  // that aspect ratio.
  child_->layout(BoxConstraints(), true);
  Size cs = child_->size();
  Size s = constraints().constrainSizeAndAttemptToPreserveAspectRatio(cs);
  setSize(s);
  float sx = 1, sy = 1;
  // A child with zero width or height keeps scale 1, avoiding a division by zero.
  if (cs.width > 0 && cs.height > 0) {
    float fw = s.width / cs.width, fh = s.height / cs.height;
    switch (fit_) {
      case BoxFit::fill: sx = fw, sy = fh; break;
      // For example, a 200x100 child in a 100x100 box gives fw 0.5 and fh 1, so contain scales by
      // 0.5 to 100x50.
      case BoxFit::contain: sx = sy = std::min(fw, fh); break;
      case BoxFit::cover: sx = sy = std::max(fw, fh); break;
      case BoxFit::fitWidth: sx = sy = fw; break;
      case BoxFit::fitHeight: sx = sy = fh; break;
      case BoxFit::none: break;
      case BoxFit::scaleDown: sx = sy = std::min(1.f, std::min(fw, fh)); break;
    }
  }
  Offset at = alignment_.inscribe(s, {cs.width * sx, cs.height * sy});
  transform_ = Matrix::translation(at.dx, at.dy) * Matrix::scaling(sx, sy);
  // Clipping is needed only when the scaled child overflows the box by more than 0.01, as cover
  // can cause.
  clip_ = cs.width * sx > s.width + 0.01f || cs.height * sy > s.height + 0.01f;
}

void RenderFittedBox::paint(PaintingContext& context, Offset offset) {
  // With an empty box or child nothing is painted, and no clip or transform is pushed.
  if (!child_ || size_.isEmpty() || child_->size().isEmpty()) return;
  if (clip_) context.pushClipRect(Rect::fromOffsetSize(offset, size_));
  context.pushTransform(Matrix::translation(offset.dx, offset.dy) * transform_);
  context.paintChild(*child_, {});
  context.popTransform();
  if (clip_) context.popClip();
}

bool RenderFittedBox::hitTestChildren(HitTestResult& result, Offset position) {
  if (!child_ || size_.isEmpty()) return false;
  return result.addWithPaintTransform(transform_, position,
                                      [&](HitTestResult& r, Offset p) { return child_->hitTest(r, p); });
}

void RenderFittedBox::applyPaintTransform(const RenderObject&, Matrix& t) const { t = transform_ * t; }

bool RenderIgnorePointer::hitTest(HitTestResult& result, Offset position) {
  // When ignoring, neither this box nor its descendants are hit; when absorbing, this box is hit
  // inside its bounds and its children are never tested.
  if (ignoring_) return false;
  if (absorbing_) {
    if (!size_.contains(position)) return false;
    result.add(this);
    return true;
  }
  return RenderProxyBox::hitTest(result, position);
}

bool RenderProxyBoxWithBehavior::hitTest(HitTestResult& result, Offset position) {
  if (!size_.contains(position)) return false;
  bool hit = hitTestChildren(result, position) || hitTestSelf(position);
  // A translucent box adds itself even on a miss, yet still returns the real result.
  if (hit || behavior_ == HitTestBehavior::translucent) result.add(this);
  return hit;
}

}  // namespace ui
