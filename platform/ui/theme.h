#pragma once
// Themes: a colour scheme and what the controls derive from it.

#include "platform/ui/color.h"
#include "platform/ui/text_style.h"
#include "platform/ui/widget.h"

namespace ui {

enum class Brightness { light, dark };

struct ColorScheme {
  Brightness brightness = Brightness::light;
  Color primary{0xFF2196F3};
  Color onPrimary = Colors::white;
  Color secondary{0xFF03DAC6};
  Color onSecondary = Colors::black;
  Color error{0xFFB00020};
  Color onError = Colors::white;
  Color background = Colors::white;
  Color onBackground = Colors::black;
  Color surface = Colors::white;
  Color onSurface = Colors::black;
  bool operator==(const ColorScheme&) const = default;
  static ColorScheme light() { return {}; }
};

struct ThemeData {
  ColorScheme colorScheme;
  Brightness brightness = Brightness::light;
  Color scaffoldBackgroundColor = Colors::white;
  Color canvasColor = Colors::white;
  Color dialogBackgroundColor = Colors::white;
  Color dividerColor{0x1F000000};
  Color hoverColor{0x0A000000};
  Color disabledColor{0x61000000};
  TextStyle textStyle;  // the default body text: 14 px in onBackground

  // Everything derived from the scheme (the usual material mapping).
  static ThemeData from(const ColorScheme& scheme);
  static ThemeData light() { return from(ColorScheme::light()); }
  bool operator==(const ThemeData&) const = default;
};

class Theme : public InheritedWidget {
 public:
  Theme(ThemeData data, WidgetRef child) : InheritedWidget(std::move(child)), data_(std::move(data)) {}
  const ThemeData& data() const { return data_; }
  // The theme that holds at context (the light default when none).
  static const ThemeData& of(BuildContext& context);
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return !(static_cast<const Theme&>(old).data_ == data_);
  }

 private:
  ThemeData data_;
};

}  // namespace ui
