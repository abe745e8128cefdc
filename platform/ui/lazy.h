#pragma once
// Children made on demand during layout: the hook for lazy lists.
//
// A LazyChildrenWidget subclass gives an item count, an item builder and a
// RenderLazyBox subclass. In its performLayout the render object asks for
// the children it needs with obtainChild(index) (built, or rebuilt, by the
// element right then) and lets go of the others with releaseChildrenExcept;
// only obtained children exist, so a list of 100,000 items builds only what
// is in view. When the widget is rebuilt, the existing children are built
// again from the new builder and the box lays out again.
//
// Children are positioned by the render object through parentData().offset
// (or its own paint transform) and painted/hit-tested by it.

#include <functional>
#include <map>
#include <memory>

#include "platform/ui/element.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

using IndexedWidgetBuilder = std::function<WidgetRef(BuildContext&, int index)>;

class RenderLazyBox : public RenderBox {
 public:
  class ChildManager {
   public:
    virtual ~ChildManager() = default;
    virtual int childCount() const = 0;
    // Builds (or rebuilds) the child at index; null when the builder gave none.
    virtual RenderBox* buildChild(int index) = 0;
    virtual void removeChild(int index) = 0;
  };

  ~RenderLazyBox() override;
  void setManager(ChildManager* manager) { manager_ = manager; }
  int childCount() const { return manager_ ? manager_->childCount() : 0; }
  // The child at index if it exists now.
  RenderBox* childAt(int index) const;
  // During layout: the child at index, built when missing.
  RenderBox* obtainChild(int index);
  // During layout: drops every child whose index is outside [first, last].
  void releaseChildrenExcept(int first, int last);
  const std::map<int, RenderBox*>& lazyChildren() const { return children_; }

  void insertChildRenderObject(RenderObject* child, int slot) override;
  void removeChildRenderObject(RenderObject* child) override;
  void setChildRenderObjects(const std::vector<RenderObject*>& children) override;
  void visitChildren(const std::function<void(RenderObject&)>& visitor) override;

 protected:
  // Paints / hit-tests the existing children at their parent-data offsets.
  void defaultPaint(PaintingContext& context, Offset offset);
  bool defaultHitTestChildren(HitTestResult& result, Offset position);

 private:
  ChildManager* manager_ = nullptr;
  std::map<int, RenderBox*> children_;
};

class LazyChildrenWidget : public RenderObjectWidget {
 public:
  LazyChildrenWidget(Key key, int itemCount, IndexedWidgetBuilder builder)
      : RenderObjectWidget(std::move(key)), itemCount_(itemCount), builder_(std::move(builder)) {}
  int itemCount() const { return itemCount_; }
  const IndexedWidgetBuilder& itemBuilder() const { return builder_; }
  std::unique_ptr<Element> createElement() const override;

 private:
  int itemCount_;
  IndexedWidgetBuilder builder_;
};

class LazyChildrenElement : public RenderObjectElement, public RenderLazyBox::ChildManager {
 public:
  void mount(Element* parent, int slot) override;
  void update(const WidgetRef& newWidget) override;
  void visitChildren(const std::function<void(Element&)>& visitor) override;
  void insertRenderObjectChild(RenderObject* child, int slot) override;
  void removeRenderObjectChild(RenderObject* child, int slot) override;

  int childCount() const override;
  RenderBox* buildChild(int index) override;
  void removeChild(int index) override;
  // Children built so far (tests count them).
  size_t builtChildren() const { return children_.size(); }

 private:
  const LazyChildrenWidget& lazyWidget() const { return static_cast<const LazyChildrenWidget&>(widget()); }
  RenderLazyBox& box() const { return static_cast<RenderLazyBox&>(*renderObject()); }
  std::map<int, std::unique_ptr<Element>> children_;
};

}  // namespace ui
