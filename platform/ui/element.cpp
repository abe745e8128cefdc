/*
 * Implements the element tree that sits between immutable widgets and render objects. Each widget
 * creates an element, elements reconcile their children through updateChild, and render-object
 * elements attach their render objects to the nearest render-object ancestor. BuildOwner keeps the
 * dirty list and rebuilds it shallowest first in buildScope; it also holds deactivated elements
 * until finalizeTree unmounts them. Context lookups walk the parent chain, and inherited lookups
 * record a dependency so that a changed InheritedWidget marks its dependents. The root is a
 * private RootElement that passes its child's render object to the pipeline owner's root view.
 */
#include "platform/ui/element.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/ui/render_object.h"

namespace ui {

// ---- Widget glue --------------------------------------------------------

std::string prettyTypeName(const std::type_info& type) {
  std::string n = type.name();
  // MSVC: "class ui::Text"; Itanium: "N2ui4TextE" or "4Text". Keep the last name.
  if (n.rfind("class ", 0) == 0 || n.rfind("struct ", 0) == 0) {
    size_t colon = n.rfind("::");
    return colon == std::string::npos ? n.substr(n.find(' ') + 1) : n.substr(colon + 2);
  }
  std::string out;
  // Otherwise each run of digits is read as a length, and that many following characters are taken
  // as a name. The last name wins: N2ui4TextE yields ui, then Text.
  for (size_t i = 0; i < n.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(n[i]))) continue;
    size_t len = 0;
    while (i < n.size() && std::isdigit(static_cast<unsigned char>(n[i]))) len = len * 10 + static_cast<size_t>(n[i++] - '0');
    // A length that runs past the end stops the scan and keeps the last whole name.
    if (i + len > n.size()) break;
    out = n.substr(i, len);
    i += len - 1;
  }
  // When no name was found, the raw name is returned.
  return out.empty() ? n : out;
}

// typeid on *this gives the dynamic type, so each subclass reports its own name.
std::string Widget::typeName() const { return prettyTypeName(typeid(*this)); }

// Each widget kind creates its matching element; the widget, owner and parent are set on it
// afterwards by inflateWidget.
std::unique_ptr<Element> StatelessWidget::createElement() const { return std::make_unique<StatelessElement>(); }
std::unique_ptr<Element> StatefulWidget::createElement() const { return std::make_unique<StatefulElement>(); }
std::unique_ptr<Element> InheritedWidget::createElement() const { return std::make_unique<InheritedElement>(); }
std::unique_ptr<Element> ParentDataWidget::createElement() const { return std::make_unique<ParentDataElement>(); }
std::unique_ptr<Element> LeafRenderObjectWidget::createElement() const {
  return std::make_unique<LeafRenderObjectElement>();
}
std::unique_ptr<Element> SingleChildRenderObjectWidget::createElement() const {
  return std::make_unique<SingleChildRenderObjectElement>();
}
std::unique_ptr<Element> MultiChildRenderObjectWidget::createElement() const {
  return std::make_unique<MultiChildRenderObjectElement>();
}

// ---- BuildContext ---------------------------------------------------------

RenderObject* BuildContext::findRenderObject() { return element().renderObjectBelow(); }

// Starts at the parent, not at this element, and stops as soon as the visitor returns false.
void BuildContext::visitAncestorElements(const std::function<bool(Element&)>& visitor) {
  for (Element* e = element().parent(); e; e = e->parent())
    if (!visitor(*e)) return;
}

// With outermost false, the nearest matching state is returned. With true, the walk goes up to the
// root and keeps the last match, which is the farthest.
StateBase* BuildContext::findAncestorState(bool (*match)(StateBase*), bool outermost) {
  StateBase* found = nullptr;
  for (Element* e = element().parent(); e; e = e->parent()) {
    StateBase* s = e->state();
    if (s && match(s)) {
      found = s;
      if (!outermost) break;
    }
  }
  return found;
}

