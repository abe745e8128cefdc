/*
 * Draws an owned display list into a device context through a Direct2D DC render target. draw
 * checks the client area, and drawInto binds the target, clears it to an opaque background and
 * hands the items to drawItems. drawItems walks the items in order, keeping stacks of clips,
 * opacities and transforms. Rectangles and text go straight to Direct2D; rounded rectangles,
 * borders, arcs and paths are rasterised into device-pixel coverage masks that drawShape blits as
 * premultiplied bitmaps. The target and brush are made lazily by ensureTarget and dropped on a
 * failed bind or a lost device, so the next draw makes them again.
 */
#include "platform/engine/renderer_d2d.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/dib_win.h"
#include "platform/engine/shape_raster.h"
#include "platform/engine/text_system_dwrite.h"

using Microsoft::WRL::ComPtr;

namespace engine {
namespace {

// Unpacks 0xAARRGGBB into floats from 0 to 1; for example, 0x80FFFFFF gives white with alpha
// 128/255, about 0.502.
D2D1_COLOR_F colorOf(uint32_t argb) {
  return D2D1::ColorF(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

D2D1_RECT_F rectOf(const TmDrawItem& item) {
  return D2D1::RectF(item.x, item.y, item.x + item.width, item.y + item.height);
}

// Callers skip items with NaN or infinite geometry rather than handing them to Direct2D or the
// rasteriser.
bool finite(const TmDrawItem& item) {
  return std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.width) && std::isfinite(item.height);
}

RectF boundsOf(const TmDrawItem& item) { return {item.x, item.y, item.x + item.width, item.y + item.height}; }

// Logical pixels under `transform` to device pixels at `scale`.
Affine toDevice(const D2D1_MATRIX_3X2_F& transform, float scale) {
  // Every entry is scaled, translation included, so the DPI scale applies after the logical
  // transform; at 144 dpi, a translation of 10 becomes 15 device pixels.
  return {{transform._11 * scale, transform._12 * scale, transform._21 * scale, transform._22 * scale,
           transform._31 * scale, transform._32 * scale}};
}

// The whole device pixels that hold `rect` under `affine`.
PixelBox deviceBoundsOf(const RectF& rect, const Affine& affine) {
  // All four corners are mapped because a rotating or skewing transform can put any of them at an
  // extreme.
  const Polygon corners{affine.apply({rect.left, rect.top}), affine.apply({rect.right, rect.top}),
                        affine.apply({rect.right, rect.bottom}), affine.apply({rect.left, rect.bottom})};
  return pixelBoundsOf({corners});
}

// What a PUSH_CLIP or PUSH_OPACITY did, so that its POP undoes exactly that
// (Direct2D needs clips popped in order).
struct Pushed {
  // kNothing marks a clip push with non-finite geometry, so its pop still balances the stack
  // without popping a Direct2D clip.
  enum Kind { kAxisAlignedClip, kOpacity, kNothing } kind;
  uint32_t op;  // the push op, so a mismatched pop is ignored
};

}  // namespace

OwnedDisplayList OwnedDisplayList::copyOf(const TmDisplayList& list) {
  OwnedDisplayList copy;
  // Each part is copied only when both its pointer and its count are non-zero; otherwise that
  // vector stays empty.
  if (list.items && list.itemCount) copy.items.assign(list.items, list.items + list.itemCount);
  if (list.strings && list.stringsSize) copy.strings.assign(list.strings, list.stringsSize);
  if (list.pathData && list.pathDataCount) copy.pathData.assign(list.pathData, list.pathData + list.pathDataCount);
  copy.backgroundColor = list.backgroundColor;
  return copy;
}

Renderer::Renderer(HWND window, TextSystem& text) : window_(window), text_(text) {
  // If creation fails, factory_ stays null, which valid reports and ensureTarget refuses.
  D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, factory_.GetAddressOf());
}

void Renderer::setDpi(UINT dpi) {
  // A DPI of zero falls back to 96; the divisions by dpi_ in prepare and drawShape rely on it
  // never being zero.
  dpi_ = dpi ? dpi : 96;
  if (target_) target_->SetDpi(static_cast<float>(dpi_), static_cast<float>(dpi_));
}

void Renderer::discardDeviceResources() {
  brush_.Reset();
  target_.Reset();
}

bool Renderer::ensureTarget() {
  if (target_) return true;
  if (!factory_) return false;
  const auto properties = D2D1::RenderTargetProperties(
      D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE),
      static_cast<float>(dpi_), static_cast<float>(dpi_));
  if (FAILED(factory_->CreateDCRenderTarget(&properties, target_.GetAddressOf()))) return false;
  // Target and brush are made together, and a brush failure discards the target too, so a non-null
  // target_ means both exist; drawItems uses brush_ unchecked.
  if (FAILED(target_->CreateSolidColorBrush(D2D1::ColorF(0, 0, 0, 1), brush_.GetAddressOf()))) {
    discardDeviceResources();
    return false;
  }
  return true;
}

