/*
 * Shared machinery of the render tree: hit testing with a stack of transforms, adding and removing
 * children with their depth and relayout-boundary bookkeeping, dirty marking, box layout, default
 * proxy and container behaviour, and the owner's flush passes. markNeedsLayout and markNeedsPaint
 * climb to the nearest relayout or repaint boundary and queue it on the PipelineOwner. flushLayout
 * then lays out queued boundaries shallowest first, and flushPaint re-records dirty repaint
 * boundaries deepest first. A node that is detached or destroyed is removed from both queues
 * through forget, so a flush only sees live, attached nodes.
 */
#include "platform/ui/render_object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/binding.h"
#include "platform/ui/painting_context.h"

namespace ui {

// ---- HitTestResult ------------------------------------------------------------

bool HitTestResult::addWithPaintOffset(Offset offset, Offset position,
                                       const std::function<bool(HitTestResult&, Offset)>& hit) {
  // Pushes the parent-to-child mapping onto the transform stack, which must already hold at least
  // one matrix. Example: child offset (10,20) and parent position (15,25) give the child (5,5).
  // The pop after the callback keeps the stack balanced for the next sibling.
  stack_.push_back(Matrix::translation(-offset.dx, -offset.dy) * stack_.back());
  bool r = hit(*this, position - offset);
  stack_.pop_back();
  return r;
}

bool HitTestResult::addWithPaintTransform(const Matrix& childToParent, Offset position,
                                          const std::function<bool(HitTestResult&, Offset)>& hit) {
  // A matrix that cannot be inverted, such as a zero scale, has no child point for the position,
  // so that subtree is reported as not hit and nothing is pushed.
  if (!childToParent.invertible()) return false;
  Matrix inverse = childToParent.inverted();
  stack_.push_back(inverse * stack_.back());
  bool r = hit(*this, inverse.apply(position));
  stack_.pop_back();
  return r;
}

// A linear scan of the path collected so far.
bool HitTestResult::contains(const RenderBox* target) const {
  return std::any_of(path_.begin(), path_.end(), [&](const HitTestEntry& e) { return e.target == target; });
}

// ---- RenderObject ---------------------------------------------------------------

RenderObject::~RenderObject() {
  // Removes the node from the owner's queues so that a later flush never reaches a destroyed node.
  if (owner_) owner_->forget(this);
}

TextMeasurer* RenderObject::textMeasurer() const { return owner_ ? owner_->textMeasurer : nullptr; }

// Aborts with the object's debug name when it is given a child it cannot hold.
static void noChildren(const RenderObject& self) {
  std::fprintf(stderr, "ui: %s takes no children of this kind\n", self.debugName().c_str());
  std::abort();
}

void RenderObject::setChildRenderObject(RenderObject*) { noChildren(*this); }
void RenderObject::setChildRenderObjects(const std::vector<RenderObject*>& children) {
  // An empty list is accepted, so an object with no children can still sit under an element whose
  // child list is empty.
  if (!children.empty()) noChildren(*this);
}
void RenderObject::insertChildRenderObject(RenderObject*, int) { noChildren(*this); }
void RenderObject::removeChildRenderObject(RenderObject*) { noChildren(*this); }

void RenderObject::attach(PipelineOwner* owner) {
  owner_ = owner;
  // Dirty state set while detached is queued now.
  if (needsLayout_ && relayoutBoundary_ == this) {
    // Only relayout boundaries are queued. A dirty node below a boundary is laid out when that
    // boundary is laid out.
    owner_->needingLayout_.push_back(this);
  }
  if (needsPaint_ && isRepaintBoundary()) owner_->needingPaint_.push_back(this);
  // Attaches the whole subtree before asking for a frame.
  visitChildren([&](RenderObject& c) { c.attach(owner); });
  if (needsLayout_ || needsPaint_) owner_->requestVisualUpdate();
}

void RenderObject::detach() {
  // Dirty flags are kept, so a later attach queues the node again.
  if (owner_) owner_->forget(this);
  owner_ = nullptr;
  visitChildren([](RenderObject& c) { c.detach(); });
}

void RenderObject::adoptChild(RenderObject* child) {
  // Order matters: the depth has to be set before attach, since the flushes sort by depth. The
  // parent then needs relayout because its children changed.
  child->parent_ = this;
  redepthChild(child);
  if (owner_) child->attach(owner_);
  markNeedsLayout();
}

void RenderObject::dropChild(RenderObject* child) {
  child->parent_ = nullptr;
  // Its relayout boundary may be at or above this object: recomputed at its next layout.
  std::function<void(RenderObject&)> clearBoundary = [&](RenderObject& r) {
    r.relayoutBoundary_ = nullptr;
    r.visitChildren(clearBoundary);
  };
  clearBoundary(*child);
  if (child->owner_) child->detach();
  markNeedsLayout();
}

void RenderObject::redepthChild(RenderObject* child) {
  // Only raises the depth, so it also fixes the depth of a subtree moved under a deeper parent.
  // Example: parent at 3 and child at 0 give a child at 4 and grandchildren at 5.
  if (child->depth_ <= depth_) {
    child->depth_ = depth_ + 1;
    child->visitChildren([&](RenderObject& c) { child->redepthChild(&c); });
  }
}

void RenderObject::markNeedsLayout() {
  // While detached, only the flag is set. attach queues the node later if it is its own boundary.
  if (!owner_) {
    needsLayout_ = true;
    return;
  }
  // An already dirty node stops the climb, so each climb goes up to the first node that is already
  // dirty or to a boundary.
  if (needsLayout_) return;
  needsLayout_ = true;
  if (relayoutBoundary_ != this) {
    markNeedsPaint();
    if (parent_)
      parent_->markNeedsLayout();
    else {
      // A node with no parent that is not its own boundary queues itself, and flushLayout's second
      // branch lays it out.
      owner_->needingLayout_.push_back(this);
      owner_->requestVisualUpdate();
    }
  } else {
    owner_->needingLayout_.push_back(this);
    owner_->requestVisualUpdate();
  }
}

void RenderObject::markParentNeedsLayout() {
  // Flags this node without queuing it. The parent's climb reaches a boundary whose layout lays
  // this node out again.
  needsLayout_ = true;
  if (parent_) parent_->markNeedsLayout();
}

void RenderObject::markNeedsPaint() {
  if (needsPaint_) return;
  needsPaint_ = true;
  if (isRepaintBoundary()) {
    // A detached repaint boundary is only flagged. attach queues it.
    if (owner_) {
      owner_->needingPaint_.push_back(this);
      owner_->requestVisualUpdate();
    }
  } else if (parent_) {
    parent_->markNeedsPaint();
  }
}

void RenderObject::applyPaintTransform(const RenderObject& child, Matrix& transform) const {
  Offset o = child.parentData().offset;
  // Prepends the translation by the child's offset, so the transform of the outer parent is
  // applied last.
  transform = Matrix::translation(o.dx, o.dy) * transform;
}

Matrix RenderObject::getTransformTo(const RenderObject* ancestor) const {
  Matrix m;
  // Composes transforms up from this object. It stops at the ancestor or at the root, so an
  // ancestor that is not on the path gives the global transform. Example: a box at (10,0) inside a
  // parent at (5,5) under the root gives a translation of (15,5).
  for (const RenderObject* c = this; c->parent_ && c != ancestor; c = c->parent_) c->parent_->applyPaintTransform(*c, m);
  return m;
}

bool RenderObject::isPaintedOnScreen() const {
  if (!owner_) return false;
  // One ancestor that does not paint its child, such as an offstage page, is enough to make the
  // result false.
  for (const RenderObject* c = this; c->parent_; c = c->parent_)
    if (!c->parent_->paintsChild(*c)) return false;
  return true;
}

void RenderObject::systemFontsDidChange() {
  visitChildren([](RenderObject& c) { c.systemFontsDidChange(); });
}

void RenderObject::invokeLayoutCallback(const std::function<void()>& fn) {
  // Uses the owner's runner when there is one, so elements are built inside the build owner's
  // pass. Otherwise fn runs directly.
  if (owner_ && owner_->layoutCallbackRunner)
    owner_->layoutCallbackRunner(fn);
  else
    fn();
}

// ---- RenderBox --------------------------------------------------------------------

RenderBox::~RenderBox() {
  if (Binding* b = Binding::instanceOrNull()) b->forgetRenderBox(this);
}

void RenderBox::layout(const BoxConstraints& c, bool parentUsesSize) {
  // The box is its own relayout boundary when the parent ignores its size, when the constraints
  // are tight, or when it has no parent. Otherwise it shares its parent's boundary.
  RenderObject* boundary =
      (!parentUsesSize || c.isTight() || !parent()) ? static_cast<RenderObject*>(this) : parent()->relayoutBoundary();
  // The boundary is compared as well, because a changed boundary changes where later
  // markNeedsLayout climbs stop.
  if (!needsLayout_ && hasConstraints_ && c == constraints_ && boundary == relayoutBoundary_) return;
  constraints_ = c;
  hasConstraints_ = true;
  relayoutBoundary_ = boundary;
  if (owner()) ++owner()->layoutCount;
  performLayout();
  hasSize_ = true;
  needsLayout_ = false;
  // New layout means new pixels. This also queues the paint boundary above.
  markNeedsPaint();
}

void RenderBox::layoutWithoutResize() {
  // Reruns layout with the constraints from the last layout. A box that was never laid out by its
  // parent is skipped.
  if (!hasConstraints_) return;
  if (owner()) ++owner()->layoutCount;
  performLayout();
  needsLayout_ = false;
  markNeedsPaint();
}

bool RenderBox::hitTest(HitTestResult& result, Offset position) {
  // A point outside the box stops the test, so children painted outside their parent's box cannot
  // be hit.
  if (!size_.contains(position)) return false;
  if (hitTestChildren(result, position) || hitTestSelf(position)) {
    // Added after its children, so the path goes from innermost to outermost.
    result.add(this);
    return true;
  }
  return false;
}

// ---- RenderProxyBox ------------------------------------------------------------------

RenderProxyBox::~RenderProxyBox() = default;

void RenderProxyBox::setChild(RenderBox* child) {
  // The old child is dropped before the new one is adopted. Setting the same child again changes
  // nothing.
  if (child_ == child) return;
  if (child_) dropChild(child_);
  child_ = child;
  if (child_) adoptChild(child_);
}

void RenderProxyBox::setChildRenderObject(RenderObject* child) {
  auto* box = dynamic_cast<RenderBox*>(child);
  // A child that is not a box aborts. A null child clears the slot.
  if (child && !box) noChildren(*this);
  setChild(box);
}

void RenderProxyBox::removeChildRenderObject(RenderObject* child) {
  if (child == child_) setChild(nullptr);
}

void RenderProxyBox::visitChildren(const std::function<void(RenderObject&)>& visitor) {
  if (child_) visitor(*child_);
}

void RenderProxyBox::performLayout() {
  if (child_) {
    // Passes the constraints on unchanged with parentUsesSize true, so the child shares this box's
    // boundary unless the constraints are tight. With no child, the box takes the smallest allowed
    // size.
    child_->layout(constraints(), true);
    setSize(child_->size());
  } else {
    setSize(constraints().smallest());
  }
}

void RenderProxyBox::paint(PaintingContext& context, Offset offset) {
  if (child_) context.paintChild(*child_, offset + child_->parentData().offset);
}

bool RenderProxyBox::hitTestChildren(HitTestResult& result, Offset position) {
  if (!child_) return false;
  return result.addWithPaintOffset(child_->parentData().offset, position,
                                   [&](HitTestResult& r, Offset p) { return child_->hitTest(r, p); });
}

// ---- RenderContainerBox ------------------------------------------------------------------

RenderContainerBox::~RenderContainerBox() = default;

void RenderContainerBox::setChildRenderObjects(const std::vector<RenderObject*>& list) {
  std::vector<RenderBox*> boxes;
  boxes.reserve(list.size());
  // Every entry is checked before anything changes. An identical list returns without relayout.
  for (RenderObject* r : list) {
    auto* b = dynamic_cast<RenderBox*>(r);
    if (!b) noChildren(*this);
    boxes.push_back(b);
  }
  if (boxes == children_) return;
  // Only removed children are dropped and only new ones are adopted. A child that is kept keeps
  // its parent link, so reordering only marks layout.
  for (RenderBox* old : children_)
    if (std::find(boxes.begin(), boxes.end(), old) == boxes.end()) dropChild(old);
  std::vector<RenderBox*> previous = std::move(children_);
  children_ = boxes;
  for (RenderBox* b : children_)
    if (std::find(previous.begin(), previous.end(), b) == previous.end()) adoptChild(b);
  markNeedsLayout();
}

void RenderContainerBox::removeChildRenderObject(RenderObject* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // Erased before it is dropped, so dropChild's relayout sees the list without it.
  children_.erase(it);
  dropChild(child);
}

void RenderContainerBox::visitChildren(const std::function<void(RenderObject&)>& visitor) {
  for (RenderBox* c : children_) visitor(*c);
}

void RenderContainerBox::defaultPaint(PaintingContext& context, Offset offset) {
  for (RenderBox* c : children_) context.paintChild(*c, offset + c->parentData().offset);
}

bool RenderContainerBox::defaultHitTestChildren(HitTestResult& result, Offset position) {
  // The last child is painted on top, so it is tested first. The first child hit hides the ones
  // under it.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    RenderBox* c = *it;
    if (result.addWithPaintOffset(c->parentData().offset, position,
                                  [&](HitTestResult& r, Offset p) { return c->hitTest(r, p); }))
      return true;
  }
  return false;
}

