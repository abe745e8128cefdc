#pragma once
// Shared by the controls' widget tests: the app's dark scheme and a shell
// that shows one control on it.

#include "platform/ui/app.h"
#include "platform/ui/basic.h"
#include "platform/ui/testing/dark_scheme.h"
#include "platform/ui/theme.h"

namespace ui::materialtest {

using ui::testing::darkScheme;

inline WidgetRef darkApp(WidgetRef home) {
  return MaterialApp({.theme = ThemeData::from(darkScheme()), .home = std::move(home)});
}

// A control alone in the middle of the window, at a fixed size.
inline WidgetRef centered(WidgetRef child, float width, float height) {
  return darkApp(Center(SizedBox(width, height, std::move(child))));
}

}  // namespace ui::materialtest
