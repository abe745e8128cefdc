#pragma once
// The app's dark colour scheme, for toolkit and control tests that check
// what a screen looks like on it.

#include "platform/ui/theme.h"

namespace ui::testing {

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

}  // namespace ui::testing
