/*
 * Packs a colour into one 32-bit word, alpha in the top byte and then red, green and blue, and
 * reads or replaces each byte with shifts and masks.
 */
#pragma once
// Colours as 0xAARRGGBB, the display list's form.

#include <cmath>
#include <cstdint>

namespace ui {

struct Color {
  uint32_t value = 0;
  constexpr Color() = default;
  constexpr Color(uint32_t argb) : value(argb) {}
  constexpr uint32_t alpha() const { return value >> 24; }
  constexpr uint32_t red() const { return (value >> 16) & 0xFF; }
  constexpr uint32_t green() const { return (value >> 8) & 0xFF; }
  constexpr uint32_t blue() const { return value & 0xFF; }
  // Keeps the low 24 colour bits and puts only the low byte of a on top, so withAlpha(0x180) sets
  // alpha 0x80.
  constexpr Color withAlpha(uint32_t a) const { return Color((value & 0x00FFFFFFu) | ((a & 0xFF) << 24)); }
  Color withOpacity(float opacity) const {
    // Opacity is clamped to 0..1 and rounded to the nearest step: 0.5 gives lround(127.5) = 128,
    // and 2 gives 255.
    return withAlpha(static_cast<uint32_t>(std::lround(std::fmin(1.f, std::fmax(0.f, opacity)) * 255)));
  }
  constexpr bool operator==(const Color&) const = default;
};

namespace Colors {
inline constexpr Color transparent{0x00000000};
inline constexpr Color black{0xFF000000};
inline constexpr Color white{0xFFFFFFFF};
inline constexpr Color red{0xFFF44336};
inline constexpr Color pink{0xFFE91E63};
inline constexpr Color green{0xFF4CAF50};
inline constexpr Color blue{0xFF2196F3};
inline constexpr Color grey{0xFF9E9E9E};
inline constexpr Color black54{0x8A000000};
}  // namespace Colors

}  // namespace ui
