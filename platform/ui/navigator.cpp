/*
 * Keeps a stack of routes and turns it into widgets. NavigatorState holds the routes as shared
 * pointers, plus one cached RouteEntry widget per route in entries_. build hands these to a
 * RouteStackWidget, whose RenderRouteStack lays out every entry at full size but paints and
 * hit-tests only from the topmost opaque route upward. push attaches a route and schedules a
 * build. removeRoute detaches a route, hands focus to the new top when the top one left, and
 * completes the route's popped future. showDialog captures the caller's theme and text style and
 * pushes a DialogRoute on the outermost navigator.
 */
#include "platform/ui/navigator.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/animation.h"
#include "platform/ui/basic.h"
#include "platform/ui/element.h"
#include "platform/ui/focus_widgets.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/painting_context.h"
#include "platform/ui/stack.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace ui {

namespace {

class RouteStackWidget : public MultiChildRenderObjectWidget {
 public:
  // opaque holds one flag per child, in the same bottom-to-top order.
  RouteStackWidget(WidgetList children, std::vector<bool> opaque)
      : MultiChildRenderObjectWidget({}, std::move(children)), opaque_(std::move(opaque)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override {
    auto r = std::make_unique<RenderRouteStack>();
    r->setOpaque(opaque_);
    return r;
  }
  void updateRenderObject(BuildContext&, RenderObject& r) const override {
    static_cast<RenderRouteStack&>(r).setOpaque(opaque_);
  }

 private:
  std::vector<bool> opaque_;
};

// One route's place in the stack: its page under the route's focus scope
// and a TickerMode that is off while the route is covered. The page is built
// when the entry first appears and again only for a new navigator
// configuration (generation), so pushes and pops do not rebuild it.
class RouteEntry : public StatefulWidget {
 public:
  // The key comes from the route's address, so each entry's element and state stay with their
  // route while routes around it are added or removed.
  RouteEntry(std::shared_ptr<Route> route, int generation, bool onstage)
      : StatefulWidget(Key(static_cast<long long>(reinterpret_cast<uintptr_t>(route.get())))),
        route(std::move(route)),
        generation(generation),
        onstage(onstage) {}
  std::shared_ptr<Route> route;
  int generation;
  bool onstage;
  std::unique_ptr<StateBase> createState() const override;
};

class RouteEntryState : public State<RouteEntry> {
 public:
  void didUpdateWidget(const RouteEntry& old) override {
    // A new generation drops the cached page, so the next build calls buildPage again.
    if (old.generation != widget().generation) page_ = WidgetRef();
  }
  WidgetRef build(BuildContext& context) override {
    Route* route = widget().route.get();
    // The page is built once and reused, so rebuilding the entry for a changed onstage flag does
    // not rebuild the page.
    if (!page_) page_ = route->buildPage(context);
    // autofocus lets the route's scope take focus when the entry is first built.
    return RepaintBoundary(FocusScope({.node = &route->focusScope(),
                                       .autofocus = true,
                                       .onKeyEvent = [route](FocusNode&, const KeyEvent& e) { return route->handleKey(e); },
                                       .debugLabel = "route",
                                       .child = TickerMode(widget().onstage, page_)}));
  }

