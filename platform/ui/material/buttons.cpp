/*
 * ButtonState is the state object behind ButtonBase. It tracks hover and press itself and reads
 * focus from a FocusNode, which is the widget's own node when one is given and ownNode_ otherwise.
 * A listener on that node rebuilds the button on focus changes, and it is moved when the widget's
 * node changes. build feeds the masked flags to resolveButtonColors and draws a pill-shaped face.
 * Only an enabled button is wrapped in mouse, focus and gesture handling, so a disabled one takes
 * no input.
 */
#include "platform/ui/material/buttons.h"

#include "platform/ui/basic.h"
#include "platform/ui/focus_widgets.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/key_event.h"
#include "platform/ui/text.h"

namespace ui {

namespace {

constexpr float kMinWidth = 64;
// With a corner radius of kHeight / 2 = 20, the face is a pill at least 64 by 40.
constexpr float kHeight = 40;

class ButtonState : public State<ButtonBase> {
 public:
  void initState() override {
    focusListener_ = node().addListener([this] {
      // The mounted check keeps a late notification from calling setState on a state that is no
      // longer mounted.
      if (mounted()) setState();
    });
    // A disabled button cannot take focus.
    node().setCanRequestFocus(widget().enabled());
  }
  void didUpdateWidget(const ButtonBase& old) override {
    if (old.options().focusNode != widget().options().focusNode) {
      (old.options().focusNode ? old.options().focusNode : &ownNode_)->removeListener(focusListener_);
      focusListener_ = node().addListener([this] {
        if (mounted()) setState();
      });
    }
    node().setCanRequestFocus(widget().enabled());
    // The press is cleared so a button that is enabled again does not show as pressed.
    if (!widget().enabled()) pressed_ = false;
  }
  void dispose() override { node().removeListener(focusListener_); }

  WidgetRef build(BuildContext& context) override {
    const auto& o = widget().options();
    const bool enabled = widget().enabled();
    // Each flag is masked by enabled, so a disabled button gets no overlay.
    const ButtonInteraction s{enabled, hovered_ && enabled, node().hasPrimaryFocus() && enabled, pressed_ && enabled};
    const ButtonColors colors =
        resolveButtonColors(widget().kind(), MaterialColors::of(context), s, o.foregroundColor, o.backgroundColor);
    // Horizontal padding is 24 for elevated buttons and 12 for text buttons.
    const float padX = widget().kind() == ButtonKind::elevated ? 24 : 12;

    WidgetRef face = ConstrainedBox({.constraints = {kMinWidth, kInfinity, kHeight, kInfinity},
                                     .child = DecoratedBox({
                                         .decoration = {.color = colors.background, .borderRadius = kHeight / 2},
                                         .child = Padding(EdgeInsets::symmetric(padX, 0),
                                                          Center(DefaultTextStyle(
                                                              TextStyle{.fontSize = 14,
                                                                        .fontWeight = FontWeight::w500(),
                                                                        .color = colors.foreground},
                                                              o.child))),
                                     })});
    // Keep the face only as wide as its content, centred in the space it gets.
    face = Align(AlignOptions{.widthFactor = 1, .heightFactor = 1, .child = face});
    // A disabled button gets the bare face, with no hover, focus or tap handling.
    if (!enabled) return face;
    return MouseRegion({
        .onEnter = [this](const PointerEvent&) { setHovered(true); },
        .onExit = [this](const PointerEvent&) { setHovered(false); },
        .cursor = TM_CURSOR_HAND,
        .child = Focus({
            .focusNode = &node(),
            .autofocus = o.autofocus,
            .onKeyEvent = [this](FocusNode&, const KeyEvent& e) { return key(e); },
            .debugLabel = "Button",
            .child = GestureDetector({
                .behavior = HitTestBehavior::opaque,
                .onTap = [this] { activate(); },
                .onTapDown = [this](const TapDetails&) { setPressed(true); },
                .onTapUp = [this](const TapDetails&) { setPressed(false); },
                .onTapCancel = [this] { setPressed(false); },
                .child = face,
            }),
        }),
    });
  }

 private:
  FocusNode& node() { return widget().options().focusNode ? *widget().options().focusNode : ownNode_; }

  void setHovered(bool h) {
    if (h != hovered_) setState([&] { hovered_ = h; });
  }
  void setPressed(bool p) {
    if (p != pressed_) setState([&] { pressed_ = p; });
  }
  void activate() {
    // The handler may rebuild or even remove this button: copy it first.
    auto handler = widget().options().onPressed;
    // A button with no handler does nothing on activation.
    if (handler) handler();
  }
  KeyEventResult key(const KeyEvent& e) {
    // Only a key-down with no modifiers counts.
    if (!e.isDown() || e.modifiers != 0) return KeyEventResult::ignored;
    if (e.keyCode != keys::enter && e.keyCode != keys::space) return KeyEventResult::ignored;
    // An auto-repeat is still reported as handled, so holding Enter or Space fires once without
    // passing the repeats on.
    if (!e.repeat) activate();
    return KeyEventResult::handled;
  }

  FocusNode ownNode_{"Button"};
  // Holds the id from addListener, so the same listener can be removed later.
  int focusListener_ = 0;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace

std::unique_ptr<StateBase> ButtonBase::createState() const { return std::make_unique<ButtonState>(); }

}  // namespace ui