// Matches only InheritedElements whose widget has exactly the requested dynamic type, so a
// subclass does not match. With depend, the link is recorded on both sides, so an update can
// notify this element and deactivation can undo the link.
const Widget* BuildContext::inheritedWidget(std::type_index type, bool depend) {
  for (Element* e = element().parent(); e; e = e->parent()) {
    auto* inherited = dynamic_cast<InheritedElement*>(e);
    if (inherited && std::type_index(typeid(e->widget())) == type) {
      if (depend) {
        element().addDependency(inherited);
        inherited->addDependent(&element());
      }
      return &e->widget();
    }
  }
  return nullptr;
}

// ---- State ------------------------------------------------------------------

void StateBase::setState(const std::function<void()>& fn) {
  // Once unmounted, the callback is not run and only a message is printed.
  if (!mounted()) {
    std::fprintf(stderr, "ui: setState() called on a state that is not mounted\n");
    return;
  }
  // fn runs before the mark, so the rebuild sees its changes; a null fn only schedules a rebuild.
  if (fn) fn();
  element_->markNeedsBuild();
}

BuildContext& StateBase::context() const { return *element_; }
const Widget& StateBase::widgetBase() const { return element_->widget(); }

// ---- Element ----------------------------------------------------------------

Element::~Element() = default;

// Returns the first render object found depth-first among the children; later children are still
// visited but ignored.
RenderObject* Element::renderObjectBelow() {
  RenderObject* found = nullptr;
  visitChildren([&](Element& c) {
    if (!found) found = c.renderObjectBelow();
  });
  return found;
}

void Element::markNeedsBuild() {
  // Inactive or defunct elements are never scheduled.
  if (lifecycle_ != Lifecycle::active) return;
  // An element that is already queued needs nothing more; a dirty element that is not in the list
  // gets scheduled again.
  if (dirty_ && inDirtyList_) return;
  dirty_ = true;
  if (owner_) owner_->scheduleBuildFor(this);
}

void Element::rebuildNow() {
  // Forces a rebuild even when the element is clean; the update methods call this right after
  // taking a new widget.
  dirty_ = true;
  rebuild();
}

void Element::rebuild() {
  // Only active, dirty elements rebuild, and rebuildCount_ counts each rebuild that actually runs.
  if (lifecycle_ != Lifecycle::active || !dirty_) return;
  if (owner_) ++owner_->rebuildCount_;
  performRebuild();
  dirty_ = false;
}

void Element::mount(Element* parent, int slot) {
  parent_ = parent;
  slot_ = slot;
  lifecycle_ = Lifecycle::active;
  // Depth is 1 at the root and grows by one per level; buildScope sorts by it.
  depth_ = parent ? parent->depth_ + 1 : 1;
  // Children take the parent's owner; the root's owner is set before it mounts.
  if (parent) owner_ = parent->owner_;
}

void Element::update(const WidgetRef& newWidget) { widget_ = newWidget; }

void Element::updateSlot(int slot) { slot_ = slot; }

// Leaves each inherited ancestor's dependent set before going inactive, so no notification reaches
// it while it waits to be unmounted.
void Element::deactivate() {
  for (InheritedElement* d : dependencies_) d->removeDependent(this);
  dependencies_.clear();
  lifecycle_ = Lifecycle::inactive;
}

void Element::unmount() {
  lifecycle_ = Lifecycle::defunct;
  // Drops any pending build, so buildScope skips this element.
  if (owner_) owner_->removeDirty(this);
}

void Element::didChangeDependencies() { markNeedsBuild(); }

void Element::addDependency(InheritedElement* ancestor) { dependencies_.insert(ancestor); }

// Reconciles one child slot. A null widget removes the child, and the very same widget reference
// keeps the child and changes at most its slot. A widget that canUpdate accepts is passed to
// update; anything else replaces the child with a fresh inflation.
std::unique_ptr<Element> Element::updateChild(std::unique_ptr<Element> child, const WidgetRef& newWidget, int slot) {
  if (!newWidget) {
    if (child) deactivateChild(std::move(child));
    return nullptr;
  }
  if (child) {
    // The same shared widget instance means no update runs, so the subtree is not rebuilt.
    if (child->widget_ == newWidget) {
      if (child->slot_ != slot) child->updateSlot(slot);
      return child;
    }
    if (Widget::canUpdate(*child->widget_, *newWidget)) {
      if (child->slot_ != slot) child->updateSlot(slot);
      child->update(newWidget);
      return child;
    }
    deactivateChild(std::move(child));
  }
  return inflateWidget(newWidget, slot);
}

