#pragma once
// The application shell: a theme (the light default when none is given),
// the theme's default text style and a navigator whose first page is home.
// Shells nest: a shell inside a page of another has its own theme and its
// own navigator; Navigator::of(context, true) finds the outermost one.

#include <optional>
#include <string>

#include "platform/ui/navigator.h"
#include "platform/ui/theme.h"
#include "platform/ui/widget.h"

namespace ui {

struct MaterialAppOptions {
  Key key;
  std::string title;
  std::optional<ThemeData> theme;
  WidgetRef home;
};

class MaterialApp : public StatelessWidget {
 public:
  explicit MaterialApp(MaterialAppOptions o) : StatelessWidget(o.key), o_(std::move(o)) {}
  const MaterialAppOptions& options() const { return o_; }
  WidgetRef build(BuildContext& context) const override;

 private:
  MaterialAppOptions o_;
};

}  // namespace ui
