#pragma once
// A material alert dialog: a title, a content and a row of actions at its
// trailing end, on a rounded surface in the middle of its route.
//
//   showDialog(context, [](BuildContext&) { return AlertDialog({.title = Text("Confirm Deletion"),
//       .content = Text("Are you sure ..."), .actions = {TextButton(...), TextButton(...)}}); });
//
// The dialog is as wide as its widest part, within [280, 560] and the
// screen; the modal barrier, dismissal and the route are the navigator's.

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

struct AlertDialogOptions {
  Key key;
  WidgetRef title;
  WidgetRef content;
  WidgetList actions;
  std::optional<Color> backgroundColor;
};

class AlertDialog : public StatelessWidget {
 public:
  static constexpr float kMinWidth = 280;
  static constexpr float kMaxWidth = 560;
  static constexpr float kRadius = 28;
  static constexpr float kPadding = 24;

  explicit AlertDialog(AlertDialogOptions options) : StatelessWidget(options.key), options_(std::move(options)) {}
  const AlertDialogOptions& options() const { return options_; }
  WidgetRef build(BuildContext& context) const override;

 private:
  AlertDialogOptions options_;
};

// Stacks title, content and actions: the column is as wide as its widest
// child (at least minWidth); with stretchLast the last child, the actions'
// row, is measured by its children and then gets exactly that width, so
// that it can put them at the end.
class RenderDialogColumn : public RenderContainerBox {
 public:
  RenderDialogColumn(float minWidth, std::vector<float> gaps, bool stretchLast)
      : minWidth_(minWidth), gaps_(std::move(gaps)), stretchLast_(stretchLast) {}
  void set(float minWidth, std::vector<float> gaps, bool stretchLast);
  void paint(PaintingContext& context, Offset offset) override { defaultPaint(context, offset); }
  bool hitTestChildren(HitTestResult& result, Offset position) override {
    return defaultHitTestChildren(result, position);
  }
  std::string debugName() const override { return "RenderDialogColumn"; }

 protected:
  void performLayout() override;

 private:
  float minWidth_;
  std::vector<float> gaps_;  // the space after child i
  bool stretchLast_;
};

class DialogColumn : public MultiChildRenderObjectWidget {
 public:
  DialogColumn(float minWidth, std::vector<float> gaps, bool stretchLast, WidgetList children)
      : MultiChildRenderObjectWidget({}, std::move(children)),
        minWidth_(minWidth),
        gaps_(std::move(gaps)),
        stretchLast_(stretchLast) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  float minWidth_;
  std::vector<float> gaps_;
  bool stretchLast_;
};

}  // namespace ui
