/*
 * Turns key, character and pointer input into new TextEditingValues on a controller (the widget's,
 * or one the state owns), records text edits for undo and keeps a blinking-caret timer. Each build
 * resolves colours and flags into an EditableLineLook and nests an EditableLine under Focus and
 * MouseRegion. RenderEditableLine measures code-point edges, scrolls horizontally to keep the
 * caret in view, paints border, selection, text or label or hint, and caret, and turns
 * primary-button presses and drags into byte offsets through the callbacks. The controller
 * listener calls setState, so every value change comes back down through build.
 */
#include "platform/ui/material/text_field.h"

#include <algorithm>

#include "platform/ui/focus_widgets.h"
#include "platform/ui/input_widgets.h"
#include "platform/ui/material/engine_clipboard.h"
#include "platform/ui/material/material_colors.h"
#include "platform/ui/material/text_editing_ops.h"
#include "platform/ui/painting_context.h"
#include "platform/ui/text_measurer.h"

namespace ui {

namespace {

// Shared by every field in the process; setCaretBlinks changes it and it is read only when
// showCaret starts a timer.
bool gCaretBlinks = true;

class TextFieldState : public State<TextField> {
 public:
  void initState() override {
    // The own controller exists only while the widget supplies none; controller() falls back to
    // it, so it is never null after this.
    if (!widget().options().controller) ownController_ = std::make_unique<TextEditingController>();
    listenTo(controller());
    focusListener_ = node().addListener([this] { focusChanged(); });
    node().setCanRequestFocus(widget().options().enabled);
  }

  void didUpdateWidget(const TextField& old) override {
    // The controller listened to until now: the old widget's, or the owned one.
    TextEditingController* before = old.options().controller ? old.options().controller : ownController_.get();
    if (old.options().controller != widget().options().controller) {
      before->removeListener(controllerListener_);
      // Moving to an outside controller drops the owned one; moving to none makes a fresh owned
      // one holding the previous text, so the content survives the switch.
      if (widget().options().controller)
        ownController_.reset();
      else
        ownController_ = std::make_unique<TextEditingController>(before->text());
      listenTo(controller());
    }
    if (old.options().focusNode != widget().options().focusNode) {
      // Same fallback as node(), applied to the old widget, so the listener comes off the node it
      // was added to.
      FocusNode* oldNode = old.options().focusNode ? old.options().focusNode : &ownNode_;
      oldNode->removeListener(focusListener_);
      focusListener_ = node().addListener([this] { focusChanged(); });
    }
    // Re-applied on every update so toggling enabled reaches the focus node.
    node().setCanRequestFocus(widget().options().enabled);
  }

  // Both listeners capture this, and so does the blink timer, so all three go before the state
  // does.
  void dispose() override {
    controller()->removeListener(controllerListener_);
    node().removeListener(focusListener_);
    stopBlink();
  }

