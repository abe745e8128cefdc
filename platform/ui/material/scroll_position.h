#pragma once
// The scroll state of one viewport: the offset of its content (pixels), the
// range it may take, the viewport's own length, and an animation towards a
// target offset.
//
// Lifecycle of an animation: idle -> animating (animateTo) -> idle, when
// tick() reaches its end, or earlier when jumpTo, scrollBy, a new animateTo
// or stopAnimation interrupts it. Its completion callback runs once either
// way, with true when it reached its end.
//
// Time is given by the caller (the toolkit's ticker time), so the model runs
// the same under a manual clock. The offset always stays within
// [minScrollExtent, maxScrollExtent]; when the extents change, the offset is
// clamped into the new range and a running animation goes on towards its
// target, clamped at each step.
//
// Threads: the UI thread only. Listeners run synchronously on every change
// of the offset or of the extents.

#include <functional>
#include <utility>
#include <vector>

#include "platform/async/clock.h"
#include "platform/ui/animation.h"

namespace ui {

class ScrollPosition {
 public:
  using Listener = std::function<void()>;
  using Completion = std::function<void(bool completed)>;

  double pixels() const { return pixels_; }
  double minScrollExtent() const { return min_; }
  double maxScrollExtent() const { return max_; }
  double viewportDimension() const { return viewport_; }
  // False until the viewport has been laid out once.
  bool hasDimensions() const { return hasDimensions_; }
  bool isAnimating() const { return animating_; }

  // The viewport's layout reports its length and the content's extent range.
  void applyDimensions(double viewportDimension, double minScrollExtent, double maxScrollExtent);

  void jumpTo(double offset);
  // A relative move (mouse wheel, scrollbar drag); clamped like jumpTo.
  void scrollBy(double delta);

  // Starts an animation from the present offset to `target` (clamped to the
  // extents) over `duration`, eased by `curve`, beginning at `start`. A
  // zero or negative duration jumps at once. The curve must outlive the
  // animation.
  void animateTo(double target, async::Duration duration, const Curve& curve, async::TimePoint start,
                 Completion done = {});
  // Advances a running animation to `now`; returns whether it still runs.
  bool tick(async::TimePoint now);
  void stopAnimation();
  // Layout found that the content before the viewport is `delta` longer than
  // it had estimated: moves the offset (and a running animation's ends) by
  // as much, so that what is on screen stays put. Notifies nobody; the
  // layout that calls it is already under way.
  void correctBy(double delta);

  // Returns an id for removeListener.
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  void setPixels(double value);
  void finishAnimation(bool completed);
  double clamp(double v) const;
  void notify();

  double pixels_ = 0;
  double min_ = 0;
  double max_ = 0;
  double viewport_ = 0;
  bool hasDimensions_ = false;

  bool animating_ = false;
  double from_ = 0;
  double to_ = 0;
  async::TimePoint start_{};
  async::Duration duration_{};
  const Curve* curve_ = nullptr;
  Completion done_;

  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace ui
