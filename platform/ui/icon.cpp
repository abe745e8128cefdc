/*
 * Builds and paints vector icons. Icon picks its colour (the explicit one, else the ambient
 * DefaultTextStyle colour, else black) and builds a private leaf widget that creates or updates a
 * RenderIcon. set keeps the icon, size and colour and decides between relayout and repaint. paint
 * scales the path from its 24-unit design box to the icon size and centres it in the laid-out box.
 */
#include "platform/ui/icon.h"

#include "platform/ui/painting_context.h"
#include "platform/ui/text.h"

namespace ui {

namespace {
class RawIcon : public LeafRenderObjectWidget {
 public:
  RawIcon(IconData icon, float size, Color color) : icon_(std::move(icon)), size_(size), color_(color) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override {
    return std::make_unique<RenderIcon>(icon_, size_, color_);
  }
  void updateRenderObject(BuildContext&, RenderObject& r) const override {
    static_cast<RenderIcon&>(r).set(icon_, size_, color_);
  }

 private:
  IconData icon_;
  float size_;
  Color color_;
};
}  // namespace

WidgetRef Icon::build(BuildContext& context) const {
  Color color = o_.color ? *o_.color : DefaultTextStyle::of(context).colorOr(Colors::black);
  return RawIcon(icon_, o_.size, color);
}

void RenderIcon::set(const IconData& icon, float size, Color color) {
  // Only the size feeds performLayout, so only a size change needs layout; a new icon or colour
  // needs just a repaint.
  bool relayout = size != size_;
  bool repaint = !(icon == icon_) || color != color_;
  icon_ = icon, size_ = size, color_ = color;
  if (relayout)
    markNeedsLayout();
  else if (repaint)
    markNeedsPaint();
}

// Copies each verb unchanged, then scales and moves its points: move and line carry 1 point, cubic
// carries 3, and close (or any other verb) carries none. For example, [1, 12, 6] with scale 2 and
// offset (4, 4) becomes [1, 28, 16].
std::vector<float> transformPath(const std::vector<float>& path, float scale, Offset offset) {
  std::vector<float> out;
  out.reserve(path.size());
  size_t i = 0;
  auto point = [&] {
    out.push_back(path[i++] * scale + offset.dx);
    out.push_back(path[i++] * scale + offset.dy);
  };
  while (i < path.size()) {
    int verb = static_cast<int>(path[i]);
    out.push_back(path[i++]);
    int points = verb == TM_PATH_MOVE || verb == TM_PATH_LINE ? 1 : verb == TM_PATH_CUBIC ? 3 : 0;
    // The check comes before any point is read, so path[i++] never reads past the end of a cut-off
    // path; the verb already copied is removed again.
    if (i + static_cast<size_t>(points) * 2 > path.size()) {
      out.pop_back();  // a truncated verb: drop it
      break;
    }
    for (int p = 0; p < points; ++p) point();
  }
  return out;
}

void RenderIcon::paint(PaintingContext& context, Offset offset) {
  // A 48 px icon gives scale 2. If the box is laid out at 60 px, at is moved by (60 - 48) / 2 = 6
  // on each axis. The stroke width is scaled by the same factor.
  float scale = size_ / 24.f;
  Offset at = offset + Offset{(size().width - size_) / 2, (size().height - size_) / 2};
  context.drawPath(transformPath(icon_.path, scale, at), color_, icon_.strokeWidth * scale);
}

}  // namespace ui
