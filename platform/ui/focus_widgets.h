#pragma once
// Widgets that put focus nodes into the focus tree.
//
//   Focus({.focusNode = &node, .onKeyEvent = ..., .child = ...})
//   FocusScope({.node = &scopeNode, .child = ...})
//
// A Focus without a node makes its own. The node's parent is the node of the
// nearest enclosing Focus/FocusScope (the root scope at the top). With
// focusOnTap a press on the child's area focuses the node (text fields).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/focus.h"
#include "platform/ui/widget.h"

namespace ui {

// Marks the place of a focus node in the element tree; the nearest one is
// the parent of nodes attached below it.
class FocusMarker : public InheritedWidget {
 public:
  FocusMarker(FocusNode* node, WidgetRef child) : InheritedWidget(std::move(child)), node_(node) {}
  FocusNode* node() const { return node_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const FocusMarker&>(old).node_ != node_;
  }

 private:
  FocusNode* node_;
};

struct FocusOptions {
  Key key;
  FocusNode* focusNode = nullptr;  // not owned; null: the widget makes one
  bool autofocus = false;
  bool canRequestFocus = true;
  bool skipTraversal = false;
  bool focusOnTap = false;
  std::function<KeyEventResult(FocusNode&, const KeyEvent&)> onKeyEvent;
  std::function<KeyEventResult(FocusNode&, uint32_t)> onCharEvent;
  std::function<void(bool hasFocus)> onFocusChange;
  std::string debugLabel;
  WidgetRef child;
};

class Focus : public StatefulWidget {
 public:
  explicit Focus(FocusOptions options) : StatefulWidget(options.key), options_(std::move(options)) {}
  const FocusOptions& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;
  // The node of the nearest enclosing Focus (null when none).
  static FocusNode* of(BuildContext& context);

 private:
  FocusOptions options_;
};

struct FocusScopeOptions {
  Key key;
  FocusScopeNode* node = nullptr;  // not owned; null: the widget makes one
  bool autofocus = false;
  std::function<KeyEventResult(FocusNode&, const KeyEvent&)> onKeyEvent;
  std::string debugLabel;
  WidgetRef child;
};

class FocusScope : public StatefulWidget {
 public:
  explicit FocusScope(FocusScopeOptions options) : StatefulWidget(options.key), options_(std::move(options)) {}
  const FocusScopeOptions& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;

 private:
  FocusScopeOptions options_;
};

}  // namespace ui
