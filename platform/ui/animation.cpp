/*
 * Implements the curves, the Ticker and the AnimationController. A Ticker keeps at most one frame
 * callback registered with the Binding, takes its first frame's time as zero and passes on the
 * elapsed time. An AnimationController turns its Ticker's elapsed time into a value between from_
 * and to_ through the curve. It notifies value listeners on each new value and status listeners on
 * each change, and completes the pending future when a run ends or is stopped.
 */
#include "platform/ui/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/binding.h"

namespace ui {

// Finds the curve parameter m whose x equals t, then returns y at that same m.
double Cubic::transform(double t) const {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // One coordinate of the Bezier at parameter m, with endpoints 0 and 1 and control coordinates p1
  // and p2.
  auto bez = [](double p1, double p2, double m) {
    return 3 * p1 * (1 - m) * (1 - m) * m + 3 * p2 * (1 - m) * m * m + m * m * m;
  };
  // Solve x(m) = t by bisection (x is monotonic for control x in [0,1]).
  double lo = 0, hi = 1;
  // 64 halvings shrink [lo, hi] to a width of 2^-64, finer than double spacing anywhere in [0, 1].
  for (int i = 0; i < 64; ++i) {
    double mid = (lo + hi) / 2;
    if (bez(a_, c_, mid) < t)
      lo = mid;
    else
      hi = mid;
  }
  // For easeInOut at t = 0.5 the search lands on m = 0.5, and y = 3·0.5·0.25 + 0.125 = 0.5.
  return bez(b_, d_, (lo + hi) / 2);
}

namespace Curves {
const LinearCurve linear;
const Cubic easeInOut(0.42, 0.0, 0.58, 1.0);
const Cubic ease(0.25, 0.1, 0.25, 1.0);
const Cubic easeOut(0.0, 0.0, 0.58, 1.0);
const Cubic easeIn(0.42, 0.0, 1.0, 1.0);
}  // namespace Curves

// ---- Ticker ---------------------------------------------------------------------

Ticker::Ticker(TickCallback onTick) : onTick_(std::move(onTick)) {}

Ticker::~Ticker() { stop(); }

void Ticker::start() {
  // Starting an active ticker does nothing, so it keeps its start time. Otherwise haveStart_ is
  // reset, and the next frame becomes the new zero.
  if (active_) return;
  active_ = true;
  haveStart_ = false;
  schedule();
}

void Ticker::stop() {
  if (!active_) return;
  active_ = false;
  // The pending callback is cancelled only if a Binding still exists; the id is cleared in every
  // case.
  if (callbackId_)
    if (Binding* b = Binding::instanceOrNull()) b->cancelFrameCallback(callbackId_);
  callbackId_ = 0;
}

void Ticker::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  // Muting cancels the pending frame but keeps active_ and startTime_, so after unmuting, elapsed
  // also counts the muted time.
  if (muted_) {
    if (callbackId_)
      if (Binding* b = Binding::instanceOrNull()) b->cancelFrameCallback(callbackId_);
    callbackId_ = 0;
  } else if (active_ && !callbackId_) {
    schedule();
  }
}

void Ticker::schedule() {
  if (muted_) return;
  // The callback captures this; stop, which the destructor calls, cancels it.
  callbackId_ = Binding::instance().scheduleFrameCallback([this](async::Duration t) { tick(t); });
}

bool TickerMode::of(BuildContext& context) {
  auto* m = context.dependOnInheritedWidgetOfExactType<TickerMode>();
  // Without a TickerMode above, tickers may tick.
  return !m || m->enabled_;
}

void Ticker::tick(async::Duration frameTime) {
  // The callback that fired is spent, so its id is cleared before anything can try to cancel it.
  callbackId_ = 0;
  if (!active_) return;
  if (!haveStart_) {
    haveStart_ = true;
    startTime_ = frameTime;
  }
  // Ask for the next frame first: the callback may stop the ticker.
  schedule();
  // Frames 16 ms and then 34 ms after the first one give elapsed 0, 16 and 50.
  onTick_(frameTime - startTime_);
}

// ---- AnimationController -----------------------------------------------------------

AnimationController::AnimationController() : AnimationController(Options{}) {}

// The start value is clamped into the bounds. The ticker's callback captures this.
AnimationController::AnimationController(Options options)
    : options_(options),
      value_(std::clamp(options.value, options.lowerBound, options.upperBound)),
      ticker_([this](async::Duration elapsed) { onTick(elapsed); }) {}

