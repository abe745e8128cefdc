#pragma once
// Stack: children on top of each other, the last on top. Children without
// a position are placed by the stack's alignment and decide its size;
// Positioned children are placed by their edges. Hit testing goes top-down
// and stops at the first child hit.

#include <optional>

#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

enum class StackFit { loose, expand, passthrough };

class RenderStack : public RenderContainerBox {
 public:
  RenderStack(Alignment a, StackFit f) : alignment_(a), fit_(f) {}
  void set(Alignment a, StackFit f);
  void paint(PaintingContext& context, Offset offset) override { defaultPaint(context, offset); }
  bool hitTestChildren(HitTestResult& result, Offset position) override {
    return defaultHitTestChildren(result, position);
  }
  std::string debugName() const override { return "RenderStack"; }

 protected:
  void performLayout() override;

 private:
  Alignment alignment_;
  StackFit fit_;
};

struct StackOptions {
  Key key;
  Alignment alignment = Alignment::topLeft();
  StackFit fit = StackFit::loose;
  WidgetList children;
};

class Stack : public MultiChildRenderObjectWidget {
 public:
  explicit Stack(StackOptions o)
      : MultiChildRenderObjectWidget(o.key, std::move(o.children)), alignment_(o.alignment), fit_(o.fit) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  Alignment alignment_;
  StackFit fit_;
};

struct PositionedOptions {
  Key key;
  std::optional<float> left, top, right, bottom, width, height;
  WidgetRef child;
};

class Positioned : public ParentDataWidget {
 public:
  explicit Positioned(PositionedOptions o) : ParentDataWidget(o.key, o.child), o_(std::move(o)) {}
  static Positioned fill(WidgetRef child) { return Positioned({.left = 0, .top = 0, .right = 0, .bottom = 0, .child = std::move(child)}); }
  bool applyParentData(RenderObject& r) const override;

 private:
  PositionedOptions o_;
};

}  // namespace ui
