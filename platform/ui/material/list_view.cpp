/*
 * Implements the lazy list. ListView's state owns one AnimatedScrollPosition, registers it with an
 * optional ScrollController, and hands the same position to a ScrollFrame and to a
 * LazyListViewport. The viewport's RenderLazyList listens to that position. In performLayout it
 * calls back into LazyListElement to build the entries inside the cache window (ensureChild) and
 * to drop the rest (releaseOutside), measuring each entry into ListExtents. The element owns the
 * entry elements by index and the render object mirrors their boxes under the same index. Nothing
 * can be built until mount has passed the element to the render object with setElement.
 */
#include "platform/ui/material/list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/material/scroll_frame.h"
#include "platform/ui/painting_context.h"

namespace ui {

// ---- ListView ---------------------------------------------------------------------------

namespace {

class ListViewState : public State<ListView> {
 public:
  void initState() override { attach(widget().options().controller); }
  void didUpdateWidget(const ListView& old) override {
    // When the controller object changes, the old one detaches this position before the new one
    // attaches, so the position is never left registered with a controller this list no longer
    // uses.
    if (old.options().controller != widget().options().controller) {
      if (old.options().controller) old.options().controller->detach(&position_);
      attach(widget().options().controller);
    }
  }
  void dispose() override {
    if (auto* c = widget().options().controller) c->detach(&position_);
  }
  WidgetRef build(BuildContext&) override {
    // The frame (wheel and scrollbar) and the viewport (layout) receive the same position pointer,
    // so they read and move one offset.
    return ScrollFrame(&position_, LazyListViewport(widget().options(), &position_));
  }

 private:
  void attach(ScrollController* c) {
    if (c) c->attach(&position_);
  }
  AnimatedScrollPosition position_;
};

}  // namespace

std::unique_ptr<StateBase> ListView::createState() const { return std::make_unique<ListViewState>(); }

// ---- LazyListViewport -------------------------------------------------------------------

std::unique_ptr<Element> LazyListViewport::createElement() const { return std::make_unique<LazyListElement>(); }

std::unique_ptr<RenderObject> LazyListViewport::createRenderObject(BuildContext& context) const {
  auto r = std::make_unique<RenderLazyList>(position_);
  updateRenderObject(context, *r);
  return r;
}

void LazyListViewport::updateRenderObject(BuildContext&, RenderObject& renderObject) const {
  auto& r = static_cast<RenderLazyList&>(renderObject);
  r.setPosition(position_);
  // Negative counts become zero, so layout never casts a negative count to size_t.
  r.setItemCount(std::max(0, options_.itemCount));
  r.setPadding(options_.padding);
  r.setItemExtent(options_.itemExtent);
  r.setCacheExtent(options_.cacheExtent);
}

// ---- RenderLazyList ---------------------------------------------------------------------

RenderLazyList::RenderLazyList(ScrollPosition* position) : position_(position) {}

RenderLazyList::~RenderLazyList() { unlisten(); }

void RenderLazyList::listen() {
  // A nonzero listenerId_ marks a live registration, so repeated calls to listen add only one
  // listener.
  if (position_ && !listenerId_) listenerId_ = position_->addListener([this] {
      // Layout itself moves the position (clamping, corrections): those
      // changes are already accounted for.
      if (position_->pixels() != laidOutPixels_) markNeedsLayout();
    });
}

void RenderLazyList::unlisten() {
  if (position_ && listenerId_) position_->removeListener(listenerId_);
  listenerId_ = 0;
}

// The listener exists only while the list is attached, so a detached list never schedules layout
// when the offset changes.
void RenderLazyList::attach(PipelineOwner* owner) {
  RenderBox::attach(owner);
  listen();
}

void RenderLazyList::detach() {
  unlisten();
  RenderBox::detach();
}

void RenderLazyList::setPosition(ScrollPosition* position) {
  if (position == position_) return;
  unlisten();
  position_ = position;
  // While detached, the new position gets no listener; attach registers one later.
  if (attached()) listen();
  markNeedsLayout();
}

void RenderLazyList::setItemCount(int count) {
  if (count == itemCount_) return;
  itemCount_ = count;
  markNeedsLayout();
}

void RenderLazyList::setPadding(EdgeInsets padding) {
  if (padding == padding_) return;
  padding_ = padding;
  markNeedsLayout();
}

void RenderLazyList::setItemExtent(std::optional<float> extent) {
  if (extent == itemExtent_) return;
  itemExtent_ = extent;
  // Any change replaces the whole extents table, so every height measured so far is dropped and
  // measured again as entries are laid out.
  extents_ = ListExtents(extent.value_or(48));
  markNeedsLayout();
}

void RenderLazyList::setCacheExtent(float extent) {
  if (extent == cacheExtent_) return;
  cacheExtent_ = extent;
  markNeedsLayout();
}

// A rebuilt entry can bring a new box at an old index; the old box is dropped before the new one
// is adopted, and inserting the same box again does nothing, so it is never adopted twice.
void RenderLazyList::insertChild(int index, RenderBox* child) {
  auto it = children_.find(index);
  if (it != children_.end()) {
    if (it->second == child) return;
    dropChild(it->second);
  }
  children_[index] = child;
  adoptChild(child);
}

void RenderLazyList::removeChild(RenderBox* child) {
  // The map is keyed by index, not by box, so finding a box means a linear scan.
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->second == child) {
      children_.erase(it);
      dropChild(child);
      return;
    }
  }
}

