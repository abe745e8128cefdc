/*
 * Keeps one viewport's offset, extents and animation, and tells listeners of each change to offset
 * or extents. jumpTo, scrollBy and tick move through setPixels, which clamps once dimensions are
 * known and notifies only on a real change. Every end of an animation goes through
 * finishAnimation, which hands the completion out once and clears it.
 */
#include "platform/ui/material/scroll_position.h"

#include <algorithm>

namespace ui {

// Before the first layout there is no range yet: an initial offset waits
// for applyDimensions to be clamped.
double ScrollPosition::clamp(double v) const {
  // std::max keeps the upper bound from falling below the lower one, which std::clamp requires.
  return hasDimensions_ ? std::clamp(v, min_, std::max(min_, max_)) : v;
}

void ScrollPosition::notify() {
  // A listener may add or remove listeners: walk the ids as they were and
  // skip the ones removed meanwhile.
  std::vector<int> ids;
  ids.reserve(listeners_.size());
  for (const auto& entry : listeners_) ids.push_back(entry.first);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; });
    if (it == listeners_.end()) continue;
    // The listener is copied before the call, so one that removes itself is not destroyed while it
    // runs.
    Listener l = it->second;
    l();
  }
}

int ScrollPosition::addListener(Listener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Ids start at 1 and only grow, so none is reused and 0 never names a listener.
  return nextListener_++;
}

void ScrollPosition::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void ScrollPosition::setPixels(double value) {
  value = clamp(value);
  if (value == pixels_) return;
  pixels_ = value;
  notify();
}

void ScrollPosition::applyDimensions(double viewportDimension, double minScrollExtent, double maxScrollExtent) {
  // The first call always counts as a change, so listeners hear the first layout.
  const bool changed = !hasDimensions_ || viewportDimension != viewport_ || minScrollExtent != min_ ||
                       maxScrollExtent != max_;
  viewport_ = viewportDimension;
  min_ = minScrollExtent;
  max_ = std::max(minScrollExtent, maxScrollExtent);
  hasDimensions_ = true;
  const double clamped = clamp(pixels_);
  // One notification either way. For example, at 300 a new max of 150 sets the offset to 150 and
  // notifies once.
  if (clamped != pixels_) {
    pixels_ = clamped;
    notify();
  } else if (changed) {
    notify();
  }
}

void ScrollPosition::jumpTo(double offset) {
  // Any running animation's completion runs with false before the offset moves.
  stopAnimation();
  setPixels(offset);
}

void ScrollPosition::scrollBy(double delta) { jumpTo(pixels_ + delta); }

void ScrollPosition::animateTo(double target, async::Duration duration, const Curve& curve, async::TimePoint start,
                               Completion done) {
  stopAnimation();
  // The target is clamped after stopping, against the extents known now. Before the first layout
  // it passes unchanged.
  target = clamp(target);
  if (duration <= async::Duration::zero()) {
    setPixels(target);
    if (done) done(true);
    return;
  }
  animating_ = true;
  from_ = pixels_;
  to_ = target;
  start_ = start;
  duration_ = duration;
  curve_ = &curve;
  done_ = std::move(done);
}

bool ScrollPosition::tick(async::TimePoint now) {
  if (!animating_) return false;
  // For example, an animation started at t0 for 300 ms gives t = 0.5 at t0 + 150 ms; a tick before
  // the start gives 0.
  const double t = std::clamp(static_cast<double>((now - start_).count()) / static_cast<double>(duration_.count()),
                              0.0, 1.0);
  if (t >= 1.0) {
    // The end lands exactly on the target rather than on the curve's value at 1.
    setPixels(to_);
    finishAnimation(true);
    return false;
  }
  setPixels(from_ + (to_ - from_) * curve_->transform(t));
  return true;
}

void ScrollPosition::correctBy(double delta) {
  // This is neither clamped nor notified, and the animation's ends shift with it so it keeps
  // heading for the same content.
  pixels_ += delta;
  if (animating_) {
    from_ += delta;
    to_ += delta;
  }
}

void ScrollPosition::stopAnimation() {
  if (animating_) finishAnimation(false);
}

void ScrollPosition::finishAnimation(bool completed) {
  animating_ = false;
  curve_ = nullptr;
  // The completion is moved out first, so a completion that starts a new animation keeps its new
  // done_.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(completed);
}

}  // namespace ui
