#include "platform/engine/renderer_d2d.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/text_system_dwrite.h"

using Microsoft::WRL::ComPtr;

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

D2D1_COLOR_F colorOf(uint32_t argb) {
  return D2D1::ColorF(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

D2D1_RECT_F rectOf(const TmDrawItem& item) {
  return D2D1::RectF(item.x, item.y, item.x + item.width, item.y + item.height);
}

bool finite(const TmDrawItem& item) {
  return std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.width) && std::isfinite(item.height);
}

// What a PUSH_CLIP or PUSH_OPACITY did, so that its POP undoes exactly that
// (Direct2D needs clips popped in order).
struct Pushed {
  enum Kind { kAxisAlignedClip, kOpacity, kNothing } kind;
  uint32_t op;  // the push op, so a mismatched pop is ignored
};

}  // namespace

OwnedDisplayList OwnedDisplayList::copyOf(const TmDisplayList& list) {
  OwnedDisplayList copy;
  if (list.items && list.itemCount) copy.items.assign(list.items, list.items + list.itemCount);
  if (list.strings && list.stringsSize) copy.strings.assign(list.strings, list.stringsSize);
  if (list.pathData && list.pathDataCount) copy.pathData.assign(list.pathData, list.pathData + list.pathDataCount);
  copy.backgroundColor = list.backgroundColor;
  return copy;
}

Renderer::Renderer(HWND window, TextSystem& text) : window_(window), text_(text) {
  D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, factory_.GetAddressOf());
}

void Renderer::setDpi(UINT dpi) {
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
  if (client.right <= client.left || client.bottom <= client.top) return false;
  if (FAILED(target_->BindDC(dc, &client))) {
    discardDeviceResources();
    return false;
  }
  target_->BeginDraw();
  target_->SetTransform(D2D1::Matrix3x2F::Identity());
  target_->Clear(colorOf(list.backgroundColor | 0xFF000000u));
  drawItems(list);
  const HRESULT hr = target_->EndDraw();
  if (hr == static_cast<HRESULT>(D2DERR_RECREATE_TARGET)) {
    discardDeviceResources();
    InvalidateRect(window_, nullptr, FALSE);  // drawn again with a new target
    return false;
  }
  return SUCCEEDED(hr);
}

