#pragma once
// Navigation: a stack of routes, each a page or a dialog over the ones below.
//
// The top opaque route and everything above it are painted and hit-tested;
// routes below keep their elements and states (nothing of them is rebuilt by
// a push or pop) but are neither painted nor hit. A popped route's subtree is
// unmounted at the end of the next build pass, which runs its states'
// dispose(); its popped() future completes at the pop.
//
// Tickers: a covered route's page sits under TickerMode(false).
//
// Focus: each route has a focus scope that takes the focus when the route
// is first built and gives it back to the route below when popped.
//
// When the Navigator widget itself is rebuilt with a new configuration (its
// app shell rebuilt), every route's page is built again, so a shell's home
// follows its parent's state.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/future.h"
#include "platform/ui/color.h"
#include "platform/ui/focus.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

class NavigatorState;

class Route : public std::enable_shared_from_this<Route> {
 public:
  virtual ~Route() = default;
  // Covers the whole screen: routes below are not painted.
  virtual bool opaque() const = 0;
  virtual WidgetRef buildPage(BuildContext& context) = 0;
  // Key handling of the route's scope (a dialog's Escape).
  virtual KeyEventResult handleKey(const KeyEvent& event) { return KeyEventResult::ignored; }

  NavigatorState* navigator() const { return navigator_; }
  bool isActive() const { return navigator_ != nullptr; }
  FocusScopeNode& focusScope() { return scope_; }
  // Completes when the route is popped (or its navigator goes away).
  async::Future<void> popped() const { return popped_->future(); }

 private:
  friend class NavigatorState;
  NavigatorState* navigator_ = nullptr;
  std::unique_ptr<async::Completer<void>> popped_;
  FocusScopeNode scope_{"route"};
};

// A full-screen page.
class PageRoute : public Route {
 public:
  explicit PageRoute(WidgetBuilder builder) : builder_(std::move(builder)) {}
  bool opaque() const override { return true; }
  WidgetRef buildPage(BuildContext& context) override { return builder_(context); }

 private:
  WidgetBuilder builder_;
};

struct MaterialPageRouteOptions {
  WidgetBuilder builder;
};
class MaterialPageRoute : public PageRoute {
 public:
  explicit MaterialPageRoute(MaterialPageRouteOptions o) : PageRoute(std::move(o.builder)) {}
};

struct DialogRouteOptions {
  WidgetBuilder builder;
  bool barrierDismissible = true;
  Color barrierColor{0x8A000000};
};

// A modal route: a barrier over the whole screen that takes every pointer
// event (a tap on it pops the route when dismissible), the content centred
// above it; Escape pops it when dismissible.
class DialogRoute : public Route {
 public:
  explicit DialogRoute(DialogRouteOptions o) : o_(std::move(o)) {}
  bool opaque() const override { return false; }
  WidgetRef buildPage(BuildContext& context) override;
  KeyEventResult handleKey(const KeyEvent& event) override;

 private:
  DialogRouteOptions o_;
};

struct NavigatorOptions {
  Key key;
  WidgetRef home;  // the first page
};

class Navigator : public StatefulWidget {
 public:
  explicit Navigator(NavigatorOptions o) : StatefulWidget(o.key), o_(std::move(o)) {}
  const NavigatorOptions& options() const { return o_; }
  std::unique_ptr<StateBase> createState() const override;

  // The nearest navigator above context, or with rootNavigator the
  // outermost one. Throws std::logic_error when there is none.
  static NavigatorState& of(BuildContext& context, bool rootNavigator = false);
  static NavigatorState* maybeOf(BuildContext& context, bool rootNavigator = false);
  static async::Future<void> push(BuildContext& context, std::shared_ptr<Route> route);
  static void pop(BuildContext& context);

 private:
  NavigatorOptions o_;
};

class NavigatorState : public State<Navigator> {
 public:
  ~NavigatorState() override;
  async::Future<void> push(std::shared_ptr<Route> route);
  // Pops the top route (not the last one).
  void pop();
  bool canPop() const { return routes_.size() > 1; }
  // Removes a route wherever it is (a dialog dismissing itself).
  void removeRoute(Route* route);
  const std::vector<std::shared_ptr<Route>>& routes() const { return routes_; }

  void initState() override;
  void didUpdateWidget(const Navigator& old) override;
  void dispose() override;
  WidgetRef build(BuildContext& context) override;

 private:
  void attach(const std::shared_ptr<Route>& route);
  std::vector<std::shared_ptr<Route>> routes_;
  struct Entry {
    int generation = -1;
    bool onstage = false;
    WidgetRef widget;
  };
  std::map<const Route*, Entry> entries_;
  int generation_ = 0;
};

// Opens a dialog on the outermost navigator above context. The dialog is
// built with the Theme and DefaultTextStyle that hold at context.
async::Future<void> showDialog(BuildContext& context, WidgetBuilder builder, bool barrierDismissible = true);

struct ModalBarrierOptions {
  Key key;
  Color color{0x8A000000};
  bool dismissible = true;
  std::function<void()> onDismiss;
};
// Fills its area and takes every pointer event in it.
class ModalBarrier : public StatelessWidget {
 public:
  explicit ModalBarrier(ModalBarrierOptions o) : StatelessWidget(o.key), o_(std::move(o)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  ModalBarrierOptions o_;
};

// The stack of route entries: paints and hit-tests from the top opaque one up.
class RenderRouteStack : public RenderContainerBox {
 public:
  void setOpaque(std::vector<bool> opaque);
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestChildren(HitTestResult& result, Offset position) override;
  bool paintsChild(const RenderObject& child) const override;
  std::string debugName() const override { return "RenderRouteStack"; }

 protected:
  void performLayout() override;

 private:
  size_t firstVisible() const;
  std::vector<bool> opaque_;
};

}  // namespace ui
