#pragma once
// Render objects: the laid-out, painted tree.
//
// Layout: a parent calls child.layout(constraints, parentUsesSize); the child
// picks a size within the constraints in performLayout(). markNeedsLayout()
// walks up to the nearest relayout boundary (a box whose size its parent does
// not depend on: tight constraints, !parentUsesSize, or the root) and queues
// it; PipelineOwner::flushLayout() lays out only queued boundaries, and a
// clean child given equal constraints returns at once.
//
// Paint: paint(context, offset) draws into the display list of the nearest
// repaint boundary. markNeedsPaint() walks up to that boundary; flushPaint()
// re-records only dirty boundaries, the others keep their recorded layer.
//
// Hit testing: hitTest(result, position) in the box's own coordinates adds
// every box under the point, children first.
//
// Ownership: the element that made a render object owns it; the render tree
// holds plain pointers. A child leaves its parent (dropChild) before either
// is destroyed. UI thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/constraints.h"
#include "platform/ui/geometry.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer_event.h"

namespace ui {

class PipelineOwner;
class PaintingContext;
class Layer;
class TextMeasurer;

enum class FlexFit { tight, loose };

// What a parent keeps on each child: its position, and the layout data that
// parent-data widgets (Expanded, Positioned) set for the parent to read.
struct ParentData {
  Offset offset;
  int flex = 0;
  FlexFit fit = FlexFit::tight;
  std::optional<float> left, top, right, bottom, width, height;
  bool isPositioned() const { return left || top || right || bottom || width || height; }
};

class RenderObject {
 public:
  RenderObject() = default;
  virtual ~RenderObject();
  RenderObject(const RenderObject&) = delete;
  RenderObject& operator=(const RenderObject&) = delete;

  RenderObject* parent() const { return parent_; }
  PipelineOwner* owner() const { return owner_; }
  bool attached() const { return owner_ != nullptr; }
  int depth() const { return depth_; }
  ParentData& parentData() { return parentData_; }
  const ParentData& parentData() const { return parentData_; }
  TextMeasurer* textMeasurer() const;

  virtual void visitChildren(const std::function<void(RenderObject&)>& visitor) {}
  virtual std::string debugName() const { return "RenderObject"; }

  // Element hooks: the default accepts no children.
  virtual void setChildRenderObject(RenderObject* child);  // single child (null: none)
  virtual void setChildRenderObjects(const std::vector<RenderObject*>& children);  // ordered children
  virtual void insertChildRenderObject(RenderObject* child, int slot);  // indexed children
  virtual void removeChildRenderObject(RenderObject* child);

  virtual void attach(PipelineOwner* owner);
  virtual void detach();

  void markNeedsLayout();
  void markParentNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  RenderObject* relayoutBoundary() const { return relayoutBoundary_; }
  void markNeedsPaint();
  bool needsPaint() const { return needsPaint_; }

  virtual bool isRepaintBoundary() const { return false; }
  virtual void paint(PaintingContext& context, Offset offset) {}
  // The layer a repaint boundary records into (null otherwise).
  Layer* layer() const { return layer_.get(); }

  // Transform from child coordinates to this object's (default: the child's offset).
  virtual void applyPaintTransform(const RenderObject& child, Matrix& transform) const;
  // Transform from this object's coordinates to the ancestor's (null: global).
  Matrix getTransformTo(const RenderObject* ancestor) const;
  Offset localToGlobal(Offset local) const { return getTransformTo(nullptr).apply(local); }
  Offset globalToLocal(Offset global) const { return getTransformTo(nullptr).inverted().apply(global); }
  // Whether `child` is painted: offstage pages are not.
  virtual bool paintsChild(const RenderObject& child) const { return true; }
  // Attached and painted by every ancestor.
  bool isPaintedOnScreen() const;

  // The system fonts changed: text must be measured again.
  virtual void systemFontsDidChange();

  // Runs fn during this object's layout, where it may build elements (a lazy
  // list makes its children on demand).
  void invokeLayoutCallback(const std::function<void()>& fn);

 protected:
  void adoptChild(RenderObject* child);
  void dropChild(RenderObject* child);
  void redepthChild(RenderObject* child);
  virtual void layoutWithoutResize() = 0;

  bool needsLayout_ = true;
  bool needsPaint_ = true;
  RenderObject* relayoutBoundary_ = nullptr;

