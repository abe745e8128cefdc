/*
 * Connects widgets to the focus tree: Focus and FocusScope states each hold a node, either the one
 * passed in the options or one they create and own, and apply the options to it. Each build
 * re-attaches the node below the nearest enclosing FocusMarker's node, then wraps the child in a
 * marker for its own node so that nodes further down take it as parent. Autofocus is requested
 * once, in the first build.
 */
#include "platform/ui/focus_widgets.h"

#include "platform/ui/element.h"
#include "platform/ui/input_widgets.h"

namespace ui {

namespace {

FocusManager* managerOf(BuildContext& context) {
  // Null when the element has no owner; attachAt then leaves the node unattached.
  BuildOwner* owner = context.element().owner();
  return owner ? owner->focusManager : nullptr;
}

// Attaches `node` below the nearest enclosing focus node of `context`.
void attachAt(BuildContext& context, FocusNode* node) {
  FocusManager* manager = managerOf(context);
  if (!manager) return;
  FocusNode* parent = nullptr;
  // The root scope gets a null parent; any other node goes under the nearest marker's node, or
  // under the root scope when there is none.
  if (node != &manager->rootScope()) {
    auto* marker = context.getInheritedWidgetOfExactType<FocusMarker>();
    parent = marker ? marker->node() : &manager->rootScope();
  }
  node->attach(parent, manager, &context.element());
}

class FocusState : public State<Focus> {
 public:
  void initState() override {
    adopt();
    autofocusPending_ = widget().options().autofocus;
  }
  void didUpdateWidget(const Focus& old) override {
    // A different node: drop the listener and the old node, then take up the new one; otherwise
    // only the options are reapplied.
    if (old.options().focusNode != widget().options().focusNode) {
      release();
      adopt();
    } else {
      configure();
    }
  }
  void dispose() override { release(); }

  WidgetRef build(BuildContext& context) override {
    attachAt(context, node_);
    // Requested here rather than in initState so the node has been attached first.
    if (autofocusPending_) {
      autofocusPending_ = false;
      node_->requestFocus();
    }
    WidgetRef child = widget().options().child;
    if (widget().options().focusOnTap) {
      FocusNode* node = node_;
      // Focus is requested on pointer down, before any tap completes; the lambda captures the node
      // pointer, not the state.
      child = Listener({.onPointerDown = [node](const PointerEvent&) { node->requestFocus(); }, .child = child});
    }
    return FocusMarker(node_, child);
  }

 private:
  void adopt() {
    const FocusOptions& o = widget().options();
    if (o.focusNode) {
      node_ = o.focusNode;
    } else {
      own_ = std::make_unique<FocusNode>(o.debugLabel);
      node_ = own_.get();
    }
    configure();
    // Baseline so the listener reports only real changes of hasFocus, not every notification.
    hadFocus_ = node_->hasFocus();
    listener_ = node_->addListener([this] {
      bool now = node_->hasFocus();
      if (now == hadFocus_) return;
      hadFocus_ = now;
      if (widget().options().onFocusChange) widget().options().onFocusChange(now);
    });
  }
  void configure() {
    const FocusOptions& o = widget().options();
    node_->setCanRequestFocus(o.canRequestFocus);
    node_->setSkipTraversal(o.skipTraversal);
    // A handler is replaced only when the new options supply one; an empty option keeps the
    // earlier handler.
    if (o.onKeyEvent) node_->onKeyEvent = o.onKeyEvent;
    if (o.onCharEvent) node_->onCharEvent = o.onCharEvent;
  }
  void release() {
    node_->removeListener(listener_);
    // An owned node is destroyed; a borrowed node outlives the widget, so it is detached instead.
    if (own_) {
      own_.reset();
    } else {
      node_->detach();
    }
    node_ = nullptr;
  }

  std::unique_ptr<FocusNode> own_;
  FocusNode* node_ = nullptr;
  int listener_ = 0;
  bool hadFocus_ = false;
  bool autofocusPending_ = false;
};

class FocusScopeState : public State<FocusScope> {
 public:
  void initState() override {
    if (widget().options().node) {
      node_ = widget().options().node;
    } else {
      own_ = std::make_unique<FocusScopeNode>(widget().options().debugLabel);
      node_ = own_.get();
    }
    if (widget().options().onKeyEvent) node_->onKeyEvent = widget().options().onKeyEvent;
    autofocusPending_ = widget().options().autofocus;
  }
  void didUpdateWidget(const FocusScope&) override {
    if (widget().options().onKeyEvent) node_->onKeyEvent = widget().options().onKeyEvent;
  }
  void dispose() override {
    if (own_)
      own_.reset();
    else
      node_->detach();
  }
  WidgetRef build(BuildContext& context) override {
    attachAt(context, node_);
    if (autofocusPending_) {
      autofocusPending_ = false;
      node_->requestFocus();
    }
    return FocusMarker(node_, widget().options().child);
  }

 private:
  std::unique_ptr<FocusScopeNode> own_;
  FocusScopeNode* node_ = nullptr;
  bool autofocusPending_ = false;
};

}  // namespace

std::unique_ptr<StateBase> Focus::createState() const { return std::make_unique<FocusState>(); }
std::unique_ptr<StateBase> FocusScope::createState() const { return std::make_unique<FocusScopeState>(); }

FocusNode* Focus::of(BuildContext& context) {
  // Uses the depend lookup, unlike attachAt; the result may be a FocusScope's node, since
  // FocusScopeState builds markers too.
  auto* marker = context.dependOnInheritedWidgetOfExactType<FocusMarker>();
  return marker ? marker->node() : nullptr;
}

}  // namespace ui