// Widget and owner are set before mount, because mount builds the child or creates the render
// object from them.
std::unique_ptr<Element> Element::inflateWidget(const WidgetRef& widget, int slot) {
  std::unique_ptr<Element> e = widget->createElement();
  e->widget_ = widget;
  e->owner_ = owner_;
  e->mount(this, slot);
  return e;
}

static void deactivateRecursively(Element& e) {
  e.deactivate();
  e.visitChildren([](Element& c) { deactivateRecursively(c); });
}

// The render object leaves the tree first, then the whole subtree goes inactive. With an owner,
// the element waits in inactive_ until finalizeTree; without one, it is unmounted at once,
// children before parents.
void Element::deactivateChild(std::unique_ptr<Element> child) {
  child->detachRenderObject();
  deactivateRecursively(*child);
  child->parent_ = nullptr;
  if (owner_)
    owner_->inactive_.push_back(std::move(child));
  else {
    std::function<void(Element&)> unmountAll = [&](Element& e) {
      e.visitChildren(unmountAll);
      e.unmount();
    };
    unmountAll(*child);
  }
}

// ---- BuildOwner ---------------------------------------------------------------

void BuildOwner::scheduleBuildFor(Element* element) {
  // A second schedule for the same element is ignored.
  if (element->inDirtyList_) return;
  // onBuildScheduled fires only when the list goes from empty to non-empty outside buildScope, so
  // one request covers the whole batch.
  bool first = dirty_.empty() && !building_;
  element->inDirtyList_ = true;
  dirty_.push_back(element);
  if (first && onBuildScheduled) onBuildScheduled();
}

// Clearing the flag also makes buildScope skip the element when it is already in a swapped-out
// batch.
void BuildOwner::removeDirty(Element* element) {
  if (!element->inDirtyList_) return;
  dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), element), dirty_.end());
  element->inDirtyList_ = false;
}

void BuildOwner::buildScope() {
  // A nested call returns at once; the outer loop picks up any new dirty elements.
  if (building_) return;
  building_ = true;
  while (!dirty_.empty()) {
    std::vector<Element*> batch;
    batch.swap(dirty_);
    // Shallowest first, so a parent's rebuild can refresh a child before the child's own entry;
    // stable_sort keeps scheduling order among equal depths.
    std::stable_sort(batch.begin(), batch.end(), [](Element* a, Element* b) { return a->depth_ < b->depth_; });
    for (size_t i = 0; i < batch.size(); ++i) {
      Element* e = batch[i];
      if (!e->inDirtyList_) continue;  // unmounted meanwhile
      e->inDirtyList_ = false;
      e->rebuild();
      // New dirty elements restart the loop with a fresh sort. For batch [A at depth 1, B at 3],
      // where A dirties C at depth 2, the next batch is [C, B] and runs C then B.
      if (!dirty_.empty()) {
        // Elements dirtied by this rebuild join the rest of the batch in order.
        for (size_t j = i + 1; j < batch.size(); ++j) dirty_.push_back(batch[j]);
        break;
      }
    }
  }
  building_ = false;
}

// Repeats while unmounting leaves new entries in inactive_.
void BuildOwner::finalizeTree() {
  while (!inactive_.empty()) {
    std::vector<std::unique_ptr<Element>> batch;
    batch.swap(inactive_);
    // Children unmount before parents, which RenderObjectElement::unmount relies on.
    std::function<void(Element&)> unmountAll = [&](Element& e) {
      e.visitChildren(unmountAll);
      e.unmount();
    };
    // batch owns these elements, so they are destroyed when it goes out of scope after unmounting.
    for (auto& e : batch) unmountAll(*e);
  }
}

