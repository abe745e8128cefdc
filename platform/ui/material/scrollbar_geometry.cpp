/*
 * Sizes and places a scrollbar thumb and turns thumb drags into content offsets, each through the
 * track travel the thumb leaves free.
 */
#include "platform/ui/material/scrollbar_geometry.h"

#include <algorithm>

namespace ui {

double ScrollbarGeometry::thumbLength() const {
  if (!visible()) return 0;
  const double content = viewportDimension + maxScrollExtent;
  const double length = trackLength * viewportDimension / content;
  // Extent 1e6 over a viewport and track of 400 gives 0.16 px, which is raised to 24; a track
  // shorter than kMinThumb caps the thumb at the track.
  return std::clamp(length, std::min(kMinThumb, trackLength), trackLength);
}

double ScrollbarGeometry::thumbOffset(double pixels) const {
  if (!visible()) return 0;
  const double travel = trackLength - thumbLength();
  return travel * std::clamp(pixels / maxScrollExtent, 0.0, 1.0);
}

double ScrollbarGeometry::scrollDeltaForDrag(double delta) const {
  const double travel = trackLength - thumbLength();
  if (!visible() || travel <= 0) return 0;
  return delta * maxScrollExtent / travel;
}

}  // namespace ui
