/*
 * Builds the frame as a stack of two layers: first the child, padded and clipped to the rounded
 * shape and optionally over a filled box of the same radius, then a border-only box on top.
 */
#include "platform/ui/material/outlined_frame.h"

#include "platform/ui/basic.h"
#include "platform/ui/material/material_colors.h"
#include "platform/ui/stack.h"

namespace ui {

WidgetRef OutlinedFrame::build(BuildContext& context) const {
  const MaterialColors c = MaterialColors::of(context);
  // With no colour given, the border is the theme's onSurface at 24% opacity.
  const Color border = options_.borderColor.value_or(c.onSurface.withOpacity(0.24f));
  // The border is drawn over the clipped content, so content never covers it.
  WidgetRef content = ClipRRect({.borderRadius = options_.borderRadius,
                                 .child = Padding(options_.padding, options_.child)});
  if (options_.color) {
    content = DecoratedBox({.decoration = {.color = *options_.color, .borderRadius = options_.borderRadius},
                            .child = content});
  }
  // The content alone decides the stack's size, and the border layer is stretched over it and
  // ignores the pointer, so taps still reach the content.
  return Stack({.fit = StackFit::passthrough,
                .children = {content, Positioned::fill(IgnorePointer({.child = DecoratedBox({
                                          .decoration = {.border = BorderSide{border, options_.borderWidth},
                                                         .borderRadius = options_.borderRadius},
                                      })}))}});
}

}  // namespace ui
