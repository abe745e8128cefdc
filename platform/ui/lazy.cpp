/*
 * RenderLazyBox keeps a map from index to the render boxes attached now, and asks a ChildManager
 * to build or remove them. LazyChildrenElement is that manager: it owns an index-to-element map
 * and forwards render-object attach and detach to the box's insert and remove methods. During
 * layout, obtainChild and releaseChildrenExcept reach the element through invokeLayoutCallback.
 * mount must run before any layout, because it hands the element to the box as manager. Without a
 * manager, obtainChild returns null and releaseChildrenExcept removes nothing.
 */
#include "platform/ui/lazy.h"

#include "platform/ui/painting_context.h"

namespace ui {

RenderLazyBox::~RenderLazyBox() = default;

RenderBox* RenderLazyBox::childAt(int index) const {
  auto it = children_.find(index);
  // Only looks the index up. An index never built, or already released, gives null, and nothing is
  // built.
  return it == children_.end() ? nullptr : it->second;
}

RenderBox* RenderLazyBox::obtainChild(int index) {
  // With no manager, or an index outside [0, childCount), nothing is built. For example, a count
  // of 10 makes index 10 return null.
  if (!manager_ || index < 0 || index >= manager_->childCount()) return nullptr;
  // A child that already exists is returned without calling the builder again, so rows that stay
  // in view are not rebuilt on each layout.
  if (RenderBox* c = childAt(index)) return c;
  RenderBox* built = nullptr;
  // The build runs inside invokeLayoutCallback because it changes this box's children while the
  // box is laying out.
  invokeLayoutCallback([&] { built = manager_->buildChild(index); });
  return built;
}

void RenderLazyBox::releaseChildrenExcept(int first, int last) {
  // Indexes are collected before any removal, so the map is not changed while it is being
  // iterated. With children 3..10, first 5 and last 8 drop 3, 4, 9 and 10.
  std::vector<int> drop;
  for (auto& [i, c] : children_)
    if (i < first || i > last) drop.push_back(i);
  if (drop.empty() || !manager_) return;
  invokeLayoutCallback([&] {
    for (int i : drop) manager_->removeChild(i);
  });
}

void RenderLazyBox::insertChildRenderObject(RenderObject* child, int slot) {
  auto* box = dynamic_cast<RenderBox*>(child);
  if (!box) return;
  auto it = children_.find(slot);
  // If a different box already holds the slot, it is dropped before the new one replaces it, so
  // one slot never keeps two adopted boxes.
  if (it != children_.end() && it->second != box) dropChild(it->second);
  children_[slot] = box;
  adoptChild(box);
}

void RenderLazyBox::removeChildRenderObject(RenderObject* child) {
  // The map is keyed by index, so the child is found by pointer with a linear search. A child that
  // is not in the map is ignored.
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->second == child) {
      children_.erase(it);
      dropChild(child);
      return;
    }
  }
}

// Only an empty list has an effect: it removes every child. A non-empty list is ignored.
void RenderLazyBox::setChildRenderObjects(const std::vector<RenderObject*>& children) {
  if (children.empty())
    while (!children_.empty()) removeChildRenderObject(children_.begin()->second);
}

void RenderLazyBox::visitChildren(const std::function<void(RenderObject&)>& visitor) {
  for (auto& [i, c] : children_) visitor(*c);
}

void RenderLazyBox::defaultPaint(PaintingContext& context, Offset offset) {
  // Children are painted in ascending index order, so a higher index paints over a lower one where
  // they overlap.
  for (auto& [i, c] : children_) context.paintChild(*c, offset + c->parentData().offset);
}

bool RenderLazyBox::defaultHitTestChildren(HitTestResult& result, Offset position) {
  // The walk runs in reverse paint order, so the child on top is tested first. The first hit ends
  // the search.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    RenderBox* c = it->second;
    if (result.addWithPaintOffset(c->parentData().offset, position,
                                  [&](HitTestResult& r, Offset p) { return c->hitTest(r, p); }))
      return true;
  }
  return false;
}

std::unique_ptr<Element> LazyChildrenWidget::createElement() const { return std::make_unique<LazyChildrenElement>(); }

void LazyChildrenElement::mount(Element* parent, int slot) {
  RenderObjectElement::mount(parent, slot);
  // Until this runs, the box has no manager and cannot build children.
  box().setManager(this);
}

void LazyChildrenElement::update(const WidgetRef& newWidget) {
  RenderObjectElement::update(newWidget);
  // Every child that exists now is built again from the new builder, and indexes at or past the
  // new count are removed. With 0..5 built and a count of 2, rows 2..5 go and rows 0 and 1 are
  // rebuilt.
  int count = lazyWidget().itemCount();
  std::vector<int> indexes;
  // The indexes are copied first, because buildChild and removeChild change children_.
  for (auto& [i, c] : children_) indexes.push_back(i);
  for (int i : indexes) {
    if (i >= count)
      removeChild(i);
    else
      buildChild(i);
  }
  // The box lays out again so it asks for the rows the new widget needs, for example after an
  // offset change.
  box().markNeedsLayout();
}

void LazyChildrenElement::visitChildren(const std::function<void(Element&)>& visitor) {
  for (auto& [i, c] : children_)
    if (c) visitor(*c);
}

void LazyChildrenElement::insertRenderObjectChild(RenderObject* child, int slot) {
  box().insertChildRenderObject(child, slot);
}

void LazyChildrenElement::removeRenderObjectChild(RenderObject* child, int) { box().removeChildRenderObject(child); }

// The count is read from the current widget, so obtainChild's bounds follow each update.
int LazyChildrenElement::childCount() const { return lazyWidget().itemCount(); }

RenderBox* LazyChildrenElement::buildChild(int index) {
  WidgetRef w = lazyWidget().itemBuilder()(*this, index);
  auto it = children_.find(index);
  // The existing element is handed to updateChild, which may update it in place or replace it.
  std::unique_ptr<Element> old = it == children_.end() ? nullptr : std::move(it->second);
  std::unique_ptr<Element> now = updateChild(std::move(old), w, index);
  // If the builder gave nothing, the slot is erased.
  if (!now) {
    children_.erase(index);
    return nullptr;
  }
  RenderObject* r = now->renderObjectBelow();
  children_[index] = std::move(now);
  // A render object that is not a RenderBox gives null, although its element stays in the map.
  return dynamic_cast<RenderBox*>(r);
}

void LazyChildrenElement::removeChild(int index) {
  auto it = children_.find(index);
  if (it == children_.end()) return;
  // The element is taken out of the map before it is deactivated.
  std::unique_ptr<Element> e = std::move(it->second);
  children_.erase(it);
  deactivateChild(std::move(e));
}

}  // namespace ui
