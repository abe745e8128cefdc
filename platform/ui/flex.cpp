/*
 * Lays out Row and Column render objects and defines the widgets that configure them. A Flex
 * widget creates a RenderFlex with its FlexLayout and passes changed layouts to it on update.
 * Flexible writes flex and fit into its child's parent data, which performLayout then reads.
 * performLayout works in main-axis and cross-axis terms, so one code path serves both directions:
 * measure the fixed children, share the free space among the flexible ones, size itself, then
 * place the children by alignment.
 */
#include "platform/ui/flex.h"

#include <algorithm>

#include "platform/ui/basic.h"

namespace ui {

void RenderFlex::setLayout(const FlexLayout& l) {
  // An equal layout returns early, so rebuilding with an unchanged widget does not mark layout
  // dirty.
  if (l == layout_) return;
  layout_ = l;
  markNeedsLayout();
}

void RenderFlex::performLayout() {
  const BoxConstraints& c = constraints();
  bool horizontal = layout_.direction == Axis::horizontal;
  float maxMain = horizontal ? c.maxWidth : c.maxHeight;
  float maxCross = horizontal ? c.maxHeight : c.maxWidth;
  bool boundedMain = maxMain < kInfinity;
  bool stretch = layout_.crossAxisAlignment == CrossAxisAlignment::stretch;
  auto mainOf = [&](Size s) { return horizontal ? s.width : s.height; };
  auto crossOf = [&](Size s) { return horizontal ? s.height : s.width; };
  auto make = [&](float minMain, float maxMainC) {
    // With stretch, the minimum cross size equals the maximum, so each child is forced to the full
    // cross extent.
    float minCross = stretch ? maxCross : 0;
    return horizontal ? BoxConstraints{minMain, maxMainC, minCross, maxCross}
                      : BoxConstraints{minCross, maxCross, minMain, maxMainC};
  };

  int totalFlex = 0;
  float allocated = 0, crossSize = 0;
  for (RenderBox* child : children_) {
    int flex = boundedMain ? child->parentData().flex : 0;
    if (flex > 0) {
      totalFlex += flex;
      continue;
    }
    child->layout(make(0, kInfinity), true);
    allocated += mainOf(child->size());
    crossSize = std::max(crossSize, crossOf(child->size()));
  }
  if (totalFlex > 0) {
    // Clamped at 0: when fixed children already overflow, flexible children get a zero share
    // rather than a negative one.
    float free = std::max(0.f, maxMain - allocated);
    // Example: free 100 and three children of flex 1 give perFlex 33.333. The first two get 33.333
    // each, and the last gets 100 − 66.667.
    float perFlex = free / static_cast<float>(totalFlex);
    float handedOut = 0;
    int flexSeen = 0;
    for (RenderBox* child : children_) {
      // Flex is read here without the boundedMain check. That is fine because this loop runs only
      // when totalFlex > 0, which requires a bounded main axis.
      int flex = child->parentData().flex;
      if (flex <= 0) continue;
      flexSeen += flex;
      // The last flexible child takes what rounding left, so shares add up.
      float share = flexSeen == totalFlex ? free - handedOut : perFlex * static_cast<float>(flex);
      handedOut += share;
      bool tight = child->parentData().fit == FlexFit::tight;
      // A tight fit (Expanded) forces the child to exactly its share. A loose fit (Flexible)
      // allows anything from 0 up to the share.
      child->layout(make(tight ? share : 0, share), true);
      allocated += mainOf(child->size());
      crossSize = std::max(crossSize, crossOf(child->size()));
    }
  }
  // With mainAxisSize max on a bounded axis the flex takes all the space. Otherwise it hugs the
  // children's total size.
  float idealMain = (layout_.mainAxisSize == MainAxisSize::max && boundedMain) ? maxMain : allocated;
  if (stretch) crossSize = std::max(crossSize, maxCross < kInfinity ? maxCross : crossSize);
  Size s = horizontal ? c.constrain({idealMain, crossSize}) : c.constrain({crossSize, idealMain});
  setSize(s);
  float mainSize = mainOf(s), cross = crossOf(s);
  float remaining = mainSize - allocated;
  // A negative remaining value is recorded as overflow. Only the spacing modes below use the
  // clamped space; end and center use the raw remaining value and can start before 0.
  overflow_ = std::max(0.f, -remaining);
  float leading = 0, between = 0;
  size_t n = children_.size();
  float space = std::max(0.f, remaining);
  switch (layout_.mainAxisAlignment) {
    case MainAxisAlignment::start: break;
    case MainAxisAlignment::end: leading = remaining; break;
    case MainAxisAlignment::center: leading = remaining / 2; break;
    // Example: space 90 across 4 children gives gaps of 30, with none at the ends.
    case MainAxisAlignment::spaceBetween: between = n > 1 ? space / static_cast<float>(n - 1) : 0; break;
    case MainAxisAlignment::spaceAround:
      // Example: space 90 across 3 children gives between 30 and half gaps of 15 at each end.
      between = n ? space / static_cast<float>(n) : 0;
      leading = between / 2;
      break;
    case MainAxisAlignment::spaceEvenly:
      // Example: space 90 across 2 children gives three equal gaps of 30, including both ends.
      between = space / static_cast<float>(n + 1);
      leading = between;
      break;
  }
  float pos = leading;
  for (RenderBox* child : children_) {
    float childCross = crossOf(child->size());
    float crossPos = 0;
    switch (layout_.crossAxisAlignment) {
      case CrossAxisAlignment::start:
      // Stretched children already span the whole cross extent, so they start at 0.
      case CrossAxisAlignment::stretch: crossPos = 0; break;
      case CrossAxisAlignment::end: crossPos = cross - childCross; break;
      case CrossAxisAlignment::center: crossPos = (cross - childCross) / 2; break;
    }
    child->parentData().offset = horizontal ? Offset{pos, crossPos} : Offset{crossPos, pos};
    // Each child's size and the gap are added in turn, so offsets follow child order.
    pos += mainOf(child->size()) + between;
  }
}

std::unique_ptr<RenderObject> Flex::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderFlex>(layout_);
}

void Flex::updateRenderObject(BuildContext&, RenderObject& r) const { static_cast<RenderFlex&>(r).setLayout(layout_); }

// Writes flex and fit only when they differ. It returns true only in that case, and false means
// the parent data was left unchanged.
bool Flexible::applyParentData(RenderObject& r) const {
  ParentData& pd = r.parentData();
  if (pd.flex == flex_ && pd.fit == fit_) return false;
  pd.flex = flex_;
  pd.fit = fit_;
  return true;
}

// An Expanded around a zero-size box: it takes its flex share of space and paints nothing.
WidgetRef Spacer::build(BuildContext&) const { return Expanded({.flex = flex_, .child = SizedBox::shrink()}); }

}  // namespace ui
