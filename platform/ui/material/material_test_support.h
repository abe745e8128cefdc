#pragma once
// Shared by the controls' widget tests: the app's dark scheme and a shell
// that shows one control on it.

#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/theme.h"

namespace ui::materialtest {

inline ColorScheme darkScheme() {
  ColorScheme s;
  s.brightness = Brightness::dark;
  s.primary = Colors::white;
  s.onPrimary = Colors::white;
  s.secondary = Color(0xFF792E53);
  s.onSecondary = Colors::white;
  s.error = Color(0xFFE91E63);
  s.onError = Colors::black;
  s.background = Color(0xFF151518);
  s.onBackground = Colors::white;
  s.surface = Color(0xFF282B40);
  s.onSurface = Colors::white;
  return s;
}

inline WidgetRef darkApp(WidgetRef home) {
  return MaterialApp({.theme = ThemeData::from(darkScheme()), .home = std::move(home)});
}

// A control alone in the middle of the window, at a fixed size.
inline WidgetRef centered(WidgetRef child, float width, float height) {
  return darkApp(Center(SizedBox(width, height, std::move(child))));
}

}  // namespace ui::materialtest
