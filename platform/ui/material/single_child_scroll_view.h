#pragma once
// A box that scrolls one child vertically: the child takes its natural
// height, the box the height it is given, and the difference is the scroll
// range. Mouse wheel and scrollbar as for ListView.

#include "platform/ui/material/scroll_controller.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

struct SingleChildScrollViewOptions {
  Key key;
  ScrollController* controller = nullptr;  // not owned
  EdgeInsets padding;
  WidgetRef child;
};

class SingleChildScrollView : public StatefulWidget {
 public:
  explicit SingleChildScrollView(SingleChildScrollViewOptions options)
      : StatefulWidget(options.key), options_(std::move(options)) {}
  const SingleChildScrollViewOptions& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;

 private:
  SingleChildScrollViewOptions options_;
};

class RenderSingleChildViewport : public RenderProxyBox {
 public:
  explicit RenderSingleChildViewport(ScrollPosition* position) : position_(position) {}
  ~RenderSingleChildViewport() override;
  void setPosition(ScrollPosition* position);

  void attach(PipelineOwner* owner) override;
  void detach() override;
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestChildren(HitTestResult& result, Offset position) override;
  std::string debugName() const override { return "RenderSingleChildViewport"; }

 protected:
  void performLayout() override;

 private:
  void listen();
  void unlisten();
  void placeChild();
  ScrollPosition* position_;
  int listenerId_ = 0;
};

class SingleChildViewport : public SingleChildRenderObjectWidget {
 public:
  SingleChildViewport(ScrollPosition* position, WidgetRef child)
      : SingleChildRenderObjectWidget({}, std::move(child)), position_(position) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  ScrollPosition* position_;
};

}  // namespace ui
