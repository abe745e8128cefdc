#pragma once
// Frame-driven animation: a Ticker calls back once per frame with the time
// since it started (taken from the frame timestamps, so a test's manual clock
// drives it), and an AnimationController moves a value over a duration along
// a curve. UI thread only; both need the current Binding.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/ui/change_notifier.h"
#include "platform/ui/widget.h"

namespace ui {

class Curve {
 public:
  virtual ~Curve() = default;
  // t in [0,1] to progress; f(0)=0, f(1)=1.
  virtual double transform(double t) const = 0;
};

class LinearCurve : public Curve {
 public:
  double transform(double t) const override { return t; }
};

// The cubic Bezier from (0,0) to (1,1) with control points (a,b) and (c,d).
class Cubic : public Curve {
 public:
  constexpr Cubic(double a, double b, double c, double d) : a_(a), b_(b), c_(c), d_(d) {}
  double transform(double t) const override;

 private:
  double a_, b_, c_, d_;
};

namespace Curves {
extern const LinearCurve linear;
extern const Cubic easeInOut;  // (0.42, 0) (0.58, 1)
extern const Cubic ease;       // (0.25, 0.1) (0.25, 1)
extern const Cubic easeOut;    // (0, 0, 0.58, 1)
extern const Cubic easeIn;     // (0.42, 0, 1, 1)
}  // namespace Curves

// Whether tickers below may tick: off for pages covered by another page.
// A state with a ticker mutes it from didChangeDependencies:
//   ticker_.setMuted(!TickerMode::of(context()));
class TickerMode : public InheritedWidget {
 public:
  TickerMode(bool enabled, WidgetRef child) : InheritedWidget(std::move(child)), enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  static bool of(BuildContext& context);
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const TickerMode&>(old).enabled_ != enabled_;
  }

 private:
  bool enabled_;
};

class Ticker {
 public:
  using TickCallback = std::function<void(async::Duration elapsed)>;
  explicit Ticker(TickCallback onTick);
  ~Ticker();
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;
  // The first tick comes with the next frame, elapsed 0.
  void start();
  void stop();
  bool isActive() const { return active_; }
  // A muted ticker stays active but asks for no frames and does not tick
  // (its widget is on a covered page); its time goes on meanwhile.
  void setMuted(bool muted);
  bool isMuted() const { return muted_; }

 private:
  void schedule();
  void tick(async::Duration frameTime);
  TickCallback onTick_;
  bool active_ = false;
  bool muted_ = false;
  bool haveStart_ = false;
  async::Duration startTime_{0};
  int callbackId_ = 0;
};

enum class AnimationStatus { dismissed, forward, reverse, completed };

class AnimationController : public ChangeNotifier {
 public:
  struct Options {
    async::Duration duration = std::chrono::milliseconds(300);
    double lowerBound = 0;
    double upperBound = 1;
    double value = 0;
  };
  AnimationController();
  explicit AnimationController(Options options);
  ~AnimationController() override;

  double value() const { return value_; }
  void setValue(double v);  // stops any animation
  AnimationStatus status() const { return status_; }
  bool isAnimating() const { return ticker_.isActive(); }
  async::Duration duration() const { return options_.duration; }

  // Each completes when the animation reaches its target (or is stopped).
  async::Future<void> forward();
  async::Future<void> reverse();
  async::Future<void> animateTo(double target, std::optional<async::Duration> duration = std::nullopt,
                                const Curve& curve = Curves::linear);
  // Repeats from lowerBound to upperBound until stopped (the spinner).
  void repeat(std::optional<async::Duration> period = std::nullopt);
  void stop();
  // See Ticker::setMuted and TickerMode.
  void setMuted(bool muted) { ticker_.setMuted(muted); }

  // addListener/removeListener (ChangeNotifier): called at every new value.
  int addStatusListener(std::function<void(AnimationStatus)> listener);

 private:
  void onTick(async::Duration elapsed);
  void notify();
  void setStatus(AnimationStatus s);
  void finish();
  Options options_;
  double value_;
  AnimationStatus status_ = AnimationStatus::dismissed;
  Ticker ticker_;
  double from_ = 0, to_ = 0;
  async::Duration runDuration_{0};
  const Curve* curve_ = &Curves::linear;
  bool repeating_ = false;
  std::unique_ptr<async::Completer<void>> completer_;
  std::vector<std::pair<int, std::function<void(AnimationStatus)>>> statusListeners_;
  int nextId_ = 1;
};

}  // namespace ui
