#pragma once
// Elements: the lasting tree behind the widgets. Each element holds its
// current widget, its children and, for render-object widgets, its render
// object; stateful elements hold their State.
//
// Element lifecycle (owned by BuildOwner, UI thread only):
//   initial  -> active    mount(): inserted under its parent, first build
//   active   -> active    update(): the parent rebuilt with a matching widget
//   active   -> inactive  deactivate(): removed during a build; its render
//                         object leaves the render tree at once
//   inactive -> defunct   unmount(): at the end of that build pass
//                         (BuildOwner::finalizeTree), children first; a
//                         State's dispose() runs here
//
// Rebuilds: markNeedsBuild() puts the element on the owner's dirty list once;
// buildScope() rebuilds dirty elements parents-first, each once, so a
// rebuild of one state rebuilds only its own subtree.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/ui/widget.h"

namespace ui {

class BuildOwner;
class InheritedElement;
class RenderObjectElement;
class FocusManager;
class PipelineOwner;

class Element : public BuildContext {
 public:
  enum class Lifecycle { initial, active, inactive, defunct };

  Element() = default;
  ~Element() override;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const Widget& widget() const override { return *widget_; }
  const WidgetRef& widgetRef() const { return widget_; }
  bool mounted() const override { return lifecycle_ == Lifecycle::active; }
  Element& element() override { return *this; }
  Element* parent() const { return parent_; }
  BuildOwner* owner() const { return owner_; }
  int depth() const { return depth_; }
  int slot() const { return slot_; }
  Lifecycle lifecycle() const { return lifecycle_; }
  bool dirty() const { return dirty_; }

  virtual void visitChildren(const std::function<void(Element&)>& visitor) {}
  // The render object of this element or of its nearest descendant that has one.
  virtual RenderObject* renderObjectBelow();
  // The state when this is a stateful element.
  virtual StateBase* state() { return nullptr; }

  void markNeedsBuild();
  // Builds now if dirty (the owner calls this in its build pass).
  void rebuild();

  // Tree operations, used by elements on their children.
  virtual void mount(Element* parent, int slot);
  virtual void update(const WidgetRef& newWidget);
  virtual void updateSlot(int slot);
  virtual void deactivate();
  virtual void unmount();
  virtual void attachRenderObject(int slot) {}
  virtual void detachRenderObject() {}
  virtual void didChangeDependencies();

  // Makes `child` match `newWidget`: keeps and updates it when it can, else
  // replaces it. Returns the child for that place (null for a null widget).
  std::unique_ptr<Element> updateChild(std::unique_ptr<Element> child, const WidgetRef& newWidget, int slot);
  std::unique_ptr<Element> inflateWidget(const WidgetRef& widget, int slot);
  void deactivateChild(std::unique_ptr<Element> child);

  void addDependency(InheritedElement* ancestor);
  void removeDependency(InheritedElement* ancestor) { dependencies_.erase(ancestor); }

 protected:
  virtual void performRebuild() {}
  // Rebuilds at once (an update from the parent), without queueing.
  void rebuildNow();
  void setWidget(const WidgetRef& w) { widget_ = w; }

 private:
  friend class BuildOwner;
  WidgetRef widget_;
  Element* parent_ = nullptr;
  BuildOwner* owner_ = nullptr;
  int depth_ = 0;
  int slot_ = 0;
  Lifecycle lifecycle_ = Lifecycle::initial;
  bool dirty_ = true;
  bool inDirtyList_ = false;
  std::set<InheritedElement*> dependencies_;
};

// Rebuilds dirty elements and unmounts removed ones.
class BuildOwner {
 public:
  // Called when the first element becomes dirty after a build pass.
  std::function<void()> onBuildScheduled;
  PipelineOwner* pipelineOwner = nullptr;
  FocusManager* focusManager = nullptr;

  void scheduleBuildFor(Element* element);
  // Rebuilds every dirty element, parents first, including elements that
  // become dirty meanwhile.
  void buildScope();
  // Unmounts every element deactivated since the last call.
  void finalizeTree();
  bool hasDirtyElements() const { return !dirty_.empty(); }
  bool building() const { return building_; }
  // Counts rebuilds (performRebuild calls); tests watch it.
  uint64_t rebuildCount() const { return rebuildCount_; }

