#pragma once
// Widgets: immutable descriptions of a part of the screen.
//
// A widget is built anew at every build of its parent; the element tree keeps
// what lasts (state, render objects) and matches each new widget to the
// element made for an earlier one of the same type and key.
//
// Writing a widget:
//  - StatelessWidget: override build(context) const.
//  - StatefulWidget: override createState(); the State<W> subclass keeps
//    fields across builds and calls setState(fn) when they change.
//  - RenderObjectWidget (Leaf/SingleChild/MultiChild): creates and updates a
//    render object that lays itself out and paints.
//  - InheritedWidget: data found by descendants through their BuildContext.
//
// Widgets are values: containers take any widget by value through WidgetRef,
// which keeps it in a shared_ptr, so screens read as nested constructor calls:
//   Column({.children = {Text("a"), Padding({.padding = EdgeInsets::all(8), .child = Text("b")})}})
//
// State lifecycle (all on the UI thread):
//   created   StatefulWidget::createState, when the element is mounted
//   initState once, before the first build; context() and widget() are usable
//   didChangeDependencies after initState and whenever an inherited widget it
//             depends on changes; then build
//   build     whenever the element is dirty (setState, new widget, dependency)
//   didUpdateWidget the parent rebuilt with a new widget of the same type/key
//   deactivate the element left the tree (end of a build)
//   dispose   once, when the element is unmounted at the end of that frame;
//             mounted() is false afterwards and setState must not be called.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/ui/key.h"

namespace ui {

class Element;
class StatefulElement;

// A readable class name for diagnostics ("Text" for ui::Text).
std::string prettyTypeName(const std::type_info& type);
class RenderObject;
class BuildContext;

class Widget {
 public:
  explicit Widget(Key key = {}) : key_(std::move(key)) {}
  virtual ~Widget() = default;
  const Key& key() const { return key_; }
  virtual std::unique_ptr<Element> createElement() const = 0;
  // An element made for `a` can take `b`: same runtime type and same key.
  static bool canUpdate(const Widget& a, const Widget& b) {
    return typeid(a) == typeid(b) && a.key_ == b.key_;
  }
  // Short name for diagnostics.
  std::string typeName() const;

 private:
  Key key_;
};

// A shared, immutable widget of any type; converts from any widget value.
class WidgetRef {
 public:
  WidgetRef() = default;
  WidgetRef(std::nullptr_t) {}
  template <class W, class D = std::decay_t<W>,
            class = std::enable_if_t<std::is_base_of_v<Widget, D> && !std::is_same_v<D, WidgetRef>>>
  WidgetRef(W&& w) : p_(std::make_shared<D>(std::forward<W>(w))) {}
  template <class W, class = std::enable_if_t<std::is_base_of_v<Widget, W>>>
  WidgetRef(std::shared_ptr<W> p) : p_(std::move(p)) {}

  const Widget* get() const { return p_.get(); }
  const Widget& operator*() const { return *p_; }
  const Widget* operator->() const { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }
  template <class W>
  const W* as() const {
    return dynamic_cast<const W*>(p_.get());
  }
  bool operator==(const WidgetRef& o) const { return p_ == o.p_; }

 private:
  std::shared_ptr<const Widget> p_;
};

using WidgetList = std::vector<WidgetRef>;
using WidgetBuilder = std::function<WidgetRef(BuildContext&)>;

class StateBase;

// A widget's place in the tree. Valid while the element is mounted; do not
// keep it past dispose.
class BuildContext {
 public:
  virtual ~BuildContext() = default;
  virtual const Widget& widget() const = 0;
  virtual bool mounted() const = 0;
  virtual Element& element() = 0;

  // The state of the nearest (or, with outermost, the farthest) ancestor
  // stateful element whose state is an S; null when none.
  template <class S>
  S* findAncestorStateOfType(bool outermost = false) {
    return static_cast<S*>(findAncestorState(
        [](StateBase* s) { return dynamic_cast<S*>(s) != nullptr; }, outermost));
  }
  template <class S>
  S* findRootAncestorStateOfType() {
    return findAncestorStateOfType<S>(true);
  }
  // The nearest inherited widget of exactly type W; registers a dependency so
  // that this element rebuilds when that widget changes.
  template <class W>
  const W* dependOnInheritedWidgetOfExactType() {
    return static_cast<const W*>(inheritedWidget(typeid(W), true));
  }
  template <class W>
  const W* getInheritedWidgetOfExactType() {
    return static_cast<const W*>(inheritedWidget(typeid(W), false));
  }
  // The nearest render object at or below this place (null before layout).
  RenderObject* findRenderObject();
  // Visits the ancestors' elements, nearest first; return false to stop.
  void visitAncestorElements(const std::function<bool(Element&)>& visitor);

