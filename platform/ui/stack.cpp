/*
 * RenderStack lays out in two passes. First, children without a position are laid out under
 * constraints derived from the fit, and the largest of them sets the stack's size. Then the
 * positioned children are sized and placed from their edges within that size. The stack and
 * Positioned widgets pass their settings to the render object and its children's parent data.
 */
#include "platform/ui/stack.h"

#include <algorithm>

namespace ui {

void RenderStack::set(Alignment a, StackFit f) {
  if (a == alignment_ && f == fit_) return;
  alignment_ = a, fit_ = f;
  markNeedsLayout();
}

void RenderStack::performLayout() {
  const BoxConstraints& c = constraints();
  // loose drops the minimums, expand forces the largest allowed size, and passthrough keeps the
  // parent's constraints.
  BoxConstraints nonPositioned = fit_ == StackFit::loose    ? c.loosen()
                                 : fit_ == StackFit::expand ? BoxConstraints::tight(c.biggest())
                                                            : c;
  bool any = false;
  // Starting from the minimums keeps the stack at least as big as its constraints require.
  float w = c.minWidth, h = c.minHeight;
  for (RenderBox* child : children_) {
    if (child->parentData().isPositioned()) continue;
    any = true;
    child->layout(nonPositioned, true);
    w = std::max(w, child->size().width);
    h = std::max(h, child->size().height);
  }
  Size s;
  if (any) {
    s = c.constrain({w, h});
  } else {
    // With no child that sets the size, each bounded axis takes its maximum and an unbounded axis
    // takes its minimum. Example: a max width of infinity with a min width of 0 gives a width of
    // 0.
    Size big = c.biggest();
    s = {big.width < kInfinity ? big.width : c.minWidth, big.height < kInfinity ? big.height : c.minHeight};
  }
  setSize(s);
  for (RenderBox* child : children_) {
    ParentData& pd = child->parentData();
    if (!pd.isPositioned()) {
      pd.offset = alignment_.inscribe(s, child->size());
      continue;
    }
    BoxConstraints cc;
    // Both horizontal edges fix the width, clamped at zero. Example: a width of 300 with left 20
    // and right 30 gives 250. Otherwise an explicit width is used.
    if (pd.left && pd.right)
      cc = cc.tighten(std::max(0.f, s.width - *pd.left - *pd.right), -1);
    else if (pd.width)
      cc = cc.tighten(*pd.width, -1);
    if (pd.top && pd.bottom)
      cc = cc.tighten(-1, std::max(0.f, s.height - *pd.top - *pd.bottom));
    else if (pd.height)
      cc = cc.tighten(-1, *pd.height);
    child->layout(cc, true);
    Size cs = child->size();
    Offset aligned = alignment_.inscribe(s, cs);
    // left wins over right. With right only, a stack 300 wide, right 30 and a child 50 wide give x
    // = 220. With neither, the stack's alignment is used.
    float x = pd.left ? *pd.left : pd.right ? s.width - *pd.right - cs.width : aligned.dx;
    float y = pd.top ? *pd.top : pd.bottom ? s.height - *pd.bottom - cs.height : aligned.dy;
    pd.offset = {x, y};
  }
}

std::unique_ptr<RenderObject> Stack::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderStack>(alignment_, fit_);
}
void Stack::updateRenderObject(BuildContext&, RenderObject& r) const { static_cast<RenderStack&>(r).set(alignment_, fit_); }

bool Positioned::applyParentData(RenderObject& r) const {
  ParentData& pd = r.parentData();
  // Returns true only when one of the six values changed, and writes nothing otherwise.
  if (pd.left == o_.left && pd.top == o_.top && pd.right == o_.right && pd.bottom == o_.bottom && pd.width == o_.width &&
      pd.height == o_.height)
    return false;
  pd.left = o_.left, pd.top = o_.top, pd.right = o_.right, pd.bottom = o_.bottom, pd.width = o_.width,
  pd.height = o_.height;
  return true;
}

}  // namespace ui