void Renderer::drawItems(const OwnedDisplayList& list) {
  std::vector<Pushed> pushed;
  std::vector<D2D1_MATRIX_3X2_F> transforms;
  std::vector<float> opacities;
  float opacity = 1.0f;
  D2D1_MATRIX_3X2_F current = D2D1::Matrix3x2F::Identity();

  auto pop = [&](uint32_t pushOp) {
    if (pushed.empty() || pushed.back().op != pushOp) return;  // unbalanced list: ignore the pop
    if (pushed.back().kind == Pushed::kAxisAlignedClip) target_->PopAxisAlignedClip();
    if (pushed.back().kind == Pushed::kOpacity) {
      opacity = opacities.back();
      opacities.pop_back();
    }
    pushed.pop_back();
  };

  for (const TmDrawItem& item : list.items) {
    D2D1_COLOR_F color = colorOf(item.color);
    color.a *= opacity;
    brush_->SetColor(color);
    switch (item.op) {
      case TM_DRAW_RECT:
        if (finite(item)) target_->FillRectangle(rectOf(item), brush_.Get());
        break;
      case TM_DRAW_RRECT:
        if (finite(item)) target_->FillRoundedRectangle(D2D1::RoundedRect(rectOf(item), item.radius, item.radius),
                                                        brush_.Get());
        break;
      case TM_DRAW_BORDER: {
        if (!finite(item) || !(item.strokeWidth > 0)) break;
        // The stroke lies inside the rectangle: centre it half a width in.
        const float half = item.strokeWidth / 2;
        const auto inner = D2D1::RectF(item.x + half, item.y + half, item.x + item.width - half,
                                       item.y + item.height - half);
        const float radius = std::max(item.radius - half, 0.0f);
        target_->DrawRoundedRectangle(D2D1::RoundedRect(inner, radius, radius), brush_.Get(), item.strokeWidth);
        break;
      }
      case TM_DRAW_TEXT: {
        if (!finite(item) || item.dataOffset > list.strings.size() ||
            item.dataLength > list.strings.size() - item.dataOffset) {
          break;
        }
        auto layout = text_.layout(std::string_view(list.strings).substr(item.dataOffset, item.dataLength),
                                   item.fontSize, item.fontWeight);
        if (layout) target_->DrawTextLayout(D2D1::Point2F(item.x, item.y), layout.Get(), brush_.Get());
        break;
      }
      case TM_DRAW_ARC: {
        if (!finite(item) || !(item.strokeWidth > 0) || !std::isfinite(item.startAngle) ||
            !std::isfinite(item.sweepAngle) || item.sweepAngle == 0) {
          break;
        }
        const float rx = item.width / 2, ry = item.height / 2;
        const float cx = item.x + rx, cy = item.y + ry;
        const float sweep = std::clamp(item.sweepAngle, -2 * kPi, 2 * kPi);
        ComPtr<ID2D1PathGeometry> geometry;
        ComPtr<ID2D1GeometrySink> sink;
        if (FAILED(factory_->CreatePathGeometry(geometry.GetAddressOf())) ||
            FAILED(geometry->Open(sink.GetAddressOf()))) {
          break;
        }
        // Quarter turns at most per cubic: control points at 4/3 tan(a/4)
        // along the tangents keep the curve within a fraction of a pixel.
        const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-4f)));
        const float step = sweep / static_cast<float>(segments);
        const float k = 4.0f / 3.0f * std::tan(step / 4);
        float a = item.startAngle;
        sink->BeginFigure(D2D1::Point2F(cx + rx * std::cos(a), cy + ry * std::sin(a)), D2D1_FIGURE_BEGIN_HOLLOW);
        for (int s = 0; s < segments; ++s, a += step) {
          const float b = a + step;
          sink->AddBezier(D2D1::BezierSegment(
              D2D1::Point2F(cx + rx * (std::cos(a) - k * std::sin(a)), cy + ry * (std::sin(a) + k * std::cos(a))),
              D2D1::Point2F(cx + rx * (std::cos(b) + k * std::sin(b)), cy + ry * (std::sin(b) - k * std::cos(b))),
              D2D1::Point2F(cx + rx * std::cos(b), cy + ry * std::sin(b))));
        }
        sink->EndFigure(D2D1_FIGURE_END_OPEN);
        if (SUCCEEDED(sink->Close())) target_->DrawGeometry(geometry.Get(), brush_.Get(), item.strokeWidth);
        break;
      }
      case TM_DRAW_PATH: {
        if (item.dataOffset > list.pathData.size() || item.dataLength > list.pathData.size() - item.dataOffset) break;
        const float* p = list.pathData.data() + item.dataOffset;
        const float* const endData = p + item.dataLength;
        const bool fill = !(item.strokeWidth > 0);
        ComPtr<ID2D1PathGeometry> geometry;
        ComPtr<ID2D1GeometrySink> sink;
        if (FAILED(factory_->CreatePathGeometry(geometry.GetAddressOf())) ||
            FAILED(geometry->Open(sink.GetAddressOf()))) {
          break;
        }
        sink->SetFillMode(D2D1_FILL_MODE_WINDING);
        bool open = false;
        D2D1_POINT_2F start{0, 0};
        bool malformed = false;
        auto need = [&](ptrdiff_t n) { return endData - p >= n; };
        while (p < endData && !malformed) {
          const int verb = static_cast<int>(*p++);
          switch (verb) {
            case TM_PATH_MOVE:
              if (!need(2)) { malformed = true; break; }
              if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
              start = D2D1::Point2F(p[0], p[1]);
              sink->BeginFigure(start, fill ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
              open = true;
              p += 2;
              break;
            case TM_PATH_LINE:
              if (!need(2) || !open) { malformed = true; break; }
              sink->AddLine(D2D1::Point2F(p[0], p[1]));
              p += 2;
              break;
            case TM_PATH_CUBIC:
              if (!need(6) || !open) { malformed = true; break; }
              sink->AddBezier(D2D1::BezierSegment(D2D1::Point2F(p[0], p[1]), D2D1::Point2F(p[2], p[3]),
                                                  D2D1::Point2F(p[4], p[5])));
              p += 6;
              break;
            case TM_PATH_CLOSE:
              if (open) sink->EndFigure(D2D1_FIGURE_END_CLOSED);
              open = false;
              break;
            default:
              malformed = true;
          }
        }
        if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
        if (FAILED(sink->Close()) || malformed) break;
        if (fill) {
          target_->FillGeometry(geometry.Get(), brush_.Get());
        } else {
          target_->DrawGeometry(geometry.Get(), brush_.Get(), item.strokeWidth);
        }
        break;
      }
      case TM_DRAW_PUSH_CLIP:
        // The rectangle's bounds, also for a rounded one: content the app
        // clips is laid out inside the rounding's inset.
        if (finite(item)) {
          target_->PushAxisAlignedClip(rectOf(item), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
          pushed.push_back({Pushed::kAxisAlignedClip, item.op});
        } else {
          pushed.push_back({Pushed::kNothing, item.op});
        }
        break;
      case TM_DRAW_POP_CLIP:
        pop(TM_DRAW_PUSH_CLIP);
        break;
      case TM_DRAW_PUSH_OPACITY:
        opacities.push_back(opacity);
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
