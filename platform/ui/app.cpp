/*
 * Wraps home in a Navigator, the theme's text style as default text style and the theme (light if
 * unset).
 */
#include "platform/ui/app.h"

#include "platform/ui/text.h"

namespace ui {

WidgetRef MaterialApp::build(BuildContext&) const {
  ThemeData theme = o_.theme ? *o_.theme : ThemeData::light();
  TextStyle text = theme.textStyle;
  return Theme(theme, DefaultTextStyle(text, Navigator({.home = o_.home})));
}

}  // namespace ui
