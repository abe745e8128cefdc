/*
 * Builds the material page parts from basic widgets. AppBar lays out a fixed-height row of leading
 * control, title and actions on a coloured strip. Scaffold stacks an optional bar above a body
 * that takes the remaining height. BackButton wraps an arrow icon in a tappable 40 px box, and
 * AppBar creates one itself when it implies a leading control, wiring it to pop the nearest
 * navigator.
 */
#include "platform/ui/material/scaffold.h"

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/icon.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/material/icons.h"
#include "platform/ui/material/material_colors.h"
#include "platform/ui/navigator.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace ui {

WidgetRef AppBar::build(BuildContext& context) const {
  const MaterialColors c = MaterialColors::of(context);
  const Color background = options_.backgroundColor.value_or(c.surface);
  const Color foreground = options_.foregroundColor.value_or(c.onSurface);

  WidgetRef leading = options_.leading;
  // An explicit leading widget always wins. The back arrow is implied only when a navigator is
  // found and has a route to pop, so a root page gets none.
  if (!leading && options_.automaticallyImplyLeading) {
    NavigatorState* nav = Navigator::maybeOf(context);
    if (nav && nav->canPop()) {
      // The lambda holds the navigator found at build time, and that navigator is the one popped
      // on tap.
      leading = BackButton({.onPressed = [nav] { nav->pop(); }, .color = foreground});
    }
  }
  WidgetList row;
  if (leading)
    row.push_back(Padding(EdgeInsets::symmetric(4, 0), SizedBox(48, kHeight, Center(leading))));
  else
    row.push_back(SizedBox(16, 0));
  // Expanded gives the title all the width the actions leave, which pushes the actions to the
  // trailing end. A missing title becomes an empty box.
  row.push_back(Expanded(Align(Alignment::centerLeft(),
                               DefaultTextStyle(TextStyle{.fontSize = 20, .fontWeight = FontWeight::w500(),
                                                          .color = foreground},
                                                options_.title ? options_.title : WidgetRef(SizedBox::shrink())))));
  for (const auto& a : options_.actions) row.push_back(a);
  row.push_back(SizedBox(8, 0));
  return SizedBox({.height = kHeight,
                   .child = ColoredBox(background, Row({.children = std::move(row)}))});
}

WidgetRef Scaffold::build(BuildContext& context) const {
  const MaterialColors c = MaterialColors::of(context);
  const Color background = options_.backgroundColor.value_or(Theme::of(context).scaffoldBackgroundColor);
  WidgetList column;
  if (options_.appBar) column.push_back(options_.appBar);
  // Expanded lets the body fill whatever height the bar leaves, and stretch makes both children
  // full width.
  column.push_back(Expanded(DefaultTextStyle(TextStyle{.fontSize = 14, .color = c.onBackground},
                                             options_.body ? options_.body : WidgetRef(SizedBox::shrink()))));
  return ColoredBox(background,
                    Column({.crossAxisAlignment = CrossAxisAlignment::stretch, .children = std::move(column)}));
}

WidgetRef BackButton::build(BuildContext& context) const {
  const Color color = options_.color.value_or(MaterialColors::of(context).onSurface);
  auto onPressed = options_.onPressed;
  return MouseRegion({
      .cursor = TM_CURSOR_HAND,
      .child = GestureDetector({
          .behavior = HitTestBehavior::opaque,
          .onTap = [onPressed] {
            // A button built without onPressed still takes taps but does nothing.
            if (onPressed) onPressed();
          },
          .child = SizedBox(40, 40, Center(Icon(Icons::arrowBack, {.size = 24, .color = color}))),
      }),
  });
}

}  // namespace ui
