/*
 * Derives theme colours and body text from a scheme, picking white- or black-based translucent
 * overlays by brightness, and finds the theme that applies at a context.
 */
#include "platform/ui/theme.h"

namespace ui {

ThemeData ThemeData::from(const ColorScheme& s) {
  ThemeData t;
  bool dark = s.brightness == Brightness::dark;
  t.colorScheme = s;
  t.brightness = s.brightness;
  t.scaffoldBackgroundColor = s.background;
  t.canvasColor = s.background;
  t.dialogBackgroundColor = s.surface;
  t.dividerColor = dark ? Color(0x1FFFFFFF) : Color(0x1F000000);
  t.hoverColor = dark ? Color(0x0AFFFFFF) : Color(0x0A000000);
  t.disabledColor = dark ? Color(0x62FFFFFF) : Color(0x61000000);
  t.textStyle = TextStyle{14.f, FontWeight::normal(), s.onBackground, {}};
  return t;
}

const ThemeData& Theme::of(BuildContext& context) {
  // Built once and shared; returned when no Theme is above the context.
  static const ThemeData fallback = ThemeData::light();
  if (auto* t = context.dependOnInheritedWidgetOfExactType<Theme>()) return t->data_;
  return fallback;
}

}  // namespace ui