namespace {
// The root: a render-object element whose render object is the view.
class RootElement final : public RenderObjectElement {
 public:
  // view_ is the root render object and is not owned here.
  explicit RootElement(RenderObject* view) : view_(view) {}
  void visitChildren(const std::function<void(Element&)>& v) override {
    if (child_) v(*child_);
  }
  // Reports the view itself, so findRenderObject on the root gives the view.
  RenderObject* renderObjectBelow() override { return view_; }
  void mountRoot(BuildOwner* owner, const WidgetRef& child) {
    Element::mount(nullptr, 0);
    // As the child attaches, its render object reaches the view through insertRenderObjectChild.
    child_ = updateChild(nullptr, child, 0);
  }
  void replace(const WidgetRef& child) { child_ = updateChild(std::move(child_), child, 0); }
  void insertRenderObjectChild(RenderObject* child, int) override { view_->setChildRenderObject(child); }
  void removeRenderObjectChild(RenderObject* child, int) override { view_->removeChildRenderObject(child); }
  // The root has no render-object ancestor, so attaching and detaching do nothing.
  void attachRenderObject(int) override {}
  void detachRenderObject() override {}
  void unmount() override { Element::unmount(); }
  // Deactivates the child so that finalizeTree can unmount it.
  void clear() {
    if (child_) deactivateChild(std::move(child_));
  }

 private:
  RenderObject* view_;
  std::unique_ptr<Element> child_;
};

class RootWidget final : public Widget {
 public:
  // Gives the root element a widget; it is never inflated, so createElement returns null.
  std::unique_ptr<Element> createElement() const override { return nullptr; }
};
}  // namespace

Element* BuildOwner::mountRoot(const WidgetRef& widget) {
  // A later call passes the new widget to the existing root's child through updateChild instead of
  // building a new root.
  if (root_) {
    static_cast<RootElement*>(root_.get())->replace(widget);
    return root_.get();
  }
  // Without a pipeline owner, the view is null.
  auto root = std::make_unique<RootElement>(pipelineOwner ? static_cast<RenderObject*>(pipelineOwner->root()) : nullptr);
  root->setWidget(WidgetRef(std::make_shared<RootWidget>()));
  root->owner_ = this;
  root_ = std::move(root);
  static_cast<RootElement*>(root_.get())->mountRoot(this, widget);
  return root_.get();
}

// Order: deactivate the child subtree, unmount it through finalizeTree, then unmount the root
// itself.
void BuildOwner::unmountRoot() {
  if (!root_) return;
  static_cast<RootElement*>(root_.get())->clear();
  finalizeTree();
  root_->unmount();
  root_.reset();
}

// ---- ComponentElement -----------------------------------------------------------

void ComponentElement::visitChildren(const std::function<void(Element&)>& visitor) {
  // A component has at most one child and no render object of its own, so render-object requests
  // are forwarded to the child.
  if (child_) visitor(*child_);
}

RenderObject* ComponentElement::renderObjectBelow() { return child_ ? child_->renderObjectBelow() : nullptr; }

void ComponentElement::mount(Element* parent, int slot) {
  Element::mount(parent, slot);
  // Component elements build as soon as they mount.
  firstBuild();
}

void ComponentElement::performRebuild() {
  // build() yields the child widget, and updateChild keeps, updates or replaces the child, passing
  // this element's slot down.
  WidgetRef built = build();
  child_ = updateChild(std::move(child_), built, slot());
}

void ComponentElement::updateSlot(int slot) {
  Element::updateSlot(slot);
  // The slot is passed down because the child's render object is the one that fills it.
  if (child_) child_->updateSlot(slot);
}

void ComponentElement::attachRenderObject(int slot) {
  if (child_) child_->attachRenderObject(slot);
}

void ComponentElement::detachRenderObject() {
  if (child_) child_->detachRenderObject();
}

// ---- Stateless / Stateful -------------------------------------------------------

WidgetRef StatelessElement::build() { return static_cast<const StatelessWidget&>(widget()).build(*this); }

void StatelessElement::update(const WidgetRef& newWidget) {
  Element::update(newWidget);
  // Stateless elements rebuild on every new widget reference, even when its fields are equal.
  rebuildNow();
}

