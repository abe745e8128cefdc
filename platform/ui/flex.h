#pragma once
// Row and Column: children in a line along the main axis.
//
// Children without flex are laid out first, unconstrained along the main
// axis; the space left is shared among Expanded/Flexible children by their
// flex factors (Expanded takes its share exactly, Flexible at most). With
// mainAxisSize max the line takes all the main-axis space it is allowed.

#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

enum class Axis { horizontal, vertical };
enum class MainAxisAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class CrossAxisAlignment { start, end, center, stretch };
enum class MainAxisSize { min, max };

struct FlexLayout {
  Axis direction = Axis::horizontal;
  MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
  CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
  MainAxisSize mainAxisSize = MainAxisSize::max;
  bool operator==(const FlexLayout&) const = default;
};

class RenderFlex : public RenderContainerBox {
 public:
  explicit RenderFlex(FlexLayout l) : layout_(l) {}
  void setLayout(const FlexLayout& l);
  void paint(PaintingContext& context, Offset offset) override { defaultPaint(context, offset); }
  bool hitTestChildren(HitTestResult& result, Offset position) override {
    return defaultHitTestChildren(result, position);
  }
  // Main-axis overflow of the last layout (0 when everything fit).
  float overflow() const { return overflow_; }
  std::string debugName() const override { return "RenderFlex"; }

 protected:
  void performLayout() override;

 private:
  FlexLayout layout_;
  float overflow_ = 0;
};

struct FlexOptions {
  Key key;
  MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
  CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
  MainAxisSize mainAxisSize = MainAxisSize::max;
  WidgetList children;
};

class Flex : public MultiChildRenderObjectWidget {
 public:
  Flex(Axis direction, FlexOptions o)
      : MultiChildRenderObjectWidget(o.key, std::move(o.children)),
        layout_{direction, o.mainAxisAlignment, o.crossAxisAlignment, o.mainAxisSize} {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  FlexLayout layout_;
};

class Row : public Flex {
 public:
  explicit Row(FlexOptions o) : Flex(Axis::horizontal, std::move(o)) {}
};

class Column : public Flex {
 public:
  explicit Column(FlexOptions o) : Flex(Axis::vertical, std::move(o)) {}
};

struct FlexibleOptions {
  Key key;
  int flex = 1;
  FlexFit fit = FlexFit::loose;
  WidgetRef child;
};

class Flexible : public ParentDataWidget {
 public:
  explicit Flexible(FlexibleOptions o) : ParentDataWidget(o.key, o.child), flex_(o.flex), fit_(o.fit) {}
  bool applyParentData(RenderObject& r) const override;

 private:
  int flex_;
  FlexFit fit_;
};

struct ExpandedOptions {
  Key key;
  int flex = 1;
  WidgetRef child;
};

class Expanded : public Flexible {
 public:
  explicit Expanded(ExpandedOptions o) : Flexible({o.key, o.flex, FlexFit::tight, o.child}) {}
  explicit Expanded(WidgetRef child) : Expanded(ExpandedOptions{{}, 1, std::move(child)}) {}
};

// Empty flexible space in a Row or Column.
class Spacer : public StatelessWidget {
 public:
  explicit Spacer(int flex = 1) : flex_(flex) {}
  WidgetRef build(BuildContext&) const override;

 private:
  int flex_;
};

}  // namespace ui