AnimationController::~AnimationController() {
  ticker_.stop();
  // A run still pending at destruction has its future completed rather than left open.
  if (completer_) completer_->complete();
}

void AnimationController::setValue(double v) {
  // stop also completes any pending future. The status afterwards is completed at the upper bound,
  // dismissed at the lower one, and otherwise unchanged.
  stop();
  value_ = std::clamp(v, options_.lowerBound, options_.upperBound);
  notify();
  setStatus(value_ >= options_.upperBound ? AnimationStatus::completed
            : value_ <= options_.lowerBound ? AnimationStatus::dismissed
                                            : status_);
}

async::Future<void> AnimationController::forward() { return animateTo(options_.upperBound); }

async::Future<void> AnimationController::reverse() { return animateTo(options_.lowerBound); }

async::Future<void> AnimationController::animateTo(double target, std::optional<async::Duration> duration,
                                                   const Curve& curve) {
  stop();
  repeating_ = false;
  from_ = value_;
  to_ = std::clamp(target, options_.lowerBound, options_.upperBound);
  curve_ = &curve;
  double range = options_.upperBound - options_.lowerBound;
  if (duration) {
    runDuration_ = *duration;
  } else {
    // Without a duration, the run takes the distance's share of the range: from 600 to 0 in
    // 0..1000 with 300 ms takes 0.6·300 = 180 ms. An empty range uses the full duration.
    double part = range > 0 ? std::fabs(to_ - from_) / range : 1;
    runDuration_ = async::Duration(static_cast<int64_t>(static_cast<double>(options_.duration.count()) * part));
  }
  completer_ = std::make_unique<async::Completer<void>>();
  auto future = completer_->future();
  setStatus(to_ >= from_ ? AnimationStatus::forward : AnimationStatus::reverse);
  // A run of zero length or zero distance ends at once and never starts the ticker.
  if (runDuration_.count() <= 0 || from_ == to_) {
    value_ = to_;
    notify();
    finish();
    return future;
  }
  ticker_.start();
  return future;
}

void AnimationController::repeat(std::optional<async::Duration> period) {
  stop();
  repeating_ = true;
  // A repeating run has no completer and runs linearly from lower to upper bound until stop or
  // another animation call.
  from_ = options_.lowerBound;
  to_ = options_.upperBound;
  curve_ = &Curves::linear;
  runDuration_ = period.value_or(options_.duration);
  setStatus(AnimationStatus::forward);
  ticker_.start();
}

void AnimationController::stop() {
  ticker_.stop();
  repeating_ = false;
  if (completer_) {
    // The completer is moved out before complete(), so completer_ is already empty if completing
    // leads back into this controller.
    auto c = std::move(completer_);
    c->complete();
  }
}

void AnimationController::onTick(async::Duration elapsed) {
  // t is the share of the run elapsed; a run of zero length counts as finished.
  double t = runDuration_.count() > 0 ? static_cast<double>(elapsed.count()) / static_cast<double>(runDuration_.count()) : 1;
  if (repeating_) {
    // Only the fractional part counts: 1.25 s into a 1 s period gives 0.25.
    double frac = t - std::floor(t);
    value_ = from_ + (to_ - from_) * frac;
    notify();
    return;
  }
  // At or past the end, the value is set exactly to to_. The ticker is stopped before listeners
  // hear, so isAnimating is false in them.
  if (t >= 1) {
    value_ = to_;
    ticker_.stop();
    notify();
    finish();
    return;
  }
  value_ = from_ + (to_ - from_) * curve_->transform(t);
  notify();
}

void AnimationController::finish() {
  // Dismissed only when the value sits at the lower bound and the run went down or stayed. Every
  // other end, even between the bounds, is completed.
  setStatus(value_ >= options_.upperBound && to_ >= from_   ? AnimationStatus::completed
            : value_ <= options_.lowerBound && to_ <= from_ ? AnimationStatus::dismissed
                                                            : AnimationStatus::completed);
  if (completer_) {
    auto c = std::move(completer_);
    c->complete();
  }
}

int AnimationController::addStatusListener(std::function<void(AnimationStatus)> l) {
  // Ids start at 1 and are never reused.
  int id = nextId_++;
  statusListeners_.emplace_back(id, std::move(l));
  return id;
}

void AnimationController::notify() { notifyListeners(); }

void AnimationController::setStatus(AnimationStatus s) {
  if (s == status_) return;
  status_ = s;
  // Listeners are called from a copy, so one that adds a listener cannot invalidate the loop.
  auto copy = statusListeners_;
  for (auto& [id, fn] : copy) fn(s);
}

}  // namespace ui