void RenderLazyList::removeChildRenderObject(RenderObject* child) {
  if (auto* box = dynamic_cast<RenderBox*>(child)) removeChild(box);
}

void RenderLazyList::visitChildren(const std::function<void(RenderObject&)>& visitor) {
  for (auto& [index, child] : children_) visitor(*child);
}

void RenderLazyList::layoutChild(int index) {
  auto it = children_.find(index);
  if (it == children_.end()) return;
  // The width is the list's width minus the horizontal padding, floored at 0 (800 wide with 16 px
  // on each side gives 768). Without an itemExtent the height is unbounded, and the height the
  // entry picks is recorded in extents_.
  const float width = std::max(0.0f, size_.width - padding_.horizontal());
  const BoxConstraints c = itemExtent_ ? BoxConstraints::tightFor(width, *itemExtent_)
                                       : BoxConstraints{width, width, 0, kInfinity};
  it->second->layout(c, true);
  extents_.setExtent(static_cast<size_t>(index), it->second->size().height);
}

RenderLazyList::Range RenderLazyList::fill(double pixels, double viewport) {
  if (itemCount_ == 0 || !element_) {
    // releaseOutside(0, -1) keeps an empty range, so every held entry is dropped.
    if (element_) invokeLayoutCallback([&] { element_->releaseOutside(0, -1); });
    return {};
  }
  // The window is measured in content coordinates, with the padding taken out. Example: pixels 0,
  // viewport 600 and cache 250 give from 0 and to 850. With 50 px entries the loop stops at i = 16
  // because offsetOf(17) = 850, so 17 entries are built.
  const double from = std::max(0.0, pixels - padding_.top - cacheExtent_);
  const double to = pixels - padding_.top + viewport + cacheExtent_;
  Range r;
  r.first = static_cast<int>(extents_.indexAt(from));
  int i = r.first;
  for (;;) {
    // The element tree is changed from inside invokeLayoutCallback, the only place where layout
    // changes its children here.
    invokeLayoutCallback([&] { element_->ensureChild(i); });
    layoutChild(i);
    // Entries are measured as they come, so the edge of the next one is
    // known exactly here.
    if (i + 1 >= itemCount_ || extents_.offsetOf(static_cast<size_t>(i) + 1) >= to) break;
    ++i;
  }
  r.last = i;
  // Only the contiguous run first..last stays built.
  invokeLayoutCallback([&] { element_->releaseOutside(r.first, r.last); });
  return r;
}

void RenderLazyList::performLayout() {
  const BoxConstraints& c = constraints();
  extents_.setCount(static_cast<size_t>(itemCount_));
  // Without a bounded height the list takes the height of all its entries.
  const double estimatedContent = padding_.vertical() + extents_.totalExtent();
  // The width fills the maximum allowed width; the height is maxHeight when it is bounded,
  // otherwise the padded total of all extents, clamped to the constraints.
  setSize({c.constrainWidth(kInfinity),
           c.hasBoundedHeight() ? c.maxHeight : c.constrainHeight(static_cast<float>(estimatedContent))});
  const double viewport = size_.height;
  double pixels = position_ ? position_->pixels() : 0;

  // Anchor correction or clamping can move the offset, and the window must then be filled again at
  // the new offset. The loop allows at most four passes and stops early when a pass changes
  // neither.
  for (int pass = 0; pass < 4; ++pass) {
    // The entry at the top edge stays where it is on screen when entries
    // above it turn out longer or shorter than estimated.
    const size_t anchor = extents_.indexAt(std::max(0.0, pixels - padding_.top));
    const double anchorBefore = extents_.offsetOf(anchor);
    fill(pixels, viewport);
    // Example: the anchor entry was estimated to start at 480, but measuring the entries above
    // moved it to 520. The shift is 40, so the offset moves by 40 and the entry keeps its place on
    // screen. No correction is made when the anchor is entry 0.
    const double shift = extents_.offsetOf(anchor) - anchorBefore;
    if (position_ && shift != 0 && anchor > 0) {
      position_->correctBy(shift);
      pixels = position_->pixels();
    }
    const double before = pixels;
    if (position_) {
      const double content = padding_.vertical() + extents_.totalExtent();
      // laidOutPixels_ is set before applyDimensions. If clamping inside applyDimensions fires the
      // listener, the listener then sees an offset that layout already handled and does not
      // schedule another layout.
      laidOutPixels_ = pixels;
      // The maximum scroll extent is the content minus the viewport, floored at 0; for example,
      // 100 entries of 50 px in 600 px give 4400.
      position_->applyDimensions(viewport, 0, std::max(0.0, content - viewport));
      pixels = position_->pixels();
    }
    laidOutPixels_ = pixels;
    // Clamping moved the offset (the content got shorter): fill again there.
    if (pixels == before && shift == 0) break;
  }
  for (auto& [index, child] : children_) {
    // Each entry sits at its content offset below the top padding, minus the scroll offset; for
    // example, entry 3 at content offset 150 with pixels 120 lands at 30.
    const double top = padding_.top + extents_.offsetOf(static_cast<size_t>(index)) - pixels;
    child->parentData().offset = Offset(padding_.left, static_cast<float>(top));
  }
}