WidgetRef StatefulElement::build() { return state_->build(*this); }

void StatefulElement::firstBuild() {
  // The state is created once, on first build, and survives later widget updates.
  state_ = static_cast<const StatefulWidget&>(widget()).createState();
  state_->element_ = this;
  state_->mountedFlag_ = true;
  // initState and then didChangeDependencies run before the first build.
  state_->initState();
  state_->didChangeDependencies();
  rebuild();
}

void StatefulElement::performRebuild() {
  // After an inherited change, didChangeDependencies is deferred to the next rebuild and the flag
  // is reset.
  if (didChangeDependencies_) {
    didChangeDependencies_ = false;
    state_->didChangeDependencies();
  }
  ComponentElement::performRebuild();
}

void StatefulElement::update(const WidgetRef& newWidget) {
  WidgetRef old = widgetRef();
  Element::update(newWidget);
  // old keeps the previous widget alive, so didUpdateWidgetBase can compare against it.
  state_->didUpdateWidgetBase(*old);
  rebuildNow();
}

void StatefulElement::didChangeDependencies() {
  didChangeDependencies_ = true;
  Element::didChangeDependencies();
}

void StatefulElement::deactivate() {
  state_->deactivate();
  Element::deactivate();
}

void StatefulElement::unmount() {
  Element::unmount();
  state_->lifetime_.reset();
  state_->dispose();
  state_->mountedFlag_ = false;
}

// ---- Inherited / ParentData -------------------------------------------------------

WidgetRef InheritedElement::build() { return static_cast<const InheritedWidget&>(widget()).child(); }

void InheritedElement::update(const WidgetRef& newWidget) {
  WidgetRef old = widgetRef();
  Element::update(newWidget);
  // Dependents are notified only when updateShouldNotify says so; the set is copied first so that
  // changes to it during notification do not disturb the loop.
  if (static_cast<const InheritedWidget&>(*newWidget).updateShouldNotify(static_cast<const InheritedWidget&>(*old))) {
    for (Element* d : std::vector<Element*>(dependents_.begin(), dependents_.end())) d->didChangeDependencies();
  }
  rebuildNow();
}

void InheritedElement::unmount() {
  // Dependents forget this element, so their deactivate does not call removeDependent on it later.
  for (Element* d : dependents_) d->removeDependency(this);
  dependents_.clear();
  ComponentElement::unmount();
}

WidgetRef ParentDataElement::build() { return static_cast<const ParentDataWidget&>(widget()).child(); }

void ParentDataElement::update(const WidgetRef& newWidget) {
  Element::update(newWidget);
  // The child keeps its render object: write the new data onto it.
  if (RenderObject* ro = renderObjectBelow()) {
    // The parent relayouts only when applyParentData reports a change.
    if (static_cast<const ParentDataWidget&>(*newWidget).applyParentData(*ro)) ro->markParentNeedsLayout();
  }
  rebuildNow();
}

// ---- RenderObjectElement ----------------------------------------------------------

RenderObjectElement::~RenderObjectElement() = default;

void RenderObjectElement::mount(Element* parent, int slot) {
  Element::mount(parent, slot);
  // The render object is created from the widget at mount and then attached up the tree.
  renderObject_ = renderWidget().createRenderObject(*this);
  attachRenderObject(slot);
}

void RenderObjectElement::update(const WidgetRef& newWidget) {
  Element::update(newWidget);
  // Later widgets update the same render object in place.
  renderWidget().updateRenderObject(*this, *renderObject_);
}

void RenderObjectElement::updateSlot(int slot) {
  int old = this->slot();
  Element::updateSlot(slot);
  // The ancestor decides how a move is applied; the multi-child element resyncs its whole list.
  if (ancestorRenderObjectElement_) ancestorRenderObjectElement_->moveRenderObjectChild(renderObject_.get(), old, slot);
}

void RenderObjectElement::applyParentData() {
  // Every ParentDataWidget between this element and its render-object ancestor writes its data,
  // nearest first.
  for (Element* e = parent(); e && e != ancestorRenderObjectElement_; e = e->parent()) {
    if (auto* pd = dynamic_cast<const ParentDataWidget*>(&e->widget())) pd->applyParentData(*renderObject_);
  }
}