 private:
  friend class PipelineOwner;
  friend class PaintingContext;
  RenderObject* parent_ = nullptr;
  PipelineOwner* owner_ = nullptr;
  int depth_ = 0;
  ParentData parentData_;
  std::shared_ptr<Layer> layer_;
};

class RenderBox : public RenderObject {
 public:
  ~RenderBox() override;
  void layout(const BoxConstraints& constraints, bool parentUsesSize = false);
  const BoxConstraints& constraints() const { return constraints_; }
  Size size() const { return size_; }
  bool hasSize() const { return hasSize_; }
  Rect paintBounds() const { return Rect::fromOffsetSize({}, size_); }
  std::string debugName() const override { return "RenderBox"; }

  // Adds this box and what under it is hit; position in own coordinates.
  virtual bool hitTest(HitTestResult& result, Offset position);
  virtual bool hitTestSelf(Offset position) { return false; }
  virtual bool hitTestChildren(HitTestResult& result, Offset position) { return false; }
  // A pointer event for this box, as a target of a hit test.
  virtual void handleEvent(const PointerEvent& event, const HitTestEntry& entry) {}
  // Wheel events go to the innermost box on the path whose handler takes them.
  virtual bool handlePointerSignal(const PointerEvent& event) { return false; }
  // Whether this box tracks hover (enter/exit): see RenderMouseRegion.
  virtual bool isMouseRegion() const { return false; }

 protected:
  virtual void performLayout() { size_ = constraints_.smallest(); }
  void layoutWithoutResize() override;
  void setSize(Size s) { size_ = s; hasSize_ = true; }
  Size size_;

 private:
  BoxConstraints constraints_;
  bool hasSize_ = false;
  bool hasConstraints_ = false;
};

// A box with at most one child, which by default it takes the size of.
class RenderProxyBox : public RenderBox {
 public:
  ~RenderProxyBox() override;
  RenderBox* child() const { return child_; }
  void setChild(RenderBox* child);
  void setChildRenderObject(RenderObject* child) override;
  void removeChildRenderObject(RenderObject* child) override;
  void visitChildren(const std::function<void(RenderObject&)>& visitor) override;
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestChildren(HitTestResult& result, Offset position) override;

 protected:
  void performLayout() override;
  RenderBox* child_ = nullptr;
};

// A box with an ordered list of children.
class RenderContainerBox : public RenderBox {
 public:
  ~RenderContainerBox() override;
  const std::vector<RenderBox*>& children() const { return children_; }
  void setChildRenderObjects(const std::vector<RenderObject*>& children) override;
  void removeChildRenderObject(RenderObject* child) override;
  void visitChildren(const std::function<void(RenderObject&)>& visitor) override;

 protected:
  // Paints children in order, each at its parent-data offset.
  void defaultPaint(PaintingContext& context, Offset offset);
  // Hit-tests children last to first; stops at the first one hit.
  bool defaultHitTestChildren(HitTestResult& result, Offset position);
  std::vector<RenderBox*> children_;
};

// Marks its subtree as a repaint boundary: it is recorded on its own.
class RenderRepaintBoundary : public RenderProxyBox {
 public:
  bool isRepaintBoundary() const override { return true; }
};

// The root of the render tree: the view, of the window's logical size.
class RenderView : public RenderProxyBox {
 public:
  void setConfiguration(Size size);
  bool isRepaintBoundary() const override { return true; }
  // Hit-tests the whole view; the root itself is always on the path.
  HitTestResult hitTestAt(Offset position);
  std::string debugName() const override { return "RenderView"; }

 protected:
  void performLayout() override;
  void layoutWithoutResize() override;

 private:
  Size viewSize_;
};

// Runs layout and paint for the dirty parts of one render tree.
class PipelineOwner {
 public:
  std::function<void()> onNeedVisualUpdate;
  TextMeasurer* textMeasurer = nullptr;
  // Builds elements during layout (set by the binding to the build owner's pass).
  std::function<void(const std::function<void()>&)> layoutCallbackRunner;

  void setRoot(RenderView* root);
  RenderView* root() const { return root_; }
  void requestVisualUpdate();
  void flushLayout();
  void flushPaint();
  bool hasDirtyNodes() const { return !needingLayout_.empty() || !needingPaint_.empty(); }

  // Counters for tests: performLayout and paint calls so far.
  uint64_t layoutCount = 0;
  uint64_t paintCount = 0;

 private:
  friend class RenderObject;
  friend class RenderBox;
  friend class PaintingContext;
  void forget(RenderObject* node);
  RenderView* root_ = nullptr;
  std::vector<RenderObject*> needingLayout_;
  std::vector<RenderObject*> needingPaint_;
  bool doingLayout_ = false;
};

}  // namespace ui
