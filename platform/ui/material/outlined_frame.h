#pragma once
// A frame with rounded corners and a thin border around its child, which is
// clipped to the rounded shape (the panel finder's list frame).

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/widget.h"

namespace ui {

struct OutlinedFrameOptions {
  Key key;
  std::optional<Color> borderColor;  // unset: the theme's faint outline
  float borderWidth = 1;
  float borderRadius = 8;
  std::optional<Color> color;  // unset: nothing behind the child
  EdgeInsets padding;
  WidgetRef child;
};

class OutlinedFrame : public StatelessWidget {
 public:
  explicit OutlinedFrame(OutlinedFrameOptions options) : StatelessWidget(options.key), options_(std::move(options)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  OutlinedFrameOptions options_;
};

}  // namespace ui
