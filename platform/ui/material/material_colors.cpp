/*
 * Copies the theme's colour scheme at a point in the tree into the flat colour set the controls
 * draw with, and mixes an overlay into a base colour channel by channel.
 */
#include "platform/ui/material/material_colors.h"

#include <cmath>

#include "platform/ui/theme.h"

namespace ui {

MaterialColors MaterialColors::of(BuildContext& context) {
  const ColorScheme& s = Theme::of(context).colorScheme;
  return {s.primary,    s.onPrimary,    s.secondary, s.onSecondary, s.error,
          s.onError,    s.background,   s.onBackground, s.surface,   s.onSurface,
          s.brightness == Brightness::dark};
}

Color blend(Color base, Color overlay, float opacity) {
  auto mix = [&](uint32_t a, uint32_t b) {
    // Each channel moves from base towards overlay by opacity and rounds to nearest: base 0,
    // overlay 255 at 0.08 gives 20.4, so 20.
    return static_cast<uint32_t>(std::lround(a + (static_cast<float>(b) - static_cast<float>(a)) * opacity));
  };
  // Neither colour's alpha is read; the result is always fully opaque.
  return Color(0xFF000000u | (mix(base.red(), overlay.red()) << 16) | (mix(base.green(), overlay.green()) << 8) |
               mix(base.blue(), overlay.blue()));
}

}  // namespace ui