void RenderObjectElement::attachRenderObject(int slot) {
  ancestorRenderObjectElement_ = nullptr;
  // The nearest RenderObjectElement above owns the parent render object; component elements in
  // between have none.
  for (Element* e = parent(); e; e = e->parent()) {
    if (auto* r = dynamic_cast<RenderObjectElement*>(e)) {
      ancestorRenderObjectElement_ = r;
      break;
    }
  }
  // Parent data is applied before insertion, so the parent sees it on arrival.
  applyParentData();
  if (ancestorRenderObjectElement_) ancestorRenderObjectElement_->insertRenderObjectChild(renderObject_.get(), slot);
}

void RenderObjectElement::detachRenderObject() {
  if (ancestorRenderObjectElement_) {
    ancestorRenderObjectElement_->removeRenderObjectChild(renderObject_.get(), slot());
    ancestorRenderObjectElement_ = nullptr;
  }
}

void RenderObjectElement::unmount() {
  Element::unmount();
  // Children unmount first, so this render object has none left; it leaves
  // its own parent (still alive: parents unmount after children).
  if (renderObject_ && renderObject_->parent()) renderObject_->parent()->removeChildRenderObject(renderObject_.get());
  renderObject_.reset();
}

// ---- Single child ---------------------------------------------------------------------

void SingleChildRenderObjectElement::visitChildren(const std::function<void(Element&)>& visitor) {
  if (child_) visitor(*child_);
}

void SingleChildRenderObjectElement::mount(Element* parent, int slot) {
  RenderObjectElement::mount(parent, slot);
  // A single child always uses slot 0.
  child_ = updateChild(nullptr, static_cast<const SingleChildRenderObjectWidget&>(widget()).child(), 0);
}

void SingleChildRenderObjectElement::update(const WidgetRef& newWidget) {
  RenderObjectElement::update(newWidget);
  child_ = updateChild(std::move(child_), static_cast<const SingleChildRenderObjectWidget&>(widget()).child(), 0);
}

void SingleChildRenderObjectElement::insertRenderObjectChild(RenderObject* child, int) {
  renderObject_->setChildRenderObject(child);
}

void SingleChildRenderObjectElement::removeRenderObjectChild(RenderObject* child, int) {
  renderObject_->removeChildRenderObject(child);
}

// ---- Multi child ------------------------------------------------------------------------

void MultiChildRenderObjectElement::visitChildren(const std::function<void(Element&)>& visitor) {
  for (auto& c : children_)
    if (c) visitor(*c);
}

void MultiChildRenderObjectElement::mount(Element* parent, int slot) {
  RenderObjectElement::mount(parent, slot);
  // While updating_ is set, children attaching in the loop are ignored by insertRenderObjectChild;
  // syncRenderChildren then sets the whole list at once.
  updating_ = true;
  const auto& widgets = static_cast<const MultiChildRenderObjectWidget&>(widget()).children();
  children_.reserve(widgets.size());
  for (size_t i = 0; i < widgets.size(); ++i) {
    auto c = updateChild(nullptr, widgets[i], static_cast<int>(i));
    // A null widget produces no element.
    if (c) children_.push_back(std::move(c));
  }
  updating_ = false;
  syncRenderChildren();
}

void MultiChildRenderObjectElement::update(const WidgetRef& newWidget) {
  RenderObjectElement::update(newWidget);
  updating_ = true;
  updateChildren(static_cast<const MultiChildRenderObjectWidget&>(widget()).children());
  updating_ = false;
  syncRenderChildren();
}

