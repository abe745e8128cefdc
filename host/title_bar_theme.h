#pragma once
// The dark title-bar decision, read from the user's app theme.

#include <windows.h>

#include <optional>

// Where the user's app theme lives under HKEY_CURRENT_USER.
inline constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const wchar_t* kAppsUseLightThemeValue = L"AppsUseLightTheme";

// Reads "AppsUseLightTheme" (only a REG_DWORD is accepted) and gives the
// value for DWMWA_USE_IMMERSIVE_DARK_MODE: TRUE for a light-theme value of 0,
// FALSE for any other number. Nothing when the value cannot be read (key or
// value missing, another type): the title bar is then left as it is.
std::optional<BOOL> DarkTitleBarFromTheme();
