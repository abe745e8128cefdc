/*
 * buttonOverlayOpacity maps a button's interaction flags to a state-layer opacity, and
 * resolveButtonColors turns the kind, the theme and those flags into foreground and background
 * colours. The overlay from the first is used to tint the background of the second.
 */
#include "platform/ui/material/button_style.h"

namespace ui {

float buttonOverlayOpacity(const ButtonInteraction& s) {
  // Disabled wins over every other flag.
  if (!s.enabled) return 0;
  // Pressed outranks focus, which outranks hover.
  if (s.pressed) return stateLayer::pressed;
  if (s.focused) return stateLayer::focus;
  if (s.hovered) return stateLayer::hover;
  return 0;
}

ButtonColors resolveButtonColors(ButtonKind kind, const MaterialColors& c, const ButtonInteraction& s,
                                 std::optional<Color> foreground, std::optional<Color> background) {
  if (!s.enabled) {
    // Explicit colours are ignored while disabled.
    return {c.onSurface.withOpacity(emphasis::disabled),
            kind == ButtonKind::elevated ? c.onSurface.withOpacity(emphasis::disabledContainer) : Colors::transparent};
  }
  const Color fg = foreground.value_or(c.primary);
  // A surface a step lighter than the page (a dark theme's elevation), or
  // darker on a light one.
  const Color lifted = blend(c.surface, c.dark ? Colors::white : Colors::black, 0.05f);
  const Color rest = background.value_or(kind == ButtonKind::elevated ? lifted : Colors::transparent);
  const float overlay = buttonOverlayOpacity(s);
  if (overlay == 0) return {fg, rest};
  // Over a transparent background, the tint is the foreground colour at the overlay opacity.
  if (rest.alpha() == 0) return {fg, fg.withOpacity(overlay)};
  return {fg, blend(rest, fg, overlay)};
}

}  // namespace ui
