/*
 * Describes the allowed width and height of a box as a min and max per axis, with kInfinity
 * meaning unbounded. It provides factories, checks of tightness and boundedness, clamping of
 * sizes, and derived constraints.
 */
#pragma once
// Box constraints: the range of sizes a parent allows a child.

#include <algorithm>

#include "platform/ui/geometry.h"

namespace ui {

struct BoxConstraints {
  // The defaults are loose and unbounded: any size from zero to infinity.
  float minWidth = 0, maxWidth = kInfinity, minHeight = 0, maxHeight = kInfinity;

  static BoxConstraints tight(Size s) { return {s.width, s.width, s.height, s.height}; }
  static BoxConstraints loose(Size s) { return {0, s.width, 0, s.height}; }
  static BoxConstraints tightFor(float width = -1, float height = -1);  // negative: unconstrained axis
  // Every bound is infinite, so constrain turns any size into infinity on both axes.
  static BoxConstraints expand() { return {kInfinity, kInfinity, kInfinity, kInfinity}; }

  // Tight means each axis allows only one value; a min above its max also counts.
  bool isTight() const { return minWidth >= maxWidth && minHeight >= maxHeight; }
  bool hasBoundedWidth() const { return maxWidth < kInfinity; }
  bool hasBoundedHeight() const { return maxHeight < kInfinity; }
  bool hasTightWidth() const { return minWidth >= maxWidth; }
  bool hasTightHeight() const { return minHeight >= maxHeight; }

  // The upper bound is first raised to the lower one, so a min above the max yields the min
  // instead of giving std::clamp an inverted range.
  float constrainWidth(float w) const { return std::clamp(w, minWidth, std::max(minWidth, maxWidth)); }
  float constrainHeight(float h) const { return std::clamp(h, minHeight, std::max(minHeight, maxHeight)); }
  Size constrain(Size s) const { return {constrainWidth(s.width), constrainHeight(s.height)}; }
  // smallest clamps zero and biggest clamps infinity, so biggest stays infinite on an unbounded
  // axis.
  Size smallest() const { return {constrainWidth(0), constrainHeight(0)}; }
  Size biggest() const { return {constrainWidth(kInfinity), constrainHeight(kInfinity)}; }
  // Keeps the aspect ratio of `s` where the constraints allow it.
  Size constrainSizeAndAttemptToPreserveAspectRatio(Size s) const;

  // Drops the minimums and keeps the maximums.
  BoxConstraints loosen() const { return {0, maxWidth, 0, maxHeight}; }
  BoxConstraints deflate(const EdgeInsets& e) const;
  // These constraints kept within `other`.
  BoxConstraints enforce(const BoxConstraints& other) const;
  BoxConstraints tighten(float width = -1, float height = -1) const;

  bool operator==(const BoxConstraints&) const = default;
};

}  // namespace ui
