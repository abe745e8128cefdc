#include "platform/ui/material/material_colors.h"

#include <cmath>

namespace ui {

MaterialColors MaterialColors::of(BuildContext& context) {
  // TODO: read the theme's colour scheme once the core has one.
  MaterialColors c;
  c.primary = Colors::white;
  c.onPrimary = Colors::white;
  c.secondary = Color(0xFF792E53);
  c.onSecondary = Colors::white;
  c.error = Color(0xFFE91E63);
  c.onError = Colors::black;
  c.background = Color(0xFF151518);
  c.onBackground = Colors::white;
  c.surface = Color(0xFF282B40);
  c.onSurface = Colors::white;
  return c;
}

Color blend(Color base, Color overlay, float opacity) {
  auto mix = [&](uint32_t a, uint32_t b) {
    return static_cast<uint32_t>(std::lround(a + (static_cast<float>(b) - static_cast<float>(a)) * opacity));
  };
  return Color(0xFF000000u | (mix(base.red(), overlay.red()) << 16) | (mix(base.green(), overlay.green()) << 8) |
               mix(base.blue(), overlay.blue()));
}

}  // namespace ui
