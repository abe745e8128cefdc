#pragma once
// The thumb of a scrollbar: how long it is and where it sits on its track
// for a scroll position, and how far the content moves when it is dragged.

namespace ui {

struct ScrollbarGeometry {
  static constexpr double kMinThumb = 24;

  double trackLength;
  double viewportDimension;
  double maxScrollExtent;  // content length less the viewport, >= 0

  bool visible() const { return maxScrollExtent > 0 && trackLength > 0; }
  double thumbLength() const;
  double thumbOffset(double pixels) const;
  // Content offset change for a drag of the thumb by `delta` along the track.
  double scrollDeltaForDrag(double delta) const;
};

}  // namespace ui
