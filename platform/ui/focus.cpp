/*
 * Maintains a tree of FocusNodes and the FocusManager that holds the single primary focus. Nodes
 * link to their parents and children by raw pointers. A node has focus when it is the primary or
 * lies on the primary's parent chain. Each scope keeps a history of nodes focused beneath it, most
 * recent last, and focusing a scope goes to its latest usable entry. setPrimary is where primary_
 * changes, histories update, and nodes whose focus changed are notified. Key and char events
 * bubble from the primary up to the root, and an unhandled Tab moves focus in element-tree order.
 */
#include "platform/ui/focus.h"

#include <algorithm>

#include "platform/ui/element.h"
#include "platform/ui/focus_widgets.h"
#include "platform/ui/render_object.h"

namespace ui {

// ---- FocusNode ----------------------------------------------------------------

FocusNode::FocusNode(std::string debugLabel) : debugLabel_(std::move(debugLabel)) {}

FocusNode::~FocusNode() {
  // Detaching first takes this node out of the manager, the histories and its parent's child list.
  // The children then get a null parent_ so they do not point at this node.
  detach();
  for (FocusNode* c : children_) c->parent_ = nullptr;
}

FocusScopeNode* FocusNode::enclosingScope() const {
  for (FocusNode* p = parent_; p; p = p->parent_)
    if (p->isScope()) return static_cast<FocusScopeNode*>(p);
  return nullptr;
}

void FocusNode::setCanRequestFocus(bool value) {
  if (canRequestFocus_ == value) return;
  canRequestFocus_ = value;
  // Disabling the primary node hands focus to its enclosing scope through unfocus.
  if (!value && hasPrimaryFocus()) unfocus();
}

bool FocusNode::hasPrimaryFocus() const { return manager_ && manager_->primary_ == this; }

bool FocusNode::hasFocus() const {
  if (!manager_) return false;
  for (FocusNode* n = manager_->primary_; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

void FocusNode::requestFocus() {
  if (manager_) manager_->requestFocus(this);
}

void FocusNode::unfocus() {
  if (!manager_ || !hasFocus()) return;
  FocusScopeNode* scope = enclosingScope();
  if (scope) {
    // Removed from the scope's history so that focusing the scope later does not return to this
    // node.
    scope->history_.erase(std::remove(scope->history_.begin(), scope->history_.end(), this), scope->history_.end());
    manager_->setPrimary(scope);
  } else {
    manager_->setPrimary(nullptr);
  }
}

void FocusNode::attach(FocusNode* parent, FocusManager* manager, Element* context) {
  context_ = context;
  // The context is updated even when the links are unchanged.
  if (parent_ == parent && manager_ == manager) return;
  bool hadFocus = hasFocus();
  if (parent_) parent_->children_.erase(std::remove(parent_->children_.begin(), parent_->children_.end(), this),
                                        parent_->children_.end());
  parent_ = parent;
  manager_ = manager;
  if (parent_) parent_->children_.push_back(this);
  // Runs setPrimary again on the same primary so that scopes on the new ancestor chain record it
  // in their histories. Before and after walk the same new chain, so no node is notified here.
  if (hadFocus && manager_) manager_->setPrimary(manager_->primary_);
}

void FocusNode::detach() {
  // An already detached node returns at once, so the destructor's detach after an explicit detach
  // does nothing.
  if (!manager_ && !parent_) return;
  // The manager is told before parent_ is cleared, because nodeDetached walks the parent chain.
  if (manager_) manager_->nodeDetached(this);
  if (parent_) parent_->children_.erase(std::remove(parent_->children_.begin(), parent_->children_.end(), this),
                                        parent_->children_.end());
  parent_ = nullptr;
  manager_ = nullptr;
  context_ = nullptr;
}

FocusNode* FocusScopeNode::focusedChild() const {
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    FocusNode* n = *it;
    if (n->attached() && n->canRequestFocus()) return n;
  }
  return nullptr;
}

// ---- FocusManager ------------------------------------------------------------------

FocusManager::FocusManager() { rootScope_.manager_ = this; }

FocusManager::~FocusManager() {
  primary_ = nullptr;
  rootScope_.manager_ = nullptr;
}

void FocusManager::requestFocus(FocusNode* node) {
  if (!node || node->manager_ != this) return;
  // Descends through scopes to their latest focusable child. The guard stops after 64 steps, and a
  // scope with no such child takes focus itself.
  for (int guard = 0; node->isScope() && guard < 64; ++guard) {
    FocusNode* child = static_cast<FocusScopeNode*>(node)->focusedChild();
    if (!child || child == node) break;
    node = child;
  }
  if (!node->canRequestFocus()) return;
  setPrimary(node);
}

void FocusManager::setPrimary(FocusNode* node) {
  std::vector<FocusNode*> before, after;
  for (FocusNode* n = primary_; n; n = n->parent_) before.push_back(n);
  for (FocusNode* n = node; n; n = n->parent_) after.push_back(n);
  primary_ = node;
  if (node) {
    // Every ancestor scope moves the node to the end of its history, not just the nearest scope.
    for (FocusNode* n = node->parent_; n; n = n->parent_) {
      if (!n->isScope()) continue;
      auto& h = static_cast<FocusScopeNode*>(n)->history_;
      h.erase(std::remove(h.begin(), h.end(), node), h.end());
      h.push_back(node);
    }
  }
  // Only nodes in exactly one of the two chains are notified. Example: moving from A to B under
  // scope S gives A and B notified, and S and the root unchanged.
  std::vector<FocusNode*> changed;
  for (FocusNode* n : before)
    if (std::find(after.begin(), after.end(), n) == after.end()) changed.push_back(n);
  for (FocusNode* n : after)
    if (std::find(before.begin(), before.end(), n) == before.end()) changed.push_back(n);
  for (FocusNode* n : changed) n->notify();
}

void FocusManager::nodeDetached(FocusNode* node) {
  FocusScopeNode* scope = node->enclosingScope();
  // Removes the node from the histories of all its ancestor scopes. If the node was the primary or
  // one of its ancestors, focus falls back to the node's enclosing scope.
  for (FocusNode* p = node->parent_; p; p = p->parent_) {
    if (!p->isScope()) continue;
    auto& h = static_cast<FocusScopeNode*>(p)->history_;
    h.erase(std::remove(h.begin(), h.end(), node), h.end());
  }
  bool lost = false;
  for (FocusNode* n = primary_; n; n = n->parent_)
    if (n == node) lost = true;
  if (lost) setPrimary(scope);
}

bool FocusManager::handleKey(const KeyEvent& event) {
  for (FocusNode* n = primary_; n; n = n->parent_) {
    // The first handler that returns handled stops the bubbling.
    if (n->onKeyEvent && n->onKeyEvent(*n, event) == KeyEventResult::handled) return true;
  }
  if (event.isDown() && event.keyCode == keys::tab && !event.control() && !event.alt()) {
    // Shift reverses the direction. The Tab press is consumed even when traverse finds no target.
    traverse(!event.shift());
    return true;
  }
  return false;
}

bool FocusManager::handleChar(uint32_t codePoint) {
  for (FocusNode* n = primary_; n; n = n->parent_) {
    if (n->onCharEvent && n->onCharEvent(*n, codePoint) == KeyEventResult::handled) return true;
  }
  return false;
}

std::vector<FocusNode*> FocusManager::traversalOrder(FocusScopeNode& scope) const {
  std::vector<FocusNode*> out;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (auto* marker = dynamic_cast<const FocusMarker*>(&e.widget())) {
      FocusNode* n = marker->node();
      // Nested scope nodes are not collected themselves, but the walk still continues into their
      // children below.
      if (n && n != &scope && !n->isScope() && n->attached() && n->canRequestFocus() && !n->skipTraversal()) {
        RenderObject* ro = e.renderObjectBelow();
        if (ro && ro->isPaintedOnScreen()) out.push_back(n);
      }
    }
    e.visitChildren(walk);
  };
  if (scope.context()) walk(*scope.context());
  return out;
}

bool FocusManager::traverse(bool forward) {
  FocusScopeNode* scope = &rootScope_;
  if (primary_) scope = primary_->isScope() ? static_cast<FocusScopeNode*>(primary_) : primary_->enclosingScope();
  if (!scope) scope = &rootScope_;
  std::vector<FocusNode*> order = traversalOrder(*scope);
  if (order.empty()) return false;
  auto it = std::find(order.begin(), order.end(), primary_);
  size_t next;
  if (it == order.end()) {
    // If the primary is not in the order, forward starts at the first node and backward at the
    // last.
    next = forward ? 0 : order.size() - 1;
  } else {
    size_t i = static_cast<size_t>(it - order.begin());
    // The index wraps both ways. Example: going backward from index 0 of 3 gives (0+3−1)%3 = 2.
    next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
  }
  requestFocus(order[next]);
  return true;
}

}  // namespace ui
