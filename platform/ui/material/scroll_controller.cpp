/*
 * Links a ScrollController to the position that a scrolling widget attaches, and gives that
 * position a ticker-driven animateTo whose future completes when the base animation ends. The
 * controller only forwards calls to the attached position, and falls back to its initial offset
 * while nothing is attached.
 */
#include "platform/ui/material/scroll_controller.h"

namespace ui {

AnimatedScrollPosition::AnimatedScrollPosition() : ticker_([this](async::Duration elapsed) { onTick(elapsed); }) {}

AnimatedScrollPosition::~AnimatedScrollPosition() {
  ticker_.stop();
  // Stopping here runs the completion with false, so a pending future completes instead of staying
  // open.
  stopAnimation();
}

async::Future<void> AnimatedScrollPosition::animateTo(double target, async::Duration duration, const Curve& curve) {
  auto completer = std::make_shared<async::Completer<void>>();
  auto future = completer->future();
  // This is set before the base call, because that call first stops any earlier animation. The
  // earlier completion then sees a different completer_ and leaves the ticker running.
  completer_ = completer;
  // The ticker's time starts at zero with the next frame: the animation's start.
  ScrollPosition::animateTo(target, duration, curve, async::TimePoint{}, [this, completer](bool) {
    completer->complete();
    if (completer_ == completer) {
      completer_.reset();
      ticker_.stop();
    }
  });
  if (isAnimating()) {
    // Restarting resets the ticker's elapsed time to zero, matching the zero start passed above. A
    // zero duration finishes synchronously and never starts the ticker.
    ticker_.stop();
    ticker_.start();
  }
  return future;
}

void AnimatedScrollPosition::onTick(async::Duration elapsed) { tick(async::TimePoint{elapsed}); }

ScrollController::~ScrollController() { dispose(); }

void ScrollController::attach(AnimatedScrollPosition* position) {
  if (disposed_) return;
  position_ = position;
  // Before the first layout a jump is not clamped, so the offset waits. For example, 300 with a
  // later max of 150 ends at 150.
  if (position_ && initialScrollOffset_ != 0 && !position_->hasDimensions()) position_->jumpTo(initialScrollOffset_);
}

void ScrollController::detach(AnimatedScrollPosition* position) {
  if (position_ != position) return;
  // A running animation's future completes, with false, as it is detached.
  position_->stopAnimation();
  position_ = nullptr;
}

void ScrollController::dispose() {
  if (position_) detach(position_);
  disposed_ = true;
}

async::Future<void> ScrollController::animateTo(double offset, async::Duration duration, const Curve& curve) {
  if (!position_) return async::Future<void>::ready();
  return position_->animateTo(offset, duration, curve);
}

void ScrollController::jumpTo(double offset) {
  if (position_) position_->jumpTo(offset);
}

}  // namespace ui
