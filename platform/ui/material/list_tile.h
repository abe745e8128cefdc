#pragma once
// One entry of a material list: a title with an optional subtitle below it
// (and optional leading and trailing widgets), tappable and long-pressable,
// highlighted while the mouse is over it. It has no selected state.
//
//   ListTile({.title = Text(name), .subtitle = Column(...), .onTap = pick,
//             .onLongPress = ask, .hoverColor = Color(0xFF4CAF50)})
//
// Titles default to 16 px and subtitles to 14 px in a dimmer colour; the
// texts' own styles win.

#include <functional>
#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/widget.h"

namespace ui {

struct ListTileOptions {
  Key key;
  WidgetRef leading;
  WidgetRef title;
  WidgetRef subtitle;
  WidgetRef trailing;
  std::function<void()> onTap;
  std::function<void()> onLongPress;
  std::optional<Color> hoverColor;  // unset: a faint state layer
  EdgeInsets contentPadding = EdgeInsets::symmetric(16, 8);
  bool enabled = true;
};

class ListTile : public StatefulWidget {
 public:
  explicit ListTile(ListTileOptions options) : StatefulWidget(options.key), options_(std::move(options)) {}
  const ListTileOptions& options() const { return options_; }
  std::unique_ptr<StateBase> createState() const override;

 private:
  ListTileOptions options_;
};

}  // namespace ui