// ---- RenderView ------------------------------------------------------------------------------

void RenderView::setConfiguration(Size size) {
  // An unchanged size leaves the layout as it is.
  if (size == viewSize_) return;
  viewSize_ = size;
  markNeedsLayout();
}

void RenderView::performLayout() {
  setSize(viewSize_);
  // Tight constraints with the default parentUsesSize make the child its own relayout boundary.
  if (child_) child_->layout(BoxConstraints::tight(viewSize_));
}

void RenderView::layoutWithoutResize() {
  // Unlike RenderBox, this does not require earlier constraints, because the size comes from
  // viewSize_.
  if (owner()) ++owner()->layoutCount;
  performLayout();
  needsLayout_ = false;
  markNeedsPaint();
}

HitTestResult RenderView::hitTestAt(Offset position) {
  HitTestResult result;
  if (child_) child_->hitTest(result, position);
  // The root is always added last, even when nothing under the point was hit.
  result.add(this);
  return result;
}

// ---- PipelineOwner ------------------------------------------------------------------------------

void PipelineOwner::setRoot(RenderView* root) {
  root_ = root;
  // Makes the root its own boundary before attach, so a dirty root is queued at once.
  root_->relayoutBoundary_ = root_;
  root_->attach(this);
}

void PipelineOwner::requestVisualUpdate() {
  if (onNeedVisualUpdate) onNeedVisualUpdate();
}

