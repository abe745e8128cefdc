#pragma once
// The user's "AppsUseLightTheme" value, set by a test and put back as it
// was when the test ends. Tests that change it share one lock (see
// host/CMakeLists.txt), since it is one value for the whole Wine prefix.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "host/title_bar_theme.h"

class ThemeValue : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    DWORD size = 0;
    if (RegQueryValueExW(key, kAppsUseLightThemeValue, nullptr, &savedType, nullptr, &size) == ERROR_SUCCESS) {
      saved.resize(size);
      hadValue = RegQueryValueExW(key, kAppsUseLightThemeValue, nullptr, &savedType, saved.data(), &size) ==
                 ERROR_SUCCESS;
    }
  }
  void TearDown() override {
    if (hadValue) {
      RegSetValueExW(key, kAppsUseLightThemeValue, 0, savedType, saved.data(), static_cast<DWORD>(saved.size()));
    } else {
      RegDeleteValueW(key, kAppsUseLightThemeValue);
    }
    RegCloseKey(key);
  }

  void Set(DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExW(key, kAppsUseLightThemeValue, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }
  void SetNumber(DWORD value) { Set(REG_DWORD, &value, sizeof(value)); }
  void Remove() { RegDeleteValueW(key, kAppsUseLightThemeValue); }

  HKEY key = nullptr;
  bool hadValue = false;
  DWORD savedType = 0;
  std::vector<BYTE> saved;
};
