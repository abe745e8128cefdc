/*
 * Keyboard event types and named key codes. A KeyEvent carries its kind, a key code, modifier bits
 * and a repeat flag, and a handler reports whether it handled the event or ignored it. The keys
 * namespace names the control and navigation codes, and letter maps a lowercase letter to its
 * capital, so keys::letter('a') == keys::letter('A').
 */
#pragma once
// Keyboard input: key codes are Windows virtual-key codes on every engine.

#include <cstdint>

namespace ui {

enum class KeyEventKind { down, up };

struct KeyEvent {
  KeyEventKind kind = KeyEventKind::down;
  uint32_t keyCode = 0;
  uint32_t modifiers = 0;  // KeyModifier bits (pointer_event.h)
  bool repeat = false;
  bool isDown() const { return kind == KeyEventKind::down; }
  // Modifier bits: 1 is shift, 2 is control, 4 is alt; several can be set at once.
  bool shift() const { return modifiers & 1u; }
  bool control() const { return modifiers & 2u; }
  bool alt() const { return modifiers & 4u; }
};

enum class KeyEventResult { handled, ignored };

namespace keys {
inline constexpr uint32_t backspace = 0x08;
inline constexpr uint32_t tab = 0x09;
inline constexpr uint32_t enter = 0x0D;
inline constexpr uint32_t shift = 0x10;
inline constexpr uint32_t control = 0x11;
inline constexpr uint32_t alt = 0x12;
inline constexpr uint32_t escape = 0x1B;
inline constexpr uint32_t space = 0x20;
inline constexpr uint32_t pageUp = 0x21;
inline constexpr uint32_t pageDown = 0x22;
inline constexpr uint32_t end = 0x23;
inline constexpr uint32_t home = 0x24;
inline constexpr uint32_t left = 0x25;
inline constexpr uint32_t up = 0x26;
inline constexpr uint32_t right = 0x27;
inline constexpr uint32_t down = 0x28;
inline constexpr uint32_t insert = 0x2D;
inline constexpr uint32_t del = 0x2E;
// Letters and digits are their ASCII capitals: keys::letter('A') == 0x41.
constexpr uint32_t letter(char c) { return static_cast<uint32_t>(c >= 'a' && c <= 'z' ? c - 32 : c); }
}  // namespace keys

}  // namespace ui