  WidgetRef build(BuildContext& context) override {
    const auto& o = widget().options();
    const MaterialColors c = MaterialColors::of(context);
    // Requiring enabled makes a disabled field that still holds focus draw as unfocused.
    const bool focused = node().hasPrimaryFocus() && o.enabled;

    EditableLineLook look;
    look.value = controller()->value();
    look.hint = o.decoration.hintText;
    look.label = o.decoration.labelText;
    look.fontSize = o.style.sizeOr(16);
    look.fontWeight = o.style.weightOr(400);
    look.enabled = o.enabled;
    look.focused = focused;
    look.caretVisible = focused && caretOn_;
    const Color onSurface = c.onSurface;
    if (o.enabled) {
      look.textColor = o.style.colorOr(onSurface);
      look.hintColor = onSurface.withOpacity(emphasis::medium);
      // Hover raises the outline to 0.87 opacity; a focused border ignores hover.
      look.borderColor = focused ? c.primary : onSurface.withOpacity(hovered_ ? 0.87f : emphasis::outline);
      look.borderWidth = focused ? 2 : 1;
    } else {
      look.textColor = onSurface.withOpacity(emphasis::disabled);
      look.hintColor = onSurface.withOpacity(emphasis::disabled);
      look.borderColor = onSurface.withOpacity(emphasis::disabledContainer);
    }
    // A colour in labelStyle wins in every state; otherwise disabled, focused and resting each
    // pick their own.
    look.labelColor = o.decoration.labelStyle.color.value_or(
        !o.enabled ? onSurface.withOpacity(emphasis::disabled)
                   : focused ? c.primary : onSurface.withOpacity(emphasis::medium));
    look.caretColor = c.primary;
    look.selectionColor = c.primary.withOpacity(0.40f);
    // A fill colour without filled, or filled without a colour, paints no fill.
    if (o.decoration.filled && o.decoration.fillColor) look.fillColor = *o.decoration.fillColor;

    EditableLineCallbacks callbacks;
    callbacks.onPress = [this](size_t offset, uint32_t clicks, bool shift) { press(offset, clicks, shift); };
    callbacks.onDrag = [this](size_t offset) { drag(offset); };

    return MouseRegion({
        .onEnter = [this](const PointerEvent&) { setHovered(true); },
        .onExit = [this](const PointerEvent&) { setHovered(false); },
        .cursor = o.enabled ? TM_CURSOR_IBEAM : TM_CURSOR_ARROW,
        .child = Focus({
            .focusNode = &node(),
            .canRequestFocus = o.enabled,
            .focusOnTap = o.enabled,
            .onKeyEvent = [this](FocusNode&, const KeyEvent& e) { return key(e); },
            .onCharEvent = [this](FocusNode&, uint32_t cp) { return character(cp); },
            .debugLabel = "TextField",
            .child = EditableLine(std::move(look), std::move(callbacks)),
        }),
    });
  }

 private:
  TextEditingController* controller() const {
    return widget().options().controller ? widget().options().controller : ownController_.get();
  }
  FocusNode& node() { return widget().options().focusNode ? *widget().options().focusNode : ownNode_; }

  void listenTo(TextEditingController* c) {
    controllerListener_ = c->addListener([this] {
      // Guards against notifications arriving after unmount.
      if (mounted()) setState();
    });
  }

  void setHovered(bool h) {
    // Skips a rebuild when the pointer reports the same hover state again.
    if (hovered_ == h) return;
    setState([&] { hovered_ = h; });
  }

  // Only text changes reach undo; a selection-only change ends the typing run instead. onChanged
  // fires only when the text really differs from before.
  void commit(TextEditingValue value, bool typed = false) {
    const std::string before = controller()->text();
    if (value.text != before)
      undo_.record(controller()->value(), value, typed);
    else
      undo_.breakTyping();
    showCaret();
    controller()->setValue(std::move(value));
    if (controller()->text() != before && widget().options().onChanged) widget().options().onChanged(controller()->text());
  }

  KeyEventResult key(const KeyEvent& e) {
    // Key-ups and every key of a disabled field pass on to ancestors.
    if (!widget().options().enabled || !e.isDown()) return KeyEventResult::ignored;
    TextEditingValue v = controller()->value();
    const EditModifiers mods = EditModifiers::fromBits(e.modifiers);
    // Undo is tried before editing keys and counts as handled even with nothing to undo; it sets
    // the value directly, bypassing commit, so no new undo record is made.
    if (TextUndo::isUndoKey(e.keyCode, mods)) {
      if (undo_.undo(v)) {
        showCaret();
        controller()->setValue(std::move(v));
        if (widget().options().onChanged) widget().options().onChanged(controller()->text());
      }
      return KeyEventResult::handled;
    }
    if (applyEditingKey(v, e.keyCode, mods, &clipboard_)) {
      commit(std::move(v));
      return KeyEventResult::handled;
    }
    // Return reaches onSubmitted only when applyEditingKey did not take it, and stays ignored so
    // ancestors still see it.
    if (e.keyCode == vk::Return && widget().options().onSubmitted) widget().options().onSubmitted(controller()->text());
    return KeyEventResult::ignored;
  }

