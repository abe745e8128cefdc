#pragma once
// Keyboard focus.
//
// FocusNodes form a tree that follows the widget tree (Focus and FocusScope
// widgets attach them). One node at a time has the primary focus; key and
// character events go to it first and then to its ancestors until a handler
// returns handled. A FocusScopeNode remembers which of its descendants had
// focus last, so focusing a scope (a page, a dialog) restores that node.
// Tab and Shift+Tab that no node handles move the focus to the next or
// previous traversable node of the current scope, in tree order, wrapping.
//
// Lifetime: a node is owned by whoever made it (usually a Focus widget's
// state, or a control's state that passes it in). Detaching a node that has
// focus moves the focus to its enclosing scope. UI thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/change_notifier.h"
#include "platform/ui/key_event.h"

namespace ui {

class Element;
class FocusManager;
class FocusScopeNode;

class FocusNode : public ChangeNotifier {
 public:
  explicit FocusNode(std::string debugLabel = {});
  ~FocusNode() override;

  const std::string& debugLabel() const { return debugLabel_; }
  FocusNode* parent() const { return parent_; }
  const std::vector<FocusNode*>& children() const { return children_; }
  virtual bool isScope() const { return false; }
  FocusScopeNode* enclosingScope() const;

  // A node that cannot request focus is skipped and never focused (a
  // disabled field). Turning it off while focused gives the focus up.
  bool canRequestFocus() const { return canRequestFocus_; }
  void setCanRequestFocus(bool value);
  bool skipTraversal() const { return skipTraversal_; }
  void setSkipTraversal(bool value) { skipTraversal_ = value; }

  bool hasPrimaryFocus() const;
  // This node or a descendant has the primary focus.
  bool hasFocus() const;
  void requestFocus();
  void unfocus();

  // Handlers: return handled to stop the event from reaching ancestors.
  std::function<KeyEventResult(FocusNode&, const KeyEvent&)> onKeyEvent;
  std::function<KeyEventResult(FocusNode&, uint32_t codePoint)> onCharEvent;

  // Listeners (ChangeNotifier) are called after hasFocus() changed.

  // Tree maintenance (Focus widgets call these).
  void attach(FocusNode* parent, FocusManager* manager, Element* context);
  void detach();
  bool attached() const { return manager_ != nullptr; }
  Element* context() const { return context_; }
  FocusManager* manager() const { return manager_; }

 protected:
  friend class FocusManager;
  void notify() { notifyListeners(); }
  std::string debugLabel_;
  FocusNode* parent_ = nullptr;
  std::vector<FocusNode*> children_;
  FocusManager* manager_ = nullptr;
  Element* context_ = nullptr;
  bool canRequestFocus_ = true;
  bool skipTraversal_ = false;
};

class FocusScopeNode : public FocusNode {
 public:
  using FocusNode::FocusNode;
  bool isScope() const override { return true; }
  // The descendant that had focus last, if it is still attached.
  FocusNode* focusedChild() const;

 private:
  friend class FocusManager;
  friend class FocusNode;
  std::vector<FocusNode*> history_;
};

class FocusManager {
 public:
  FocusManager();
  ~FocusManager();
  FocusScopeNode& rootScope() { return rootScope_; }
  FocusNode* primaryFocus() const { return primary_; }

  // Focuses `node` (a scope: its last focused child, or itself).
  void requestFocus(FocusNode* node);
  // Dispatches to the primary focus and its ancestors; unhandled Tab
  // traverses. Returns whether someone handled it.
  bool handleKey(const KeyEvent& event);
  bool handleChar(uint32_t codePoint);
  // Moves focus to the next (or previous) traversable node of the current scope.
  bool traverse(bool forward);
  // Traversable nodes of a scope in tree order, onstage only.
  std::vector<FocusNode*> traversalOrder(FocusScopeNode& scope) const;

  // Whether the view (window) has the system focus.
  bool windowFocused() const { return windowFocused_; }
  void setWindowFocused(bool focused) { windowFocused_ = focused; }

 private:
  friend class FocusNode;
  void nodeDetached(FocusNode* node);
  void setPrimary(FocusNode* node);
  FocusScopeNode rootScope_{"root"};
  FocusNode* primary_ = nullptr;
  bool windowFocused_ = true;
};

}  // namespace ui
