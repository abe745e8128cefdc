#pragma once
// Single-child render boxes behind the basic layout and painting widgets.

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/render_object.h"

namespace ui {

class RenderPadding : public RenderProxyBox {
 public:
  explicit RenderPadding(EdgeInsets padding) : padding_(padding) {}
  void setPadding(EdgeInsets p);

 protected:
  void performLayout() override;

 private:
  EdgeInsets padding_;
};

// Align and Center: the child loosely constrained and placed by alignment;
// as big as allowed unless a factor (or an unbounded axis) shrink-wraps it.
class RenderPositionedBox : public RenderProxyBox {
 public:
  RenderPositionedBox(Alignment a, std::optional<float> wf, std::optional<float> hf)
      : alignment_(a), widthFactor_(wf), heightFactor_(hf) {}
  void set(Alignment a, std::optional<float> wf, std::optional<float> hf);

 protected:
  void performLayout() override;

 private:
  Alignment alignment_;
  std::optional<float> widthFactor_, heightFactor_;
};

class RenderConstrainedBox : public RenderProxyBox {
 public:
  explicit RenderConstrainedBox(BoxConstraints c) : additional_(c) {}
  void setAdditionalConstraints(BoxConstraints c);

 protected:
  void performLayout() override;

 private:
  BoxConstraints additional_;
};

struct BorderSide {
  Color color = Colors::black;
  float width = 1;
  bool operator==(const BorderSide&) const = default;
};

struct BoxDecoration {
  std::optional<Color> color;
  std::optional<BorderSide> border;
  float borderRadius = 0;
  bool operator==(const BoxDecoration&) const = default;
};

// Paints a background (and border) behind its child; takes hits in its area.
class RenderDecoratedBox : public RenderProxyBox {
 public:
  explicit RenderDecoratedBox(BoxDecoration d) : decoration_(d) {}
  void setDecoration(const BoxDecoration& d);
  const BoxDecoration& decoration() const { return decoration_; }
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestSelf(Offset) override { return true; }

 private:
  BoxDecoration decoration_;
};

class RenderClip : public RenderProxyBox {
 public:
  explicit RenderClip(float radius) : radius_(radius) {}
  void setRadius(float r);
  void paint(PaintingContext& context, Offset offset) override;

 private:
  float radius_;
};

class RenderOpacity : public RenderProxyBox {
 public:
  explicit RenderOpacity(float opacity) : opacity_(opacity) {}
  void setOpacity(float o);
  void paint(PaintingContext& context, Offset offset) override;

 private:
  float opacity_;
};

// Paints (and hit-tests) its child through a matrix about an origin given as
// an alignment of its own box.
class RenderTransform : public RenderProxyBox {
 public:
  RenderTransform(Matrix m, Alignment origin) : matrix_(m), origin_(origin) {}
  void set(Matrix m, Alignment origin);
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestChildren(HitTestResult& result, Offset position) override;
  void applyPaintTransform(const RenderObject& child, Matrix& transform) const override;

 private:
  Matrix effective() const;
  Matrix matrix_;
  Alignment origin_;
};

enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none, scaleDown };

// Lays its child out unconstrained and scales it to fit (scaleDown: only
// shrinks a child that is too big).
class RenderFittedBox : public RenderProxyBox {
 public:
  RenderFittedBox(BoxFit fit, Alignment a) : fit_(fit), alignment_(a) {}
  void set(BoxFit fit, Alignment a);
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestChildren(HitTestResult& result, Offset position) override;
  void applyPaintTransform(const RenderObject& child, Matrix& transform) const override;
  // The scale applied to the child in the last layout.
  float scaleX() const { return transform_.m[0]; }
  float scaleY() const { return transform_.m[3]; }

 protected:
  void performLayout() override;

 private:
  BoxFit fit_;
  Alignment alignment_;
  Matrix transform_;
  bool clip_ = false;
};

// ignoring: nothing below is hit. absorbing: the box takes the hit itself.
class RenderIgnorePointer : public RenderProxyBox {
 public:
  RenderIgnorePointer(bool ignoring, bool absorbing) : ignoring_(ignoring), absorbing_(absorbing) {}
  void set(bool ignoring, bool absorbing) { ignoring_ = ignoring, absorbing_ = absorbing; }
  bool hitTest(HitTestResult& result, Offset position) override;

 private:
  bool ignoring_, absorbing_;
};

// How a box with handlers takes part in hit testing.
enum class HitTestBehavior {
  deferToChild,  // hit only where its child is hit
  opaque,        // hit anywhere in its box; blocks what is behind
  translucent,   // hit anywhere in its box; what is behind is hit too
};

class RenderProxyBoxWithBehavior : public RenderProxyBox {
 public:
  explicit RenderProxyBoxWithBehavior(HitTestBehavior b) : behavior_(b) {}
  void setBehavior(HitTestBehavior b) { behavior_ = b; }
  bool hitTest(HitTestResult& result, Offset position) override;
  bool hitTestSelf(Offset) override { return behavior_ == HitTestBehavior::opaque; }

 protected:
  HitTestBehavior behavior_;
};

}  // namespace ui
