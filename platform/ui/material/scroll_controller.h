#pragma once
// Scroll controllers and the positions they drive.
//
// A scrolling widget (ListView, SingleChildScrollView) owns an
// AnimatedScrollPosition for as long as it is on screen and attaches it to
// the ScrollController it was given, if any. The controller then reads and
// moves that position: offset, maxScrollExtent, jumpTo, animateTo.
//
// animateTo's animation starts with the next frame and advances with each
// frame's time (a Ticker), so a test's manual clock drives it exactly. Its
// future completes when the offset reaches the target, or when something
// else moves the list first (a wheel turn, a jump, a new animation).
//
// Lifecycle: a controller made by a screen's state lives as long as that
// state; dispose() detaches it (the state's dispose calls it). Detaching a
// position that is animating completes its future. UI thread only; the
// animation needs the current Binding.

#include <memory>

#include "platform/async/future.h"
#include "platform/ui/animation.h"
#include "platform/ui/material/scroll_position.h"

namespace ui {

class ScrollController;

class AnimatedScrollPosition : public ScrollPosition {
 public:
  AnimatedScrollPosition();
  ~AnimatedScrollPosition();
  AnimatedScrollPosition(const AnimatedScrollPosition&) = delete;
  AnimatedScrollPosition& operator=(const AnimatedScrollPosition&) = delete;

  async::Future<void> animateTo(double target, async::Duration duration, const Curve& curve);

 private:
  void onTick(async::Duration elapsed);
  Ticker ticker_;
  std::shared_ptr<async::Completer<void>> completer_;
};

class ScrollController {
 public:
  explicit ScrollController(double initialScrollOffset = 0) : initialScrollOffset_(initialScrollOffset) {}
  ~ScrollController();
  ScrollController(const ScrollController&) = delete;
  ScrollController& operator=(const ScrollController&) = delete;

  // Whether a scrolling widget is attached (laid out or about to be).
  bool hasClients() const { return position_ != nullptr; }
  // The attached position; only while hasClients().
  AnimatedScrollPosition& position() const { return *position_; }
  // The offset, or the initial one while nothing is attached.
  double offset() const { return position_ ? position_->pixels() : initialScrollOffset_; }
  double initialScrollOffset() const { return initialScrollOffset_; }

  // Both do nothing while nothing is attached (the future is then complete).
  async::Future<void> animateTo(double offset, async::Duration duration, const Curve& curve);
  void jumpTo(double offset);

  // The scrolling widget's side.
  void attach(AnimatedScrollPosition* position);
  void detach(AnimatedScrollPosition* position);
  // Lets go of the attached position, for good.
  void dispose();

 private:
  double initialScrollOffset_;
  AnimatedScrollPosition* position_ = nullptr;
  bool disposed_ = false;
};

}  // namespace ui
