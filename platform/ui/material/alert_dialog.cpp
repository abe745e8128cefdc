/*
 * AlertDialog::build stacks the optional title, content and actions into a DialogColumn, with a
 * gap after each part. The column sits inside padding, on a rounded surface, within a maximum
 * width, with a 40-pixel margin, centred. RenderDialogColumn lays out in two passes. First it
 * measures each child at natural width and picks the column width. Then it lays the actions row
 * out again, tight to that width, and stacks the children downward.
 */
#include "platform/ui/material/alert_dialog.h"

#include <algorithm>

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/material/material_colors.h"
#include "platform/ui/text.h"

namespace ui {

WidgetRef AlertDialog::build(BuildContext& context) const {
  const MaterialColors c = MaterialColors::of(context);
  // By default, the surface is blended 8% toward white on a dark theme and toward black on a light
  // one.
  const Color background =
      options_.backgroundColor.value_or(blend(c.surface, c.dark ? Colors::white : Colors::black, 0.08f));
  WidgetList parts;
  std::vector<float> gaps;
  if (options_.title) {
    parts.push_back(DefaultTextStyle(TextStyle{.fontSize = 24, .color = c.onSurface}, options_.title));
    // The gaps are 16 after the title, 24 after the content and 0 after the actions.
    gaps.push_back(16);
  }
  if (options_.content) {
    parts.push_back(
        DefaultTextStyle(TextStyle{.fontSize = 14, .color = c.onSurface.withOpacity(0.80f)}, options_.content));
    gaps.push_back(24);
  }
  if (!options_.actions.empty()) {
    WidgetList spaced;
    for (size_t i = 0; i < options_.actions.size(); ++i) {
      // An 8-pixel spacer goes between adjacent actions, none before the first.
      if (i > 0) spaced.push_back(SizedBox(8, 0));
      spaced.push_back(options_.actions[i]);
    }
    parts.push_back(Row({.mainAxisAlignment = MainAxisAlignment::end, .children = std::move(spaced)}));
    gaps.push_back(0);
  }
  // The part that comes last gets no space after it. A dialog with only a title and content ends
  // up with gaps {16, 0}.
  if (!gaps.empty()) gaps.back() = 0;
  // The column's minimum is 280 - 2 * 24 = 232, so with the padding added the surface is at least
  // 280 wide. The 560 cap applies to the padded surface, which leaves the column at most 512.
  return Center(Padding(
      EdgeInsets::all(40),
      ConstrainedBox({.constraints = {0, kMaxWidth, 0, kInfinity},
                      .child = DecoratedBox({
                          .decoration = {.color = background, .borderRadius = kRadius},
                          .child = Padding(EdgeInsets::all(kPadding),
                                           DialogColumn(kMinWidth - 2 * kPadding, std::move(gaps), !options_.actions.empty(), std::move(parts))),
                      })})));
}

std::unique_ptr<RenderObject> DialogColumn::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderDialogColumn>(minWidth_, gaps_, stretchLast_);
}

void DialogColumn::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderDialogColumn&>(r).set(minWidth_, gaps_, stretchLast_);
}

void RenderDialogColumn::set(float minWidth, std::vector<float> gaps, bool stretchLast) {
  // Identical settings skip the relayout.
  if (minWidth == minWidth_ && gaps == gaps_ && stretchLast == stretchLast_) return;
  minWidth_ = minWidth;
  gaps_ = std::move(gaps);
  stretchLast_ = stretchLast;
  markNeedsLayout();
}

void RenderDialogColumn::performLayout() {
  const BoxConstraints& c = constraints();
  // An unbounded width falls back to 10000.
  const float maxWidth = c.hasBoundedWidth() ? c.maxWidth : 10000.0f;
  // Natural widths first (the actions row included, at its natural size).
  float width = std::min(std::max(minWidth_, c.minWidth), maxWidth);
  // The width starts at minWidth, raised to the incoming minimum and capped at maxWidth. For
  // example, 232 with a minimum of 0 and a maximum of 512 stays at 232.
  for (size_t i = 0; i < children_.size(); ++i) {
    const bool actions = stretchLast_ && i + 1 == children_.size();
    RenderBox* child = children_[i];
    if (actions) {
      // A Row takes all the width it may: measure it by its children instead.
      child->layout({0, maxWidth, 0, kInfinity}, true);
      float natural = 0;
      // The sum covers the buttons and the 8-pixel spacers, and is capped at maxWidth.
      child->visitChildren([&](RenderObject& r) { natural += static_cast<RenderBox&>(r).size().width; });
      width = std::max(width, std::min(natural, maxWidth));
    } else {
      child->layout({0, maxWidth, 0, kInfinity}, true);
      width = std::max(width, child->size().width);
    }
  }
  float y = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    RenderBox* child = children_[i];
    const bool actions = stretchLast_ && i + 1 == children_.size();
    // Only the actions row is laid out again, tight to the column width, so its end alignment
    // pushes the buttons to the right edge. Other children keep their first-pass size.
    if (actions) child->layout({width, width, 0, kInfinity}, true);
    child->parentData().offset = Offset(0, y);
    // Any child past the end of gaps_ gets no gap.
    y += child->size().height + (i < gaps_.size() ? gaps_[i] : 0);
  }
  setSize(c.constrain({width, y}));
}

}  // namespace ui