bool Renderer::draw(const OwnedDisplayList& list, HDC dc) {
  if (!dc || !ensureTarget()) return false;
  RECT client{};
  GetClientRect(window_, &client);
  // An empty or inverted client area draws nothing and reports false.
  if (client.right <= client.left || client.bottom <= client.top) return false;
  const HRESULT hr = drawInto(list, dc, client);
  // drawInto has already discarded the lost target; invalidating the window asks for another
  // paint, whose draw makes a new one.
  if (hr == static_cast<HRESULT>(D2DERR_RECREATE_TARGET)) {
    InvalidateRect(window_, nullptr, FALSE);  // drawn again with a new target
    return false;
  }
  return SUCCEEDED(hr);
}

HRESULT Renderer::drawInto(const OwnedDisplayList& list, HDC dc, const RECT& area) {
  // A failed bind drops the target and brush so that ensureTarget starts from scratch next time.
  HRESULT hr = target_->BindDC(dc, &area);
  if (FAILED(hr)) {
    discardDeviceResources();
    return hr;
  }
  target_->BeginDraw();
  target_->SetTransform(D2D1::Matrix3x2F::Identity());
  // Rectangles and clips land on whole pixels; curves get their blending
  // from the coverage masks (drawShape), not from Direct2D.
  target_->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
  // The background is forced opaque, so an app colour with alpha 0 still clears to its RGB.
  target_->Clear(colorOf(list.backgroundColor | 0xFF000000u));
  // The view is the client area in device pixels from the origin, the outermost clip for coverage
  // masks; a 300 by 200 area gives 0, 0, 300, 200.
  drawItems(list, {0, 0, area.right - area.left, area.bottom - area.top});
  hr = target_->EndDraw();
  if (hr == static_cast<HRESULT>(D2DERR_RECREATE_TARGET)) discardDeviceResources();
  return hr;
}

void Renderer::prepare() {
  if (!ensureTarget()) return;
  // A few pixels of memory of our own, never shown: the device pays its
  // set-up here (under Wine the whole 3D stack, on a software GL a second)
  // instead of in the first frame, and its first draws of each kind (a
  // fill, a clip, a coverage mask) with it.
  constexpr int kSide = 8;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc ? createTopDownDib(dc, kSide, kSide, &bits) : nullptr;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // The logical side that maps to kSide device pixels: at 144 dpi, 8 x 96 / 144 is about 5.33.
    const float side = static_cast<float>(kSide) * 96.0f / static_cast<float>(dpi_);
    auto item = [&](uint32_t op) {
      TmDrawItem drawn{};
      drawn.op = op;
      drawn.width = drawn.height = side;
      drawn.radius = side / 3;
      drawn.color = 0x80FFFFFFu;
      return drawn;
    };
    OwnedDisplayList list;
    // The push, fill, rounded shape and pop run the Direct2D clip, the plain fill and the
    // coverage-mask path once each.
    list.items = {item(TM_DRAW_PUSH_CLIP), item(TM_DRAW_RECT), item(TM_DRAW_RRECT), item(TM_DRAW_POP_CLIP)};
    drawInto(list, dc, RECT{0, 0, kSide, kSide});
    // The previous bitmap is selected back before the DIB is deleted, since GDI won't delete a
    // bitmap still selected into a DC.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
  }
  if (dc) DeleteDC(dc);
}

