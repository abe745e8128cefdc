#pragma once
// The dark colour scheme that both screens of the app derive their theme from.

#include "platform/ui/theme.h"

namespace app {

ui::ColorScheme darkColorScheme();
ui::ThemeData darkTheme();

}  // namespace app
