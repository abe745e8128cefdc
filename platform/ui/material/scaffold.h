#pragma once
// The material page: an app bar at the top and the body below it, filling
// the page on the theme's background.
//
//   Scaffold({.appBar = AppBar({.title = Text("UdpPanel"), .actions = {TextButton(...)},
//                              .automaticallyImplyLeading = false}),
//             .body = ...})
//
// The app bar shows its leading control, its title and its actions (at the
// trailing end, in order) on the theme's surface colour. Without an explicit
// leading control it shows a back arrow when automaticallyImplyLeading holds
// and the nearest navigator can go back (it pops that navigator).

#include <functional>
#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/widget.h"

namespace ui {

struct AppBarOptions {
  Key key;
  WidgetRef leading;
  bool automaticallyImplyLeading = true;
  WidgetRef title;
  WidgetList actions;
  std::optional<Color> backgroundColor;
  std::optional<Color> foregroundColor;
};

class AppBar : public StatelessWidget {
 public:
  static constexpr float kHeight = 56;
  explicit AppBar(AppBarOptions options) : StatelessWidget(options.key), options_(std::move(options)) {}
  const AppBarOptions& options() const { return options_; }
  WidgetRef build(BuildContext& context) const override;

 private:
  AppBarOptions options_;
};

struct ScaffoldOptions {
  Key key;
  WidgetRef appBar;
  WidgetRef body;
  std::optional<Color> backgroundColor;
};

class Scaffold : public StatelessWidget {
 public:
  explicit Scaffold(ScaffoldOptions options) : StatelessWidget(options.key), options_(std::move(options)) {}
  const ScaffoldOptions& options() const { return options_; }
  WidgetRef build(BuildContext& context) const override;

 private:
  ScaffoldOptions options_;
};


// A round, 40 px button around an icon (the app bar's back control).
struct BackButtonOptions {
  Key key;
  std::function<void()> onPressed;
  std::optional<Color> color;
};

class BackButton : public StatelessWidget {
 public:
  explicit BackButton(BackButtonOptions options) : StatelessWidget(options.key), options_(std::move(options)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  BackButtonOptions options_;
};

}  // namespace ui
