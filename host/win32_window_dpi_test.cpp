// The window's scaling at a DPI other than 96. Runs in a Wine prefix of its
// own whose screen is set to 120 DPI before its server starts
// (scripts/wine-own-prefix --dpi 120, see host/CMakeLists.txt); anywhere else
// its first check fails, so that it cannot pass without having scaled.
#include <gtest/gtest.h>

#include <string>

#include "host/win32_window.h"
#include "platform/engine/engine_host.h"

namespace {

class OpenedWindow : public Win32Window {
 public:
  RECT Rect() const {
    RECT rect{};
    GetWindowRect(windowHandle, &rect);
    return rect;
  }
};

TEST(Win32WindowAt120Dpi, ScalesOriginAndSizeByOneAndAQuarterTruncatingTowardZero) {
  ASSERT_EQ(TmGetDpiForMonitor(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST)), 120u)
      << "this test needs a screen of 120 DPI";
  struct Case {
    int x, y, width, height;
    RECT expected;  // left, top, right, bottom
  } cases[] = {
      {10, 10, 1280, 720, {12, 12, 12 + 1600, 12 + 900}},  // 12.5 truncated to 12
      {-10, -10, 400, 300, {-12, -12, -12 + 500, -12 + 375}},  // -12.5 toward zero
      {-1, 3, 1281, 33, {-1, 3, -1 + 1601, 3 + 41}},
  };
  for (const auto& c : cases) {
    OpenedWindow window;
    ASSERT_TRUE(window.Open(L"dpi", c.x, c.y, c.width, c.height));
    const RECT r = window.Rect();
    const std::string at = std::to_string(c.x) + ", " + std::to_string(c.y) + " " + std::to_string(c.width) + "x" +
                           std::to_string(c.height);
    EXPECT_EQ(r.left, c.expected.left) << at;
    EXPECT_EQ(r.top, c.expected.top) << at;
    EXPECT_EQ(r.right, c.expected.right) << at;
    EXPECT_EQ(r.bottom, c.expected.bottom) << at;
  }
}

}  // namespace