// Matches new widgets to old children: equal runs at both ends in place,
// keyed children in the middle by key, unkeyed ones in the middle anew.
void MultiChildRenderObjectElement::updateChildren(const WidgetList& newWidgets) {
  // old owns the previous children; each one is moved out as it is reused or deactivated.
  std::vector<std::unique_ptr<Element>> old = std::move(children_);
  children_.clear();
  std::vector<WidgetRef> fresh;
  for (const auto& w : newWidgets)
    if (w) fresh.push_back(w);
  size_t oldStart = 0, oldEnd = old.size(), newStart = 0, newEnd = fresh.size();
  std::vector<std::unique_ptr<Element>> result(fresh.size());

  // The matching prefix is updated in order, with each new index as its slot.
  while (oldStart < oldEnd && newStart < newEnd && Widget::canUpdate(old[oldStart]->widget(), *fresh[newStart])) {
    result[newStart] = updateChild(std::move(old[oldStart]), fresh[newStart], static_cast<int>(newStart));
    ++oldStart, ++newStart;
  }
  size_t tailOld = oldEnd, tailNew = newEnd;
  // The matching suffix is only measured here and is updated after the middle.
  while (oldStart < tailOld && newStart < tailNew && Widget::canUpdate(old[tailOld - 1]->widget(), *fresh[tailNew - 1])) {
    --tailOld, --tailNew;
  }
  std::map<std::string, std::unique_ptr<Element>> keyed;
  // In the old middle, the first element for each key is kept for lookup, and unkeyed or
  // duplicate-key elements are deactivated now. Example: old [x, k1, k2, y] and new [x, k2, y] map
  // k1 and k2 here; k2 is reused and k1 is deactivated at the end.
  for (size_t i = oldStart; i < tailOld; ++i) {
    const Key& k = old[i]->widget().key();
    if (k.isSet() && !keyed.count(k.value()))
      keyed[k.value()] = std::move(old[i]);
    else
      deactivateChild(std::move(old[i]));
  }
  for (size_t i = newStart; i < tailNew; ++i) {
    std::unique_ptr<Element> match;
    const Key& k = fresh[i]->key();
    if (k.isSet()) {
      auto it = keyed.find(k.value());
      // A keyed match must also pass canUpdate; otherwise the old element stays in the map and is
      // deactivated at the end.
      if (it != keyed.end() && Widget::canUpdate(it->second->widget(), *fresh[i])) {
        match = std::move(it->second);
        keyed.erase(it);
      }
    }
    // With no match, updateChild inflates a new element.
    result[i] = updateChild(std::move(match), fresh[i], static_cast<int>(i));
  }
  // Suffix pairs keep their order: old index i maps to new index j.
  for (size_t i = tailOld, j = tailNew; i < oldEnd; ++i, ++j)
    result[j] = updateChild(std::move(old[i]), fresh[j], static_cast<int>(j));
  for (auto& [k, e] : keyed) deactivateChild(std::move(e));
  // Null results are skipped, so children_ holds only live elements, in the new order.
  for (auto& e : result)
    if (e) children_.push_back(std::move(e));
}

// Collects each child's nearest render object, skipping children with none, and replaces the
// parent's list in one call.
void MultiChildRenderObjectElement::syncRenderChildren() {
  std::vector<RenderObject*> list;
  list.reserve(children_.size());
  for (auto& c : children_)
    if (RenderObject* r = c->renderObjectBelow()) list.push_back(r);
  renderObject_->setChildRenderObjects(list);
}

void MultiChildRenderObjectElement::insertRenderObjectChild(RenderObject* child, int slot) {
  if (updating_) return;  // synced when the update ends
  // A child component rebuilding into a new render object has moved its old
  // child out meanwhile: take the new render object for its slot from here.
  std::vector<RenderObject*> list;
  list.reserve(children_.size());
  for (size_t i = 0; i < children_.size(); ++i) {
    // slot indexes children_ here; the incoming render object replaces whatever that child
    // reports.
    RenderObject* r = static_cast<int>(i) == slot ? child : children_[i]->renderObjectBelow();
    if (r) list.push_back(r);
  }
  renderObject_->setChildRenderObjects(list);
}

void MultiChildRenderObjectElement::removeRenderObjectChild(RenderObject* child, int) {
  renderObject_->removeChildRenderObject(child);
}

// The arguments are ignored: the whole list is resynced, unless an update will sync at its end.
void MultiChildRenderObjectElement::moveRenderObjectChild(RenderObject*, int, int) {
  if (!updating_) syncRenderChildren();
}

}  // namespace ui
