/*
 * Fills a dark colour scheme role by role, with white as the text colour on primary, secondary,
 * background and surface and black on error, then derives the whole theme from it through
 * ThemeData::from.
 */
#include "records/dark_theme.h"

namespace app {

ui::ColorScheme darkColorScheme() {
  ui::ColorScheme scheme;
  scheme.brightness = ui::Brightness::dark;
  scheme.primary = ui::Colors::white;
  scheme.onPrimary = ui::Colors::white;
  scheme.secondary = ui::Color(0xFF792E53);
  scheme.onSecondary = ui::Colors::white;
  scheme.error = ui::Colors::pink;
  scheme.onError = ui::Colors::black;
  scheme.background = ui::Color(0xFF151518);
  scheme.onBackground = ui::Colors::white;
  scheme.surface = ui::Color(0xFF282B40);
  scheme.onSurface = ui::Colors::white;
  return scheme;
}

ui::ThemeData darkTheme() { return ui::ThemeData::from(darkColorScheme()); }

}  // namespace app
