#pragma once
// An indeterminate circular progress indicator: an arc that grows, shrinks
// and turns for as long as it is on screen (progress_geometry.h), in the
// theme's primary colour unless told otherwise. It animates on frames, so a
// screen that shows it always has a next frame scheduled.

#include <optional>

#include "platform/async/clock.h"
#include "platform/ui/color.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

struct CircularProgressIndicatorOptions {
  Key key;
  std::optional<Color> color;
  float strokeWidth = 4;
  float size = 36;
};

class CircularProgressIndicator : public StatefulWidget {
 public:
  explicit CircularProgressIndicator(CircularProgressIndicatorOptions options = {})
      : StatefulWidget(options.key), options_(options) {}
  const CircularProgressIndicatorOptions& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;

 private:
  CircularProgressIndicatorOptions options_;
};

// Draws the arc for a time since the indicator started.
class RenderProgressArc : public RenderBox {
 public:
  RenderProgressArc(async::Duration elapsed, Color color, float strokeWidth, float size);
  void set(async::Duration elapsed, Color color, float strokeWidth, float size);
  async::Duration elapsed() const { return elapsed_; }
  void paint(PaintingContext& context, Offset offset) override;
  std::string debugName() const override { return "RenderProgressArc"; }

 protected:
  void performLayout() override { setSize(constraints().constrain({extent_, extent_})); }

 private:
  async::Duration elapsed_;
  Color color_;
  float strokeWidth_;
  float extent_;
};

class ProgressArc : public LeafRenderObjectWidget {
 public:
  ProgressArc(async::Duration elapsed, Color color, float strokeWidth, float size)
      : elapsed_(elapsed), color_(color), strokeWidth_(strokeWidth), size_(size) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  async::Duration elapsed_;
  Color color_;
  float strokeWidth_;
  float size_;
};

}  // namespace ui
