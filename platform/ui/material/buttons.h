#pragma once
// Material buttons.
//
//   TextButton({.onPressed = fn, .child = Text("Export CSV")})      bar and dialog buttons
//   ElevatedButton({.onPressed = fn, .child = Text("Add Record")})  a panel's main action
//
// A button without onPressed is disabled: dimmed, not focusable, deaf to
// input. An enabled one shows a state layer while hovered, focused or
// pressed, and activates on a tap or, when focused, on Enter or Space. Its
// child's text defaults to 14 px, medium weight, in the button's foreground
// colour (the child's own style wins).

#include <functional>
#include <optional>

#include "platform/ui/focus.h"
#include "platform/ui/material/button_style.h"
#include "platform/ui/widget.h"

namespace ui {

struct ButtonOptions {
  Key key;
  std::function<void()> onPressed;  // empty: disabled
  std::optional<Color> foregroundColor;
  std::optional<Color> backgroundColor;
  FocusNode* focusNode = nullptr;  // not owned; null: the button makes one
  bool autofocus = false;
  WidgetRef child;
};

class ButtonBase : public StatefulWidget {
 public:
  ButtonBase(ButtonKind kind, ButtonOptions options)
      : StatefulWidget(options.key), kind_(kind), options_(std::move(options)) {}
  ButtonKind kind() const { return kind_; }
  const ButtonOptions& options() const { return options_; }
  bool enabled() const { return static_cast<bool>(options_.onPressed); }
  std::unique_ptr<StateBase> createState() const override;

 private:
  ButtonKind kind_;
  ButtonOptions options_;
};

class TextButton : public ButtonBase {
 public:
  explicit TextButton(ButtonOptions options) : ButtonBase(ButtonKind::text, std::move(options)) {}
};

class ElevatedButton : public ButtonBase {
 public:
  explicit ElevatedButton(ButtonOptions options) : ButtonBase(ButtonKind::elevated, std::move(options)) {}
};

}  // namespace ui
