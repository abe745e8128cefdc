// The Direct2D renderer under real Win32 (Wine in the test run): display
// lists drawn through its DC render target into a memory bitmap.
#include "platform/engine/renderer_d2d.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>

#include "platform/engine/dib_win.h"
#include "platform/engine/text_system_dwrite.h"

namespace engine {
namespace {

constexpr int kWidth = 300, kHeight = 200;
constexpr uint32_t kBackground = 0xFF151518u;
constexpr float kPi = 3.14159265358979323846f;

TmDrawItem item(TmDrawOp op, uint32_t color, float x, float y, float width, float height) {
  TmDrawItem i{};
  i.op = op;
  i.color = color;
  i.x = x, i.y = y, i.width = width, i.height = height;
  return i;
}

// A window gives the renderer its size; the frame lands in a memory bitmap.
class RendererTarget {
 public:
  RendererTarget() {
    window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = engine::createTopDownDib(dc_, kWidth, kHeight, &bits_);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~RendererTarget() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    DestroyWindow(window_);
  }
  HWND window() const { return window_; }
  HDC dc() const { return dc_; }
  // 0x00RRGGBB
  uint32_t at(int x, int y) const {
    GdiFlush();
    return static_cast<const uint32_t*>(bits_)[y * kWidth + x] & 0x00FFFFFFu;
  }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

bool isBackground(uint32_t p) { return p == (kBackground & 0x00FFFFFFu); }
bool isWhite(uint32_t p) { return p == 0x00FFFFFFu; }
bool blended(uint32_t p) { return !isBackground(p) && !isWhite(p); }

TEST(Renderer, BlendsTheCurvesOfRoundedRectanglesAndCirclesAndKeepsStraightEdgesCrisp) {
  for (UINT dpi : {96u, 144u}) {
    RendererTarget target;
    ASSERT_NE(target.window(), nullptr);
    TextSystem text;  // no text is drawn here
    Renderer renderer(target.window(), text);
    ASSERT_TRUE(renderer.valid());
    renderer.setDpi(dpi);
    const float scale = static_cast<float>(dpi) / 96.0f;
    auto px = [&](float logical) { return static_cast<int>(std::lround(logical * scale)); };

    OwnedDisplayList list;
    list.backgroundColor = kBackground;
    // A pill at a place off whole pixels, as layout leaves buttons.
    TmDrawItem pill = item(TM_DRAW_RRECT, 0xFFFFFFFF, 10.4f, 10.4f, 100, 40);
    pill.radius = 20;
    list.items.push_back(pill);
    // A circle: a full turn of an arc.
    TmDrawItem circle = item(TM_DRAW_ARC, 0xFFFFFFFF, 140, 10, 60, 60);
    circle.startAngle = -kPi / 2;
    circle.sweepAngle = 2 * kPi;
    circle.strokeWidth = 4;
    list.items.push_back(circle);
    // A one-pixel outline with small rounded corners, as a text field has.
    TmDrawItem border = item(TM_DRAW_BORDER, 0xFFFFFFFF, 10, 80, 120, 40);
    border.radius = 4;
    border.strokeWidth = 1;
    list.items.push_back(border);
    ASSERT_TRUE(renderer.draw(list, target.dc()));

    // Along the pill's top edge between the rounded ends: white, with
    // background right above it, nothing in between.
    const int top = px(10.4f), middle = px(60);
    EXPECT_TRUE(isWhite(target.at(middle, top))) << dpi << std::hex << " " << target.at(middle, top);
    EXPECT_TRUE(isBackground(target.at(middle, top - 1))) << dpi << std::hex << " " << target.at(middle, top - 1);
    for (int x = px(35); x < px(85); ++x) EXPECT_FALSE(blended(target.at(x, top))) << dpi << " at " << x;
    // Its rounded end and the circle hold blended pixels.
    int pillBlended = 0, circleBlended = 0;
    for (int y = 0; y < px(55); ++y) {
      for (int x = 0; x < px(32); ++x) pillBlended += blended(target.at(x, y));
      for (int x = px(135); x < px(205); ++x) circleBlended += blended(target.at(x, y));
    }
    EXPECT_GT(pillBlended, 20) << dpi;
    EXPECT_GT(circleBlended, 60) << dpi;
    EXPECT_TRUE(isWhite(target.at(px(170), px(10)))) << dpi << std::hex << " " << target.at(px(170), px(10));
    EXPECT_TRUE(isBackground(target.at(px(170), px(40)))) << dpi;

    // The outline's straight sides are whole pixels wide, crisp.
    const int width = std::max(1, px(1));
    const int left = px(10), y = px(100);
    for (int x = left; x < left + width; ++x) EXPECT_TRUE(isWhite(target.at(x, y))) << dpi << " at " << x;
    EXPECT_TRUE(isBackground(target.at(left - 1, y))) << dpi;
    EXPECT_TRUE(isBackground(target.at(left + width, y))) << dpi;
    for (int x = px(20); x < px(120); ++x) EXPECT_TRUE(isWhite(target.at(x, px(80)))) << dpi << " at " << x;
    // Its corners are rounded: the corner pixel is left out, the arc blends.
    EXPECT_TRUE(isBackground(target.at(left, px(80)))) << dpi;
    int cornerBlended = 0;
    for (int cy = px(80); cy < px(85); ++cy)
      for (int cx = left; cx < px(15); ++cx) cornerBlended += blended(target.at(cx, cy));
    EXPECT_GT(cornerBlended, 1) << dpi;
  }
}

}  // namespace
}  // namespace engine
