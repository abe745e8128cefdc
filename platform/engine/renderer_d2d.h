#pragma once
// Draws the app's display lists into the view's window with Direct2D.
//
// The target is a DC render target bound to the window's device context
// for each frame: Direct2D draws off screen and the result lands in the
// window through GDI, so it is what the window shows and what PrintWindow
// or BitBlt read back (an HWND render target draws into a GL surface of its
// own under Wine, which GDI neither shows reliably nor reads).
// Coordinates stay in logical pixels: the render target's DPI is the
// window's, so Direct2D scales to physical pixels. Device-dependent
// resources (render target, brush) are made by prepare (or the first draw)
// and made again after D2DERR_RECREATE_TARGET; the factory lives as long as the renderer.
//
// Opacity multiplies the alpha of what is drawn inside it, and every clip
// is the axis-aligned bounds of its rectangle: Wine's Direct2D draws no
// layers. Rounded rectangles, borders, arcs and paths are drawn
// anti-aliased from coverage masks that the engine computes itself
// (shape_raster.h), as Wine's Direct2D ignores the antialias mode; the
// rest (rectangles, clips) is drawn aliased, on whole pixels, so straight
// edges and one-pixel lines stay crisp. Platform thread only.

#include <d2d1.h>
#include <windows.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/app_abi.h"
#include "platform/engine/shape_raster.h"

namespace engine {

class TextSystem;

// The engine's own copy of a submitted display list, kept to repaint the
// window (WM_PAINT, resize) without asking the app.
struct OwnedDisplayList {
  std::vector<TmDrawItem> items;
  std::string strings;
  std::vector<float> pathData;
  uint32_t backgroundColor = 0xFF000000u;

  static OwnedDisplayList copyOf(const TmDisplayList& list);
};

class Renderer {
 public:
  Renderer(HWND window, TextSystem& text);
  bool valid() const { return factory_ != nullptr; }

  void setDpi(UINT dpi);
  // Draws the list into `dc` (the window's, from BeginPaint or GetDC);
  // false when nothing could be drawn this time (device lost: the next draw
  // makes the target again).
  bool draw(const OwnedDisplayList& list, HDC dc);
  // Makes the device-dependent resources and draws once into memory of its
  // own, so that the first frame finds the device ready. Draws no text: the
  // text system may still be in the making.
  void prepare();

 private:
  bool ensureTarget();
  // Binds the target to `area` of `dc` and draws the list; EndDraw's
  // answer. A lost device is released, to be made again by the next draw.
  HRESULT drawInto(const OwnedDisplayList& list, HDC dc, const RECT& area);
  void discardDeviceResources();
  void drawItems(const OwnedDisplayList& list, const PixelBox& view);
  // The mask in `color`, in device pixels; leaves `transform` in force.
  void drawShape(const CoverageMask& mask, const D2D1_COLOR_F& color, const D2D1_MATRIX_3X2_F& transform);

  HWND window_;
  TextSystem& text_;
  UINT dpi_ = 96;
  Microsoft::WRL::ComPtr<ID2D1Factory> factory_;
  Microsoft::WRL::ComPtr<ID2D1DCRenderTarget> target_;
  Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> brush_;
  std::vector<uint32_t> pixels_;  // a mask in colour, kept to save allocations
};

}  // namespace engine
