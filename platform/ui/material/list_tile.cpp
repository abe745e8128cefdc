/*
 * Builds a material list row: optional leading and trailing widgets around a column of title and
 * subtitle, with hover and press shading. The state keeps hovered and pressed flags. A MouseRegion
 * sets the hover flag, and a GestureDetector sets the press flag, but only when the tile is
 * interactive. Each build turns the two flags into the background colour, so every change goes
 * through setState.
 */
#include "platform/ui/material/list_tile.h"

#include "platform/ui/basic.h"
#include "platform/ui/flex.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/material/material_colors.h"
#include "platform/ui/text.h"

namespace ui {

namespace {

class ListTileState : public State<ListTile> {
 public:
  WidgetRef build(BuildContext& context) override {
    const auto& o = widget().options();
    const MaterialColors c = MaterialColors::of(context);
    // A tile reacts to input only when it is enabled and has a tap or long-press handler.
    const bool interactive = o.enabled && (o.onTap || o.onLongPress);
    const Color titleColor = o.enabled ? c.onSurface : c.onSurface.withOpacity(emphasis::disabled);
    const Color subtitleColor = c.onSurface.withOpacity(o.enabled ? emphasis::medium : emphasis::disabled);

    WidgetList texts;
    if (o.title) texts.push_back(DefaultTextStyle(TextStyle{.fontSize = 16, .color = titleColor}, o.title));
    if (o.subtitle) texts.push_back(DefaultTextStyle(TextStyle{.fontSize = 14, .color = subtitleColor}, o.subtitle));
    WidgetList row;
    if (o.leading) row.push_back(Padding(EdgeInsets::only(0, 0, 16, 0), o.leading));
    row.push_back(Expanded(Column({.crossAxisAlignment = CrossAxisAlignment::start,
                                   .mainAxisSize = MainAxisSize::min,
                                   .children = std::move(texts)})));
    if (o.trailing) row.push_back(Padding(EdgeInsets::only(16, 0, 0, 0), o.trailing));

    // A subtitle needs the taller minimum row: 72 instead of 56.
    const float minHeight = o.subtitle ? 72 : 56;
    Color background = Colors::transparent;
    // Hover shading needs only enabled, not a handler, so an enabled tile without handlers still
    // shades on hover.
    if (o.enabled && hovered_) background = o.hoverColor.value_or(c.onSurface.withOpacity(stateLayer::hover));
    // The press layer goes over any hover colour, so pressing while hovered is darker than either
    // alone.
    if (interactive && pressed_) background = blendOver(background, c.onSurface, stateLayer::pressed);

    WidgetRef tile = ConstrainedBox({
        .constraints = {0, kInfinity, minHeight, kInfinity},
        .child = DecoratedBox({
            .decoration = {.color = background},
            .child = Padding(o.contentPadding, Row({.children = std::move(row)})),
        }),
    });
    if (interactive) {
      tile = GestureDetector({
          .behavior = HitTestBehavior::opaque,
          .onTap = o.onTap ? std::function<void()>([this] { run(widget().options().onTap); }) : nullptr,
          .onTapDown = [this](const TapDetails&) { setPressed(true); },
          .onTapUp = [this](const TapDetails&) { setPressed(false); },
          .onTapCancel = [this] { setPressed(false); },
          .onLongPress = o.onLongPress ? std::function<void()>([this] {
            // A long press ends the pressed look before running its handler.
            setPressed(false);
            run(widget().options().onLongPress);
          })
                                       : nullptr,
          .child = tile,
      });
    }
    // The region does not block hits, so the mouse still reaches widgets underneath. It wraps
    // every tile, so hover is tracked even when the tile is not interactive.
    return MouseRegion({
        .onEnter = [this](const PointerEvent&) { setHovered(true); },
        .onExit = [this](const PointerEvent&) { setHovered(false); },
        .cursor = interactive ? TM_CURSOR_HAND : TM_CURSOR_ARROW,
        .opaque = false,
        .child = tile,
    });
  }

 private:
  static Color blendOver(Color base, Color overlay, float opacity) {
    // On a fully transparent base, blending would mix in the invisible colour; the overlay is used
    // at the given opacity instead.
    if (base.alpha() == 0) return overlay.withOpacity(opacity);
    return blend(base, overlay, opacity);
  }
  static void run(std::function<void()> handler) {
    if (handler) handler();
  }
  // Unchanged values skip setState, so repeated enter or exit events cause no rebuild.
  void setHovered(bool h) {
    if (h != hovered_) setState([&] { hovered_ = h; });
  }
  void setPressed(bool p) {
    if (p != pressed_) setState([&] { pressed_ = p; });
  }
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace

std::unique_ptr<StateBase> ListTile::createState() const { return std::make_unique<ListTileState>(); }

}  // namespace ui
