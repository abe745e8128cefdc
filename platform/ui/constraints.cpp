/*
 * Implements the BoxConstraints operations that take more than one line: tight constraints per
 * axis, fitting a size while keeping its ratio, shrinking by insets, clamping into other
 * constraints, and tightening within the current range.
 */
#include "platform/ui/constraints.h"

namespace ui {

BoxConstraints BoxConstraints::tightFor(float width, float height) {
  BoxConstraints c;
  // A negative width leaves that axis at its defaults, 0 to infinity.
  if (width >= 0) c.minWidth = c.maxWidth = width;
  if (height >= 0) c.minHeight = c.maxHeight = height;
  return c;
}

Size BoxConstraints::constrainSizeAndAttemptToPreserveAspectRatio(Size s) const {
  if (isTight()) return smallest();
  float w = s.width, h = s.height;
  // A zero or negative side has no ratio to keep, so the size is only clamped.
  if (w <= 0 || h <= 0) return constrain(s);
  float ratio = w / h;
  // Each step fits one bound and rescales the other side: 400x200 within max 200x200 gives width
  // 200, then height 200 / 2 = 100, and no later step fires.
  if (w > maxWidth) {
    w = maxWidth;
    h = w / ratio;
  }
  if (h > maxHeight) {
    h = maxHeight;
    w = h * ratio;
  }
  if (w < minWidth) {
    w = minWidth;
    h = w / ratio;
  }
  if (h < minHeight) {
    h = minHeight;
    w = h * ratio;
  }
  // When bounds conflict, a side can still be out of range after the four steps, and this clamp
  // then wins over the ratio.
  return constrain({w, h});
}

BoxConstraints BoxConstraints::deflate(const EdgeInsets& e) const {
  float dw = e.horizontal(), dh = e.vertical();
  float minW = std::max(0.f, minWidth - dw), minH = std::max(0.f, minHeight - dh);
  // Each max stays at least its min, so minWidth 10, maxWidth 20 and 30 px of horizontal insets
  // give 0..0 rather than an inverted range.
  return {minW, std::max(minW, maxWidth - dw), minH, std::max(minH, maxHeight - dh)};
}

BoxConstraints BoxConstraints::enforce(const BoxConstraints& o) const {
  auto clampTo = [](float v, float lo, float hi) { return std::clamp(v, lo, std::max(lo, hi)); };
  return {clampTo(minWidth, o.minWidth, o.maxWidth), clampTo(maxWidth, o.minWidth, o.maxWidth),
          clampTo(minHeight, o.minHeight, o.maxHeight), clampTo(maxHeight, o.minHeight, o.maxHeight)};
}

BoxConstraints BoxConstraints::tighten(float width, float height) const {
  BoxConstraints c = *this;
  // The requested size is clamped into the current range, so tighten(500) on a 0..300 width fixes
  // it at 300.
  if (width >= 0) c.minWidth = c.maxWidth = std::clamp(width, minWidth, maxWidth);
  if (height >= 0) c.minHeight = c.maxHeight = std::clamp(height, minHeight, maxHeight);
  return c;
}

}  // namespace ui
