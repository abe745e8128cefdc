#pragma once
// How a button looks in each interaction state, apart from any widget, so
// the state machine and the colours test on their own.

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/material/material_colors.h"

namespace ui {

struct ButtonInteraction {
  bool enabled = true;
  bool hovered = false;
  bool focused = false;
  bool pressed = false;
};

// The state layer's opacity over the button: pressed, then focused, then
// hovered; none when disabled.
float buttonOverlayOpacity(const ButtonInteraction& s);

enum class ButtonKind { text, elevated };

struct ButtonColors {
  Color foreground;
  Color background;  // transparent for a text button at rest
};

// Text buttons draw in the primary colour on nothing; elevated buttons in
// the primary colour on a lifted surface. Disabled ones are dimmed. Explicit
// colours replace the theme's for an enabled button.
ButtonColors resolveButtonColors(ButtonKind kind, const MaterialColors& scheme, const ButtonInteraction& s,
                                 std::optional<Color> foreground = std::nullopt,
                                 std::optional<Color> background = std::nullopt);

}  // namespace ui