  // Mounts `widget` as the root element.
  Element* mountRoot(const WidgetRef& widget);
  void unmountRoot();
  Element* root() const { return root_.get(); }

 private:
  friend class Element;
  void removeDirty(Element* element);
  std::vector<Element*> dirty_;
  std::vector<std::unique_ptr<Element>> inactive_;
  std::unique_ptr<Element> root_;
  bool building_ = false;
  uint64_t rebuildCount_ = 0;
};

class ComponentElement : public Element {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) override;
  RenderObject* renderObjectBelow() override;
  void mount(Element* parent, int slot) override;
  void updateSlot(int slot) override;
  void attachRenderObject(int slot) override;
  void detachRenderObject() override;
  Element* child() const { return child_.get(); }

 protected:
  virtual WidgetRef build() = 0;
  virtual void firstBuild() { rebuild(); }
  void performRebuild() override;
  std::unique_ptr<Element> child_;
};

class StatelessElement : public ComponentElement {
 public:
  void update(const WidgetRef& newWidget) override;

 protected:
  WidgetRef build() override;
};

class StatefulElement : public ComponentElement {
 public:
  StateBase* state() override { return state_.get(); }
  void update(const WidgetRef& newWidget) override;
  void deactivate() override;
  void unmount() override;
  void didChangeDependencies() override;

 protected:
  WidgetRef build() override;
  void firstBuild() override;
  void performRebuild() override;

 private:
  std::unique_ptr<StateBase> state_;
  bool didChangeDependencies_ = false;
};

class InheritedElement : public ComponentElement {
 public:
  void update(const WidgetRef& newWidget) override;
  void unmount() override;
  void addDependent(Element* e) { dependents_.insert(e); }
  void removeDependent(Element* e) { dependents_.erase(e); }

 protected:
  WidgetRef build() override;

 private:
  std::set<Element*> dependents_;
};

class ParentDataElement : public ComponentElement {
 public:
  void update(const WidgetRef& newWidget) override;

 protected:
  WidgetRef build() override;
};

class RenderObjectElement : public Element {
 public:
  ~RenderObjectElement() override;
  RenderObject* renderObject() const { return renderObject_.get(); }
  RenderObject* renderObjectBelow() override { return renderObject_.get(); }
  void mount(Element* parent, int slot) override;
  void update(const WidgetRef& newWidget) override;
  void updateSlot(int slot) override;
  void unmount() override;
  void attachRenderObject(int slot) override;
  void detachRenderObject() override;

  // A descendant's render object joins or leaves this one's children.
  virtual void insertRenderObjectChild(RenderObject* child, int slot) = 0;
  virtual void removeRenderObjectChild(RenderObject* child, int slot) = 0;
  virtual void moveRenderObjectChild(RenderObject* child, int oldSlot, int newSlot) {}

 protected:
  const RenderObjectWidget& renderWidget() const { return static_cast<const RenderObjectWidget&>(widget()); }
  void applyParentData();
  std::unique_ptr<RenderObject> renderObject_;
  RenderObjectElement* ancestorRenderObjectElement_ = nullptr;
};

class LeafRenderObjectElement : public RenderObjectElement {
 public:
  void insertRenderObjectChild(RenderObject*, int) override {}
  void removeRenderObjectChild(RenderObject*, int) override {}
};

class SingleChildRenderObjectElement : public RenderObjectElement {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) override;
  void mount(Element* parent, int slot) override;
  void update(const WidgetRef& newWidget) override;
  void insertRenderObjectChild(RenderObject* child, int slot) override;
  void removeRenderObjectChild(RenderObject* child, int slot) override;

 private:
  std::unique_ptr<Element> child_;
};

class MultiChildRenderObjectElement : public RenderObjectElement {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) override;
  void mount(Element* parent, int slot) override;
  void update(const WidgetRef& newWidget) override;
  void insertRenderObjectChild(RenderObject* child, int slot) override;
  void removeRenderObjectChild(RenderObject* child, int slot) override;
  void moveRenderObjectChild(RenderObject* child, int oldSlot, int newSlot) override;

 private:
  void updateChildren(const WidgetList& newWidgets);
  void syncRenderChildren();
  std::vector<std::unique_ptr<Element>> children_;
  bool updating_ = false;
};

}  // namespace ui