void PipelineOwner::forget(RenderObject* node) {
  // Removes every entry of the node from both queues.
  needingLayout_.erase(std::remove(needingLayout_.begin(), needingLayout_.end(), node), needingLayout_.end());
  needingPaint_.erase(std::remove(needingPaint_.begin(), needingPaint_.end(), node), needingPaint_.end());
}

void PipelineOwner::flushLayout() {
  doingLayout_ = true;
  // Repeats because layout callbacks can queue more nodes. The swap sends those to a new batch.
  // Laying out shallow nodes first lays out the boundaries nested in them through layout(), and
  // those are then skipped as clean.
  while (!needingLayout_.empty()) {
    std::vector<RenderObject*> dirty;
    dirty.swap(needingLayout_);
    std::sort(dirty.begin(), dirty.end(), [](RenderObject* a, RenderObject* b) { return a->depth_ < b->depth_; });
    for (RenderObject* node : dirty) {
      // Skips nodes that have become clean, were detached, moved to another owner, or stopped
      // being boundaries.
      if (node->needsLayout_ && node->owner_ == this && node->relayoutBoundary_ == node) node->layoutWithoutResize();
      else if (node->needsLayout_ && node->owner_ == this && !node->parent_) node->layoutWithoutResize();
    }
  }
  doingLayout_ = false;
}

void PipelineOwner::flushPaint() {
  std::vector<RenderObject*> dirty;
  dirty.swap(needingPaint_);
  // Deepest first: a boundary painted by its re-recorded parent is then clean.
  std::sort(dirty.begin(), dirty.end(), [](RenderObject* a, RenderObject* b) { return a->depth_ > b->depth_; });
  for (RenderObject* node : dirty) {
    if (node->needsPaint_ && node->owner_ == this && !node->needsLayout_) PaintingContext::repaint(*node);
  }
}

}  // namespace ui