void RenderLazyList::paint(PaintingContext& context, Offset offset) {
  const Rect view = Rect::fromOffsetSize(offset, size_);
  // Entries in the cache margin are laid out but are clipped to the list's bounds.
  context.pushClipRect(view);
  for (auto& [index, child] : children_) {
    const Offset at = offset + child->parentData().offset;
    const Rect r = Rect::fromOffsetSize(at, child->size());
    // Entries wholly above or below the view are skipped and not painted at all.
    if (r.bottom <= view.top || r.top >= view.bottom) continue;
    context.paintChild(*child, at);
  }
  context.popClip();
}

bool RenderLazyList::hitTestChildren(HitTestResult& result, Offset position) {
  // Entries are tried from the highest index down, and the first one that reports a hit ends the
  // search.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    RenderBox* child = it->second;
    if (result.addWithPaintOffset(child->parentData().offset, position,
                                  [&](HitTestResult& r, Offset p) { return child->hitTest(r, p); }))
      return true;
  }
  return false;
}

void RenderLazyList::applyPaintTransform(const RenderObject& child, Matrix& transform) const {
  RenderBox::applyPaintTransform(child, transform);
}

// ---- LazyListElement ----------------------------------------------------------------------

void LazyListElement::mount(Element* parent, int slot) {
  RenderObjectElement::mount(parent, slot);
  // The render object exists only after the base mount, and from then on layout can call
  // ensureChild on this element.
  list().setElement(this);
}

void LazyListElement::update(const WidgetRef& newWidget) {
  RenderObjectElement::update(newWidget);
  // The entries held now were built from the old widget's builder.
  for (const auto& [index, child] : children_) stale_.insert(index);
  list().markNeedsLayout();
}

void LazyListElement::unmount() {
  if (renderObject()) list().setElement(nullptr);
  RenderObjectElement::unmount();
}

void LazyListElement::visitChildren(const std::function<void(Element&)>& visitor) {
  for (auto& [index, child] : children_) visitor(*child);
}

void LazyListElement::insertRenderObjectChild(RenderObject* child, int slot) {
  // The slot is the entry's index, so the box lands under the same key as its element.
  if (auto* box = dynamic_cast<RenderBox*>(child)) list().insertChild(slot, box);
}

void LazyListElement::removeRenderObjectChild(RenderObject* child, int) { list().removeChildRenderObject(child); }

void LazyListElement::ensureChild(int index) {
  auto it = children_.find(index);
  // The stale mark is cleared even when the entry is missing, so stale_ never keeps an index the
  // element does not hold.
  const bool stale = stale_.erase(index) > 0;
  if (it != children_.end() && !stale) return;
  const auto& options = static_cast<const LazyListViewport&>(widget()).options();
  // The old element is passed to updateChild, which can update it in place with the new widget. A
  // missing itemBuilder yields an empty WidgetRef.
  std::unique_ptr<Element> old = it != children_.end() ? std::move(it->second) : nullptr;
  WidgetRef w = options.itemBuilder ? options.itemBuilder(*this, index) : WidgetRef();
  std::unique_ptr<Element> fresh = updateChild(std::move(old), w, index);
  // When updateChild returns no element, the index is removed, so children_ holds only live
  // entries.
  if (fresh)
    children_[index] = std::move(fresh);
  else
    children_.erase(index);
}

void LazyListElement::releaseOutside(int first, int last) {
  for (auto it = children_.begin(); it != children_.end();) {
    if (it->first < first || it->first > last) {
      // The stale mark leaves with the entry, which keeps stale_ a subset of children_.
      stale_.erase(it->first);
      deactivateChild(std::move(it->second));
      it = children_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ui