 private:
  WidgetRef page_;
};

std::unique_ptr<StateBase> RouteEntry::createState() const { return std::make_unique<RouteEntryState>(); }

class NavigatorStateImpl;

}  // namespace

// ---- RenderRouteStack ---------------------------------------------------------------

void RenderRouteStack::setOpaque(std::vector<bool> opaque) {
  if (opaque == opaque_) return;
  opaque_ = std::move(opaque);
  markNeedsPaint();
}

size_t RenderRouteStack::firstVisible() const {
  // Only indices present in both lists are considered.
  size_t n = std::min(children_.size(), opaque_.size());
  // Scans down from the top for the topmost opaque route; with none it returns 0, so every route
  // is painted. For example, flags {true, false, false} give 0 and all three are drawn.
  for (size_t i = n; i-- > 0;)
    if (opaque_[i]) return i;
  return 0;
}

void RenderRouteStack::performLayout() {
  setSize(constraints().biggest());
  for (RenderBox* c : children_) {
    // Every child is laid out tight at full size, including covered ones, so a covered page keeps
    // its layout.
    c->layout(BoxConstraints::tight(size_));
    c->parentData().offset = {};
  }
}

bool RenderRouteStack::paintsChild(const RenderObject& child) const {
  size_t first = firstVisible();
  for (size_t i = first; i < children_.size(); ++i)
    if (children_[i] == &child) return true;
  return false;
}

void RenderRouteStack::paint(PaintingContext& context, Offset offset) {
  for (size_t i = firstVisible(); i < children_.size(); ++i) context.paintChild(*children_[i], offset);
}

bool RenderRouteStack::hitTestChildren(HitTestResult& result, Offset position) {
  size_t first = firstVisible();
  // Top first: the first child that takes the hit wins, so a dialog's barrier is hit before the
  // page below. Children under firstVisible are never tried.
  for (size_t i = children_.size(); i-- > first;) {
    if (children_[i]->hitTest(result, position)) return true;
  }
  return false;
}

// ---- Routes -----------------------------------------------------------------------------

WidgetRef DialogRoute::buildPage(BuildContext& context) {
  // The barrier holds a raw route pointer, so it removes the route only while the route is still
  // attached to a navigator.
  Route* self = this;
  return Stack({.fit = StackFit::expand,
                .children = {ModalBarrier({.color = o_.barrierColor,
                                           .dismissible = o_.barrierDismissible,
                                           .onDismiss =
                                               [self] {
                                                 if (self->navigator()) self->navigator()->removeRoute(self);
                                               }}),
                             Center(o_.builder(context))}});
}

KeyEventResult DialogRoute::handleKey(const KeyEvent& e) {
  // Only key-down of Escape counts, and only for a dismissible dialog that is still on a
  // navigator.
  if (e.isDown() && e.keyCode == keys::escape && o_.barrierDismissible && navigator()) {
    navigator()->removeRoute(this);
    return KeyEventResult::handled;
  }
  return KeyEventResult::ignored;
}

WidgetRef ModalBarrier::build(BuildContext&) const {
  auto onDismiss = o_.onDismiss;
  bool dismissible = o_.dismissible;
  return GestureDetector({.behavior = HitTestBehavior::opaque,
                          .onTap =
                              [dismissible, onDismiss] {
                                if (dismissible && onDismiss) onDismiss();
                              },
                          .child = SizedBox::expand(ColoredBox(o_.color))});
}

// ---- Navigator ----------------------------------------------------------------------------

std::unique_ptr<StateBase> Navigator::createState() const { return std::make_unique<NavigatorState>(); }

NavigatorState* Navigator::maybeOf(BuildContext& context, bool rootNavigator) {
  // On the navigator's own element, that navigator is the nearest one. With rootNavigator the
  // ancestor search runs, and this element's own navigator is the fallback when nothing lies
  // above.
  if (auto* self = dynamic_cast<NavigatorState*>(context.element().state()); self && !rootNavigator) return self;
  NavigatorState* found = context.findAncestorStateOfType<NavigatorState>(rootNavigator);
  if (!found) found = dynamic_cast<NavigatorState*>(context.element().state());
  return found;
}

NavigatorState& Navigator::of(BuildContext& context, bool rootNavigator) {
  NavigatorState* n = maybeOf(context, rootNavigator);
  if (!n) throw std::logic_error("Navigator::of: no Navigator above this place (" + context.widget().typeName() + ")");
  return *n;
}

async::Future<void> Navigator::push(BuildContext& context, std::shared_ptr<Route> route) {
  return of(context).push(std::move(route));
}

void Navigator::pop(BuildContext& context) { of(context).pop(); }

NavigatorState::~NavigatorState() = default;

void NavigatorState::attach(const std::shared_ptr<Route>& route) {
  route->navigator_ = this;
  // Each attach gets a fresh completer for popped().
  route->popped_ = std::make_unique<async::Completer<void>>();
  routes_.push_back(route);
}

void NavigatorState::initState() {
  NavigatorState* self = this;
  // The builder reads the current widget's home on every build, so after a generation bump the
  // page follows the new configuration.
  auto home = std::make_shared<PageRoute>([self](BuildContext&) { return self->widget().options().home; });
  attach(home);
}

void NavigatorState::didUpdateWidget(const Navigator&) {
  // A new configuration: every page is built again.
  ++generation_;
}

async::Future<void> NavigatorState::push(std::shared_ptr<Route> route) {
  attach(route);
  auto f = route->popped();
  setState();
  return f;
}

void NavigatorState::pop() {
  // The last route is never popped.
  if (!canPop()) return;
  removeRoute(routes_.back().get());
}

void NavigatorState::removeRoute(Route* route) {
  auto it = std::find_if(routes_.begin(), routes_.end(), [&](auto& r) { return r.get() == route; });
  if (it == routes_.end()) return;
  std::shared_ptr<Route> gone = *it;
  // Whether the route was on top is decided before the erase invalidates the iterator.
  bool wasTop = it + 1 == routes_.end();
  routes_.erase(it);
  // Dropping the cached entry leaves the route out of the next build, which unmounts its subtree.
  entries_.erase(gone.get());
  gone->navigator_ = nullptr;
  // Focus moves only when the top route leaves; removing a covered route leaves focus where it is.
  if (wasTop && !routes_.empty()) routes_.back()->focusScope().requestFocus();
  setState();
  // Completes last, after the route is detached and a build is scheduled, so a waiter sees the
  // route inactive.
  if (gone->popped_) gone->popped_->complete();
}

void NavigatorState::dispose() {
  for (auto& r : routes_) {
    r->navigator_ = nullptr;
    // Every route still on the stack has its popped future completed, so no waiter is left
    // pending.
    if (r->popped_) r->popped_->complete();
  }
  routes_.clear();
  entries_.clear();
}

WidgetRef NavigatorState::build(BuildContext&) {
  WidgetList children;
  std::vector<bool> opaque;
  size_t firstOnstage = 0;
  for (size_t i = 0; i < routes_.size(); ++i)
    if (routes_[i]->opaque()) firstOnstage = i;
  for (size_t i = 0; i < routes_.size(); ++i) {
    auto& r = routes_[i];
    bool onstage = i >= firstOnstage;
    auto& entry = entries_[r.get()];
    // The cached widget is reused unless the generation or the onstage flag changed, so a push or
    // pop hands the same RouteEntry back for unchanged routes.
    if (!entry.widget || entry.generation != generation_ || entry.onstage != onstage)
      entry = {generation_, onstage, RouteEntry(r, generation_, onstage)};
    children.push_back(entry.widget);
    opaque.push_back(r->opaque());
  }
  return RouteStackWidget(std::move(children), std::move(opaque));
}

async::Future<void> showDialog(BuildContext& context, WidgetBuilder builder, bool barrierDismissible) {
  // The dialog always goes on the outermost navigator, while the theme and text style are taken
  // from the caller's own place.
  NavigatorState& nav = Navigator::of(context, true);
  ThemeData theme = Theme::of(context);
  TextStyle text = DefaultTextStyle::of(context);
  auto route = std::make_shared<DialogRoute>(DialogRouteOptions{
      .builder = [theme, text, builder](BuildContext&) -> WidgetRef {
        return Theme(theme, DefaultTextStyle(text, Builder(builder)));
      },
      .barrierDismissible = barrierDismissible});
  return nav.push(route);
}

}  // namespace ui
