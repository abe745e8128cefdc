/*
 * Drives DarkTitleBarFromTheme through the real registry value, which the ThemeValue fixture puts
 * back after each test.
 */
#include "host/title_bar_theme.h"

#include <gtest/gtest.h>

#include "host/theme_value_test_support.h"

namespace {

TEST_F(ThemeValue, ZeroTurnsTheDarkTitleBarOn) {
  SetNumber(0);
  EXPECT_EQ(DarkTitleBarFromTheme(), std::optional<BOOL>(TRUE));
}

TEST_F(ThemeValue, OneOrAnyOtherNumberTurnsItOff) {
  // Up to 0xFFFFFFFF, these show that only an exact 0 means dark.
  for (DWORD value : {1u, 2u, 0xFFFFFFFFu}) {
    SetNumber(value);
    EXPECT_EQ(DarkTitleBarFromTheme(), std::optional<BOOL>(FALSE)) << value;
  }
}

TEST_F(ThemeValue, AMissingValueLeavesTheTitleBarAlone) {
  // Setting first makes the value exist, so the test covers removing it rather than a value never
  // written.
  SetNumber(0);
  Remove();
  EXPECT_EQ(DarkTitleBarFromTheme(), std::nullopt);
}

TEST_F(ThemeValue, AValueOfAnotherTypeLeavesTheTitleBarAlone) {
  // Text, a QWORD and raw bytes could all read as zero if converted, but the REG_DWORD restriction
  // refuses each.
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