 protected:
  StateBase* findAncestorState(bool (*match)(StateBase*), bool outermost);
  const Widget* inheritedWidget(std::type_index type, bool depend);
};

class StatelessWidget : public Widget {
 public:
  using Widget::Widget;
  virtual WidgetRef build(BuildContext& context) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class StatefulWidget : public Widget {
 public:
  using Widget::Widget;
  virtual std::unique_ptr<StateBase> createState() const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class StateBase {
 public:
  virtual ~StateBase() = default;
  virtual void initState() {}
  virtual void didChangeDependencies() {}
  virtual WidgetRef build(BuildContext& context) = 0;
  virtual void deactivate() {}
  virtual void dispose() {}

  // Runs fn at once and marks the element dirty: it is built again in the
  // next frame, once however many setState calls come before it.
  void setState(const std::function<void()>& fn = {});
  bool mounted() const { return element_ != nullptr && mountedFlag_; }
  BuildContext& context() const;
  // Expires at dispose. The state object itself goes away with its element
  // at the end of that frame, so work that outlives a screen (a pending
  // result it awaits) checks this token before touching the state.
  std::weak_ptr<const void> lifetimeToken() const { return lifetime_; }

 protected:
  const Widget& widgetBase() const;
  virtual void didUpdateWidgetBase(const Widget& oldWidget) {}

 private:
  friend class StatefulElement;
  StatefulElement* element_ = nullptr;
  bool mountedFlag_ = false;
  std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
};

// The state of a stateful widget W.
template <class W>
class State : public StateBase {
 public:
  const W& widget() const { return static_cast<const W&>(widgetBase()); }
  // The parent rebuilt with a new widget for this state; widget() is the new one.
  virtual void didUpdateWidget(const W& oldWidget) {}

 private:
  void didUpdateWidgetBase(const Widget& oldWidget) final { didUpdateWidget(static_cast<const W&>(oldWidget)); }
};

// Data for descendants; see BuildContext::dependOnInheritedWidgetOfExactType.
class InheritedWidget : public Widget {
 public:
  InheritedWidget(Key key, WidgetRef child) : Widget(std::move(key)), child_(std::move(child)) {}
  explicit InheritedWidget(WidgetRef child) : child_(std::move(child)) {}
  const WidgetRef& child() const { return child_; }
  // Whether dependents must rebuild when this replaces `oldWidget`.
  virtual bool updateShouldNotify(const InheritedWidget& oldWidget) const = 0;
  std::unique_ptr<Element> createElement() const override;

 private:
  WidgetRef child_;
};

// Sets layout data (flex, position) on the render object of its child for the
// nearest render-object ancestor (Expanded in a Row, Positioned in a Stack).
class ParentDataWidget : public Widget {
 public:
  ParentDataWidget(Key key, WidgetRef child) : Widget(std::move(key)), child_(std::move(child)) {}
  const WidgetRef& child() const { return child_; }
  // Writes the data; returns whether anything changed.
  virtual bool applyParentData(RenderObject& renderObject) const = 0;
  std::unique_ptr<Element> createElement() const override;

 private:
  WidgetRef child_;
};

class RenderObjectWidget : public Widget {
 public:
  using Widget::Widget;
  virtual std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const = 0;
  // Copies this widget's configuration to an existing render object; setters
  // mark layout or paint dirty only when a value changes.
  virtual void updateRenderObject(BuildContext& context, RenderObject& renderObject) const {}
};

class LeafRenderObjectWidget : public RenderObjectWidget {
 public:
  using RenderObjectWidget::RenderObjectWidget;
  std::unique_ptr<Element> createElement() const override;
};

class SingleChildRenderObjectWidget : public RenderObjectWidget {
 public:
  SingleChildRenderObjectWidget(Key key, WidgetRef child) : RenderObjectWidget(std::move(key)), child_(std::move(child)) {}
  const WidgetRef& child() const { return child_; }
  std::unique_ptr<Element> createElement() const override;

 private:
  WidgetRef child_;
};

class MultiChildRenderObjectWidget : public RenderObjectWidget {
 public:
  MultiChildRenderObjectWidget(Key key, WidgetList children)
      : RenderObjectWidget(std::move(key)), children_(std::move(children)) {}
  const WidgetList& children() const { return children_; }
  std::unique_ptr<Element> createElement() const override;

 private:
  WidgetList children_;
};

// Builds its child from a function, giving it a context below this place.
class Builder : public StatelessWidget {
 public:
  explicit Builder(WidgetBuilder builder, Key key = {}) : StatelessWidget(std::move(key)), builder_(std::move(builder)) {}
  WidgetRef build(BuildContext& context) const override { return builder_(context); }

 private:
  WidgetBuilder builder_;
};

}  // namespace ui
