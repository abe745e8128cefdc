/*
 * FontWeight wraps a numeric weight with named steps. TextStyle holds four optional fields, which
 * merge overlays and the Or accessors resolve against fallbacks.
 */
#pragma once
// Text styles. Unset fields inherit from the enclosing DefaultTextStyle.

#include <optional>

#include "platform/ui/color.h"

namespace ui {

struct FontWeight {
  int value = 400;
  constexpr bool operator==(const FontWeight&) const = default;
  static constexpr FontWeight w100() { return {100}; }
  static constexpr FontWeight w300() { return {300}; }
  static constexpr FontWeight normal() { return {400}; }
  static constexpr FontWeight w500() { return {500}; }
  static constexpr FontWeight w600() { return {600}; }
  static constexpr FontWeight bold() { return {700}; }
  static constexpr FontWeight w900() { return {900}; }
};

struct TextStyle {
  std::optional<float> fontSize;
  std::optional<FontWeight> fontWeight;
  std::optional<Color> color;
  std::optional<float> height;  // line height as a multiple of the measured one

  // Fields set in `other` win.
  TextStyle merge(const TextStyle& other) const {
    // Example: {size 14, color black}.merge({size 20}) gives size 20 with color black; an unset
    // field of other never clears this one's.
    TextStyle r = *this;
    if (other.fontSize) r.fontSize = other.fontSize;
    if (other.fontWeight) r.fontWeight = other.fontWeight;
    if (other.color) r.color = other.color;
    if (other.height) r.height = other.height;
    return r;
  }
  float sizeOr(float d = 14) const { return fontSize.value_or(d); }
  int weightOr(int d = 400) const { return fontWeight ? fontWeight->value : d; }
  Color colorOr(Color d = Colors::black) const { return color.value_or(d); }
  // Compares the optionals, so a style with fontSize set to 14 differs from one that leaves it
  // unset.
  bool operator==(const TextStyle&) const = default;
};

}  // namespace ui
