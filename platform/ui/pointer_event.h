#pragma once
// Pointer input as the toolkit delivers it to render objects and gestures.
// Positions are global (view) coordinates; localPosition is in the receiving
// render object's own coordinates (set by the dispatcher per target).

#include <cstdint>

#include "platform/ui/geometry.h"

namespace ui {

enum class PointerEventKind {
  down,    // a button went down (buttons holds the buttons now down)
  move,    // moved with a button down; goes to the targets hit at the down
  up,      // the last button went up
  cancel,  // the pointer's gesture ends without an up (the view lost it)
  hover,   // moved with no button down; goes to what is under the pointer
  scroll,  // mouse wheel; goes to the innermost target that handles signals
};

enum PointerButton : uint32_t { kPrimaryButton = 1, kSecondaryButton = 2, kMiddleButton = 4 };
enum KeyModifier : uint32_t { kShiftModifier = 1, kControlModifier = 2, kAltModifier = 4 };

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::hover;
  int pointer = 1;  // one mouse: always 1
  Offset position;
  Offset localPosition;
  Offset delta;            // move/hover: since the previous event of this pointer
  uint32_t buttons = 0;    // PointerButton bits
  uint32_t clickCount = 0; // down: 1, 2 for a double click, ...
  Offset scrollDelta;      // scroll: logical pixels, positive scrolls content up/left
  uint32_t modifiers = 0;  // KeyModifier bits held at the event

  bool isDown() const { return kind == PointerEventKind::down; }
  bool isUp() const { return kind == PointerEventKind::up; }
  bool isMove() const { return kind == PointerEventKind::move; }
};

}  // namespace ui
