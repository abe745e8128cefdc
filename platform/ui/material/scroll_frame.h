#pragma once
// The frame around a scrolling viewport: it turns mouse-wheel turns into
// scrolling and draws a scrollbar whose thumb can be dragged, or a click on
// its track pages up or down. It takes the size of its child, the viewport.

#include "platform/ui/material/scroll_position.h"
#include "platform/ui/material/scrollbar_geometry.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

class ScrollFrame : public SingleChildRenderObjectWidget {
 public:
  ScrollFrame(ScrollPosition* position, WidgetRef child, Key key = {})
      : SingleChildRenderObjectWidget(std::move(key), std::move(child)), position_(position) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  ScrollPosition* position_;
};

class RenderScrollFrame : public RenderProxyBox {
 public:
  static constexpr float kThickness = 8;
  static constexpr float kMargin = 2;
  // The strip along the right edge that belongs to the scrollbar.
  static constexpr float kHitWidth = kThickness + 2 * kMargin;

  explicit RenderScrollFrame(ScrollPosition* position) : position_(position) {}
  ~RenderScrollFrame() override;
  void setPosition(ScrollPosition* position);
  void setThumbColor(uint32_t idle, uint32_t active);

  ScrollbarGeometry geometry() const;
  // The thumb in this box's coordinates (empty when nothing scrolls).
  Rect thumbRect() const;
  bool dragging() const { return dragging_; }

  void attach(PipelineOwner* owner) override;
  void detach() override;
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTest(HitTestResult& result, Offset position) override;
  bool hitTestSelf(Offset position) override;
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;
  bool handlePointerSignal(const PointerEvent& event) override;
  std::string debugName() const override { return "RenderScrollFrame"; }

 private:
  bool onScrollbar(Offset local) const;
  void listen();
  void unlisten();

  ScrollPosition* position_;
  int listenerId_ = 0;
  bool dragging_ = false;
  float dragStartY_ = 0;
  double dragStartPixels_ = 0;
  uint32_t idleColor_ = 0x66FFFFFF;
  uint32_t activeColor_ = 0xAAFFFFFF;
};

}  // namespace ui
