#pragma once
// The colours the controls draw with, taken from the theme that holds at a
// place in the tree, and the state-layer opacities of a material look.

#include "platform/ui/color.h"
#include "platform/ui/widget.h"

namespace ui {

struct MaterialColors {
  Color primary, onPrimary, secondary, onSecondary, error, onError, background, onBackground, surface, onSurface;
  bool dark = true;

  static MaterialColors of(BuildContext& context);
};

namespace stateLayer {
inline constexpr float hover = 0.08f;
inline constexpr float focus = 0.12f;
inline constexpr float pressed = 0.12f;
}  // namespace stateLayer

namespace emphasis {
inline constexpr float medium = 0.60f;    // secondary text, hints
inline constexpr float disabled = 0.38f;  // disabled text and outlines
inline constexpr float outline = 0.38f;   // resting outlines
inline constexpr float disabledContainer = 0.12f;
}  // namespace emphasis

// `overlay` at `opacity` drawn over `base`, as one opaque colour.
Color blend(Color base, Color overlay, float opacity);

}  // namespace ui
