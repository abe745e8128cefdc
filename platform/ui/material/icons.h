#pragma once
// The material controls' own icons, drawn as paths in a 24x24 box.

#include "platform/ui/icon.h"

namespace ui::Icons {

// An arrow pointing down onto a tray.
extern const IconData download;
// An arrow pointing left: the app bar's back control.
extern const IconData arrowBack;

}  // namespace ui::Icons