  KeyEventResult character(uint32_t cp) {
    if (!widget().options().enabled) return KeyEventResult::ignored;
    TextEditingValue v = controller()->value();
    if (!applyEditingChar(v, static_cast<char32_t>(cp))) return KeyEventResult::ignored;
    // Marks the edit as typed for undo_.record, unlike edits from editing keys.
    commit(std::move(v), /*typed=*/true);
    return KeyEventResult::handled;
  }

  void press(size_t offset, uint32_t clicks, bool shift) {
    if (!widget().options().enabled) return;
    // A press focuses the field before moving the caret.
    if (!node().hasPrimaryFocus()) node().requestFocus();
    showCaret();
    undo_.breakTyping();
    // Clicks change only the selection, so they skip commit: no undo record and no onChanged.
    controller()->setValue(gesture_.pointerDown(controller()->value(), offset, clicks, shift));
  }

  void drag(size_t offset) {
    if (!widget().options().enabled) return;
    showCaret();
    controller()->setValue(gesture_.pointerDrag(controller()->value(), offset));
  }

  void focusChanged() {
    // Focus notifications can arrive after unmount.
    if (!mounted()) return;
    if (node().hasPrimaryFocus()) {
      showCaret();
    } else {
      stopBlink();
    }
    setState();
  }

  // The caret shows at once after every edit or move, then blinks.
  void showCaret() {
    caretOn_ = true;
    stopBlink();
    if (!gCaretBlinks) return;
    // Restarted on every edit or move, so the caret stays solid for a full period before toggling.
    blink_ = async::Timer::periodic(TextField::kBlinkPeriod, [this] {
      if (!mounted()) return;
      setState([&] { caretOn_ = !caretOn_; });
    });
  }

  void stopBlink() {
    // The timer is cancelled before the pointer drops.
    if (blink_) blink_->cancel();
    blink_.reset();
  }

