/*
 * One RegGetValueW call restricted to REG_DWORD both finds and type-checks the value, so every
 * failure, missing or mistyped, becomes nothing.
 */
#include "host/title_bar_theme.h"

std::optional<BOOL> DarkTitleBarFromTheme() {
  DWORD lightTheme = 0;
  DWORD size = sizeof(lightTheme);
  LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue, RRF_RT_REG_DWORD, nullptr,
                                &lightTheme, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return lightTheme == 0 ? TRUE : FALSE;
}
