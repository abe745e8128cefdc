#include "host/title_bar_theme.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets the user's theme value for one test and puts back whatever was there.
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

TEST_F(ThemeValue, ZeroTurnsTheDarkTitleBarOn) {
  SetNumber(0);
  EXPECT_EQ(DarkTitleBarFromTheme(), std::optional<BOOL>(TRUE));
}

TEST_F(ThemeValue, OneOrAnyOtherNumberTurnsItOff) {
  for (DWORD value : {1u, 2u, 0xFFFFFFFFu}) {
    SetNumber(value);
    EXPECT_EQ(DarkTitleBarFromTheme(), std::optional<BOOL>(FALSE)) << value;
  }
}

TEST_F(ThemeValue, AMissingValueLeavesTheTitleBarAlone) {
  SetNumber(0);
  Remove();
  EXPECT_EQ(DarkTitleBarFromTheme(), std::nullopt);
}

TEST_F(ThemeValue, AValueOfAnotherTypeLeavesTheTitleBarAlone) {
  const wchar_t text[] = L"0";
  Set(REG_SZ, text, sizeof(text));
  EXPECT_EQ(DarkTitleBarFromTheme(), std::nullopt);

  const unsigned long long wide = 0;
  Set(REG_QWORD, &wide, sizeof(wide));
  EXPECT_EQ(DarkTitleBarFromTheme(), std::nullopt);

  const BYTE bytes[4] = {0, 0, 0, 0};
  Set(REG_BINARY, bytes, sizeof(bytes));
  EXPECT_EQ(DarkTitleBarFromTheme(), std::nullopt);
}

}  // namespace