  std::unique_ptr<TextEditingController> ownController_;
  FocusNode ownNode_{"TextField"};
  int controllerListener_ = 0;
  int focusListener_ = 0;
  bool hovered_ = false;
  bool caretOn_ = true;
  std::shared_ptr<async::Timer> blink_;
  TextSelectionGesture gesture_;
  TextUndo undo_;
  EngineClipboard clipboard_;
};

}  // namespace

std::unique_ptr<StateBase> TextField::createState() const { return std::make_unique<TextFieldState>(); }
void TextField::setCaretBlinks(bool blinks) { gCaretBlinks = blinks; }
bool TextField::caretBlinks() { return gCaretBlinks; }

// ---- EditableLine ----------------------------------------------------------------------

std::unique_ptr<RenderObject> EditableLine::createRenderObject(BuildContext&) const {
  // The render object starts with the widget's look and callbacks; later builds go through set.
  return std::make_unique<RenderEditableLine>(look_, callbacks_);
}

void EditableLine::updateRenderObject(BuildContext&, RenderObject& r) const {
  static_cast<RenderEditableLine&>(r).set(look_, callbacks_);
}

RenderEditableLine::RenderEditableLine(EditableLineLook look, EditableLineCallbacks callbacks)
    : look_(std::move(look)), callbacks_(std::move(callbacks)) {}

void RenderEditableLine::set(EditableLineLook look, EditableLineCallbacks callbacks) {
  // Callbacks are always replaced since functions cannot be compared; the look decides whether
  // anything is redone.
  callbacks_ = std::move(callbacks);
  if (look == look_) return;
  // Value, label, font and focus changes redo layout; colours, border, hint and caret visibility
  // only repaint.
  const bool relayout = look.value != look_.value || look.label != look_.label || look.fontSize != look_.fontSize ||
                        look.fontWeight != look_.fontWeight || look.focused != look_.focused;
  look_ = std::move(look);
  if (relayout)
    markNeedsLayout();
  else
    markNeedsPaint();
}

// New fonts invalidate the measured edges and line height.
void RenderEditableLine::systemFontsDidChange() { markNeedsLayout(); }

bool RenderEditableLine::labelFloats() const {
  return look_.label && (look_.focused || !look_.value.text.empty());
}

Rect RenderEditableLine::innerRect() const {
  // Width is clamped at zero so a box narrower than the padding gives an empty inner rect.
  return Rect::fromLTWH(kPaddingX, 0, std::max(0.0f, size_.width - 2 * kPaddingX), size_.height);
}

float RenderEditableLine::textTop() const { return (size_.height - lineHeight_) / 2; }

// edges_ holds one x per code-point boundary, indexed by code-point count; e.g. byte offset 3 in
// "aé" counts 2 code points and reads edges_[2]. The index is clamped to the last edge, so offsets
// past the end map to the text's width.
float RenderEditableLine::xOfOffset(size_t byteOffset) const {
  if (edges_.empty()) return 0;
  const size_t index = std::min(codepoint::indexOf(look_.value.text, byteOffset), edges_.size() - 1);
  return edges_[index];
}

float RenderEditableLine::caretX() const { return kPaddingX + xOfOffset(look_.value.caret()) - scrollX_; }

size_t RenderEditableLine::offsetAt(float localX) const {
  // Local x becomes text x by removing the left padding and adding the scroll.
  return textedit::offsetForX(look_.value.text, edges_, localX - kPaddingX + scrollX_);
}

void RenderEditableLine::performLayout() {
  const BoxConstraints& c = constraints();
  // Unbounded width falls back to 200; the height asks for kHeight within the constraints.
  setSize(c.constrain({c.hasBoundedWidth() ? c.maxWidth : 200.0f, kHeight}));
  edges_.clear();
  // Used as is only when no text measurer is present.
  lineHeight_ = look_.fontSize * 1.2f;
  labelWidth_ = labelHeight_ = 0;
  if (TextMeasurer* m = textMeasurer()) {
    // Empty text measures a space to get a line height, but its edges are not kept.
    const TextMeasurement& t = m->measure(look_.value.text.empty() ? std::string_view(" ") : look_.value.text,
                                          look_.fontSize, look_.fontWeight);
    lineHeight_ = t.height;
    if (!look_.value.text.empty()) edges_ = t.edges;
    if (look_.label) {
      const TextMeasurement& l = m->measure(*look_.label, kLabelFontSize, 400);
      labelWidth_ = l.width;
      labelHeight_ = l.height;
    }
  }
  // Empty text or no measurer leaves one edge at 0, so xOfOffset and edges_.back() stay valid.
  if (edges_.empty()) edges_ = {0};
  // Keep the caret in view: scroll only as far as needed, and never past
  // the text's own end.
  const float inner = innerRect().width() - kCaretWidth;
  const float textWidth = edges_.back();
  const float caret = xOfOffset(look_.value.caret());
  // E.g. inner 100, scroll 0, caret at 150: scroll becomes 50; the caret back at 20 then sets
  // scroll to 20. The clamp keeps scroll within 0 to textWidth minus inner.
  if (caret - scrollX_ > inner) scrollX_ = caret - inner;
  if (caret < scrollX_) scrollX_ = caret;
  scrollX_ = std::clamp(scrollX_, 0.0f, std::max(0.0f, textWidth - inner));
}

void RenderEditableLine::paintBorder(PaintingContext& context, const Rect& box) const {
  if (!labelFloats()) {
    context.drawBorder(box, kRadius, look_.borderWidth, look_.borderColor);
    return;
  }
  // The floating label sits in a gap of the top edge.
  const float h = look_.borderWidth / 2;
  const float l = box.left + h, t = box.top + h, r = box.right - h, b = box.bottom - h;
  // 0.5523 is the usual cubic Bézier factor for approximating a quarter circle.
  const float rad = kRadius - h, k = 0.5523f * rad;
  // The gap leaves 4 px clear on each side of the label.
  const float gapStart = box.left + kPaddingX - 4, gapEnd = box.left + kPaddingX + labelWidth_ + 4;
  // Each tag 0, 1 or 2 is followed by two, two and six coordinates; the path starts at the gap's
  // end, runs clockwise round the box and stops at the gap's start, leaving the top edge open
  // under the label.
  std::vector<float> p = {
      0, std::min(gapEnd, r - rad), t,
      1, r - rad, t,
      2, r - rad + k, t, r, t + rad - k, r, t + rad,
      1, r, b - rad,
      2, r, b - rad + k, r - rad + k, b, r - rad, b,
      1, l + rad, b,
      2, l + rad - k, b, l, b - rad + k, l, b - rad,
      1, l, t + rad,
      2, l, t + rad - k, l + rad - k, t, l + rad, t,
      1, std::max(l + rad, gapStart), t,
  };
  context.drawPath(p, look_.borderColor, look_.borderWidth);
}

void RenderEditableLine::paint(PaintingContext& context, Offset offset) {
  const Rect box = Rect::fromOffsetSize(offset, size_);
  // A fully transparent fill is skipped.
  if (look_.fillColor && look_.fillColor->alpha() > 0) context.drawRRect(box, kRadius, *look_.fillColor);
  paintBorder(context, box);

  const Rect inner = innerRect().shift(offset);
  const float textY = offset.dy + textTop();
  const float textX = inner.left - scrollX_;
  // Clipping keeps scrolled text, selection and caret out of the padding and border.
  context.pushClipRect(inner);
  const auto& v = look_.value;
  // The selection shows only while focused.
  if (look_.focused && !v.selection.isCollapsed()) {
    const float x0 = xOfOffset(v.selection.start()), x1 = xOfOffset(v.selection.end());
    context.drawRect(Rect::fromLTWH(textX + x0, textY, x1 - x0, lineHeight_), look_.selectionColor);
  }
  if (!v.text.empty()) {
    context.drawText(v.text, {textX, textY}, {edges_.back(), lineHeight_}, look_.fontSize, look_.fontWeight,
                     look_.textColor);
  } else if (look_.label && !labelFloats()) {
    // The resting label is drawn at the field's font size, so its 12-pt measured width is scaled:
    // 60 at 12 becomes 80 at 16.
    context.drawText(*look_.label, {inner.left, textY}, {labelWidth_ / kLabelFontSize * look_.fontSize, lineHeight_},
                     look_.fontSize, 400, look_.labelColor);
  } else if (!look_.hint.empty()) {
    TextMeasurer* m = textMeasurer();
    // Layout does not measure the hint, so it is measured here.
    const float w = m ? m->measure(look_.hint, look_.fontSize, look_.fontWeight).width : 0;
    context.drawText(look_.hint, {inner.left, textY}, {w, lineHeight_}, look_.fontSize, look_.fontWeight,
                     look_.hintColor);
  }
  if (look_.caretVisible) {
    context.drawRect(Rect::fromLTWH(textX + xOfOffset(v.caret()), textY, kCaretWidth, lineHeight_), look_.caretColor);
  }
  context.popClip();
  // Drawn after popClip so the floating label, centred on the top edge, is not cut by the inner
  // clip.
  if (labelFloats()) {
    context.drawText(*look_.label, {inner.left, offset.dy - labelHeight_ / 2}, {labelWidth_, labelHeight_},
                     kLabelFontSize, 400, look_.labelColor);
  }
}

void RenderEditableLine::handleEvent(const PointerEvent& event, const HitTestEntry& entry) {
  if (!look_.enabled) return;
  const Offset local = entry.localPosition(event.position);
  // Only the primary button counts, and a click count of zero is raised to 1.
  if (event.kind == PointerEventKind::down && (event.buttons & kPrimaryButton)) {
    if (callbacks_.onPress)
      callbacks_.onPress(offsetAt(local.dx), std::max(1u, event.clickCount), (event.modifiers & kShiftModifier) != 0);
  } else if (event.kind == PointerEventKind::move && (event.buttons & kPrimaryButton)) {
    // A move with the primary button held is a drag.
    if (callbacks_.onDrag) callbacks_.onDrag(offsetAt(local.dx));
  }
}

}  // namespace ui
