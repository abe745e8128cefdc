#pragma once
// A vertical list that builds its entries lazily.
//
//   ListView::builder({.itemCount = n, .itemBuilder = fn, .controller = &c})
//
// The list is told how many entries it has and asks itemBuilder for the entry
// at an index only when that index comes within cacheExtent of the viewport,
// during layout; entries that scroll further away are dropped (their state
// with them). Each rebuild of the list (a new ListView widget) rebuilds the
// entries it holds, so they show the screen's present data.
//
// Entry heights are measured as entries are built; heights not yet seen are
// estimated from those that were, and the scroll offset is corrected so that
// what is on screen does not jump when an estimate turns out wrong. With an
// itemExtent every entry has that height and nothing is estimated.
//
// The list scrolls with the mouse wheel and a draggable scrollbar; a
// ScrollController reads and moves its offset. It needs a bounded height.

#include <functional>
#include <map>
#include <set>
#include <optional>

#include "platform/ui/element.h"
#include "platform/ui/geometry.h"
#include "platform/ui/material/list_extents.h"
#include "platform/ui/material/scroll_controller.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

using IndexedWidgetBuilder = std::function<WidgetRef(BuildContext& context, int index)>;

struct ListViewBuilderOptions {
  Key key;
  int itemCount = 0;
  IndexedWidgetBuilder itemBuilder;
  ScrollController* controller = nullptr;  // not owned
  EdgeInsets padding;
  std::optional<float> itemExtent;
  // How far beyond the viewport's edges entries are built ahead of time.
  float cacheExtent = 250;
};

class ListView : public StatefulWidget {
 public:
  static ListView builder(ListViewBuilderOptions options) { return ListView(std::move(options)); }
  const ListViewBuilderOptions& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;

 private:
  explicit ListView(ListViewBuilderOptions options) : StatefulWidget(options.key), options_(std::move(options)) {}
  ListViewBuilderOptions options_;
};

// The viewport that builds entries on demand; ListView puts it in a scroll frame.
class LazyListViewport : public RenderObjectWidget {
 public:
  LazyListViewport(ListViewBuilderOptions options, ScrollPosition* position)
      : RenderObjectWidget(options.key), options_(std::move(options)), position_(position) {}
  const ListViewBuilderOptions& options() const { return options_; }
  ScrollPosition* position() const { return position_; }
  std::unique_ptr<Element> createElement() const override;
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  ListViewBuilderOptions options_;
  ScrollPosition* position_;
};

class LazyListElement;

class RenderLazyList : public RenderBox {
 public:
  explicit RenderLazyList(ScrollPosition* position);
  ~RenderLazyList() override;

  void setPosition(ScrollPosition* position);
  void setItemCount(int count);
  void setPadding(EdgeInsets padding);
  void setItemExtent(std::optional<float> extent);
  void setCacheExtent(float extent);
  void setElement(LazyListElement* element) { element_ = element; }

  // The entries built now, by index.
  const std::map<int, RenderBox*>& children() const { return children_; }
  int firstBuiltIndex() const { return children_.empty() ? -1 : children_.begin()->first; }
  int lastBuiltIndex() const { return children_.empty() ? -1 : children_.rbegin()->first; }

  void insertChild(int index, RenderBox* child);
  void removeChild(RenderBox* child);
  void removeChildRenderObject(RenderObject* child) override;
  void visitChildren(const std::function<void(RenderObject&)>& visitor) override;
  void attach(PipelineOwner* owner) override;
  void detach() override;

  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestChildren(HitTestResult& result, Offset position) override;
  void applyPaintTransform(const RenderObject& child, Matrix& transform) const override;
  std::string debugName() const override { return "RenderLazyList"; }

 protected:
  void performLayout() override;

 private:
  struct Range {
    int first = 0, last = -1;  // inclusive; empty when last < first
    bool operator==(const Range&) const = default;
  };
  // Builds and measures entries from the one at the leading cache edge
  // until the trailing cache edge is passed; returns the entries it kept.
  Range fill(double pixels, double viewport);
  void layoutChild(int index);
  void listen();
  void unlisten();

  ScrollPosition* position_;
  int listenerId_ = 0;
  LazyListElement* element_ = nullptr;
  int itemCount_ = 0;
  EdgeInsets padding_;
  std::optional<float> itemExtent_;
  float cacheExtent_ = 250;
  ListExtents extents_;
  std::map<int, RenderBox*> children_;
  double laidOutPixels_ = 0;
};

class LazyListElement : public RenderObjectElement {
 public:
  void mount(Element* parent, int slot) override;
  void update(const WidgetRef& newWidget) override;
  void unmount() override;
  void visitChildren(const std::function<void(Element&)>& visitor) override;
  void insertRenderObjectChild(RenderObject* child, int slot) override;
  void removeRenderObjectChild(RenderObject* child, int slot) override;

  // Layout's requests: entry `index` exists (built now when it did not, or
  // when it was built from an older widget) ...
  void ensureChild(int index);
  // ... and only entries in [first, last] remain.
  void releaseOutside(int first, int last);

 private:
  RenderLazyList& list() const { return static_cast<RenderLazyList&>(*renderObject()); }
  std::map<int, std::unique_ptr<Element>> children_;
  std::set<int> stale_;  // built from the widget before the last update
};

}  // namespace ui