void Renderer::drawShape(const CoverageMask& mask, const D2D1_COLOR_F& color, const D2D1_MATRIX_3X2_F& transform) {
  if (mask.box.empty()) return;
  // The colour premultiplied by each coverage, then looked up per pixel.
  uint32_t byCoverage[256];
  // Builds a 256-entry table once per shape that maps each coverage byte to a premultiplied pixel.
  // For opaque white at coverage 128, a is about 0.502 and every channel rounds to 128, giving
  // 0x80808080.
  for (int coverage = 0; coverage < 256; ++coverage) {
    const float a = color.a * static_cast<float>(coverage) / 255.0f;
    auto channel = [&](float c) { return static_cast<uint32_t>(std::lround(c * a * 255.0f)); };
    byCoverage[coverage] = channel(1) << 24 | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
  }
  pixels_.resize(mask.alpha.size());
  // pixels_ holds one entry per mask byte, and CreateBitmap reads it with a pitch of box width x
  // 4, so the mask must hold width x height bytes, row by row.
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = byCoverage[mask.alpha[i]];
  const auto properties = D2D1::BitmapProperties(
      D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
  const auto size = D2D1::SizeU(static_cast<UINT32>(mask.box.width()), static_cast<UINT32>(mask.box.height()));
  ComPtr<ID2D1Bitmap> bitmap;
  if (FAILED(target_->CreateBitmap(size, pixels_.data(), size.width * 4, &properties, bitmap.GetAddressOf()))) return;
  // In device pixels, one bitmap pixel to one pixel of the window: undo
  // the DPI scale that the target applies.
  const float toDips = 96.0f / static_cast<float>(dpi_);
  // Scaling by 96/dpi cancels the target's DPI mapping so the device-pixel box lands pixel for
  // pixel; at 144 dpi the factor is 2/3.
  target_->SetTransform(D2D1::Matrix3x2F::Scale(toDips, toDips));
  const auto destination = D2D1::RectF(static_cast<float>(mask.box.left), static_cast<float>(mask.box.top),
                                       static_cast<float>(mask.box.right), static_cast<float>(mask.box.bottom));
  target_->DrawBitmap(bitmap.Get(), destination, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
  // Puts back the item transform in force, since the items after this one draw under it.
  target_->SetTransform(transform);
}

void Renderer::drawItems(const OwnedDisplayList& list, const PixelBox& view) {
  // pushed records each clip or opacity push in order so a pop can check it matches the top;
  // transform pops are not matched and keep their own stack.
  std::vector<Pushed> pushed;
  std::vector<D2D1_MATRIX_3X2_F> transforms;
  std::vector<float> opacities;
  // The device pixels the clips in force leave, for each clip pushed.
  std::vector<PixelBox> clips{view};
  float opacity = 1.0f;
  D2D1_MATRIX_3X2_F current = D2D1::Matrix3x2F::Identity();
  // Device pixels per logical pixel, for example 1.5 at 144 dpi.
  const float scale = static_cast<float>(dpi_) / 96.0f;

  auto pop = [&](uint32_t pushOp) {
    if (pushed.empty() || pushed.back().op != pushOp) return;  // unbalanced list: ignore the pop
    if (pushed.back().kind == Pushed::kAxisAlignedClip) target_->PopAxisAlignedClip();
    // The base view entry is never popped, so clips.back() always exists for the rasterisers.
    if (pushOp == TM_DRAW_PUSH_CLIP && clips.size() > 1) clips.pop_back();
    if (pushed.back().kind == Pushed::kOpacity) {
      opacity = opacities.back();
      opacities.pop_back();
    }
    pushed.pop_back();
  };

  for (const TmDrawItem& item : list.items) {
    // The current opacity is folded into each item's alpha: inside a push of 0.5, colour alpha
    // 0xFF draws at 0.5.
    D2D1_COLOR_F color = colorOf(item.color);
    color.a *= opacity;
    brush_->SetColor(color);
    // Recomputed per item because transform pushes can change current between items.
    const Affine device = toDevice(current, scale);
    switch (item.op) {
      case TM_DRAW_RECT:
        if (finite(item)) target_->FillRectangle(rectOf(item), brush_.Get());
        break;
      case TM_DRAW_RRECT:
        if (finite(item) && std::isfinite(item.radius)) {
          // The mask is limited to the device clip in force, so the blitted bitmap never extends
          // past what the clips leave.
          drawShape(rasterRoundedRect(boundsOf(item), item.radius, device, clips.back()), color, current);
        }
        break;
      case TM_DRAW_BORDER:
        if (finite(item) && std::isfinite(item.radius) && item.strokeWidth > 0 && std::isfinite(item.strokeWidth)) {
          drawShape(rasterInsideStroke(boundsOf(item), item.radius, item.strokeWidth, device, clips.back()), color,
                    current);
        }
        break;
      case TM_DRAW_TEXT: {
        // The range is checked by subtraction so offset plus length can't overflow; an
        // out-of-range text item is skipped.
        if (!finite(item) || item.dataOffset > list.strings.size() ||
            item.dataLength > list.strings.size() - item.dataOffset) {
          break;
        }
        auto layout = text_.layout(std::string_view(list.strings).substr(item.dataOffset, item.dataLength),
                                   item.fontSize, item.fontWeight);
        // Text is drawn only when the text system returned a layout.
        if (layout) target_->DrawTextLayout(D2D1::Point2F(item.x, item.y), layout.Get(), brush_.Get());
        break;
      }
      case TM_DRAW_ARC:
        if (finite(item) && item.strokeWidth > 0 && std::isfinite(item.strokeWidth) &&
            std::isfinite(item.startAngle) && std::isfinite(item.sweepAngle) && item.sweepAngle != 0) {
          drawShape(rasterArcStroke(boundsOf(item), item.startAngle, item.sweepAngle, item.strokeWidth, device,
                                    clips.back()),
                    color, current);
        }
        break;
      case TM_DRAW_PATH: {
        // Path data is indexed in floats and range-checked the same overflow-free way as text.
        if (item.dataOffset > list.pathData.size() || item.dataLength > list.pathData.size() - item.dataOffset) break;
        CoverageMask mask;
        // A non-finite stroke width is passed to rasterPath as 0.
        const float width = std::isfinite(item.strokeWidth) ? item.strokeWidth : 0.0f;
        // rasterPath reports whether it produced a mask, and only then is the mask drawn.
        if (rasterPath(list.pathData.data() + item.dataOffset, item.dataLength, width, device, clips.back(), mask)) {
          drawShape(mask, color, current);
        }
        break;
      }
      case TM_DRAW_PUSH_CLIP:
        // The rectangle's bounds, also for a rounded one: content the app
        // clips is laid out inside the rounding's inset.
        if (finite(item)) {
          target_->PushAxisAlignedClip(rectOf(item), D2D1_ANTIALIAS_MODE_ALIASED);
          pushed.push_back({Pushed::kAxisAlignedClip, item.op});
          // Direct2D clips the logical rectangle under the current transform, while the mask clip
          // is tracked in device pixels and intersected with the one below, so nested clips only
          // shrink.
          clips.push_back(clips.back().intersect(deviceBoundsOf(boundsOf(item), toDevice(current, scale))));
        } else {
          // A non-finite clip pushes nothing to Direct2D but still records an entry and repeats
          // the enclosing clip, so its pop stays balanced.
          pushed.push_back({Pushed::kNothing, item.op});
          clips.push_back(clips.back());
        }
        break;
      case TM_DRAW_POP_CLIP:
        pop(TM_DRAW_PUSH_CLIP);
        break;
      case TM_DRAW_PUSH_OPACITY:
        opacities.push_back(opacity);
        // Opacity nests by multiplication, so 0.5 inside 0.5 gives 0.25; a non-finite value counts
        // as 1, and each factor is clamped to the range 0 to 1.
        opacity *= std::clamp(std::isfinite(item.opacity) ? item.opacity : 1.0f, 0.0f, 1.0f);
        pushed.push_back({Pushed::kOpacity, item.op});
        break;
      case TM_DRAW_POP_OPACITY:
        pop(TM_DRAW_PUSH_OPACITY);
        break;
      case TM_DRAW_PUSH_TRANSFORM: {
        transforms.push_back(current);
        const auto local = D2D1::Matrix3x2F(item.matrix[0], item.matrix[1], item.matrix[2], item.matrix[3],
                                            item.matrix[4], item.matrix[5]);
        // The new matrix applies first, then what was already in force.
        current = local * D2D1::Matrix3x2F::ReinterpretBaseType(&current)[0];
        target_->SetTransform(current);
        break;
      }
      case TM_DRAW_POP_TRANSFORM:
        // A pop with no matching push leaves the transform as it is.
        if (!transforms.empty()) {
          current = transforms.back();
          transforms.pop_back();
          target_->SetTransform(current);
        }
        break;
      default:
        break;  // an op of a newer boundary: skipped
    }
  }
  while (!pushed.empty()) pop(pushed.back().op);
}

}  // namespace engine
