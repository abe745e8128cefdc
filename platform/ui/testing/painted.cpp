/*
 * Turns a headless frame's flat draw list back into items placed on screen. readDisplayList walks
 * the items in order and keeps three stacks (transform, clip, opacity) that push and pop items
 * change. Every other item is recorded with the current top of each stack, and its rectangle is
 * mapped into view coordinates. readTexts reruns that walk, keeps only text items, and adds the
 * transform's scale. PaintedItem::visible then decides whether a recorded item counts as shown.
 */
#include "platform/ui/testing/painted.h"

#include <cmath>

namespace ui::testing {

// The rectangle is a bounding box, so an item only partly inside its clip still counts as visible.
bool PaintedItem::visible() const {
  if (opacity <= 0) return false;
  if (clip && (clip->isEmpty() || rect.intersect(*clip).isEmpty())) return false;
  return true;
}

std::vector<PaintedItem> readDisplayList(const engine::HeadlessEngine::Frame& frame) {
  std::vector<PaintedItem> out;
  // Each stack starts with a base entry (identity, no clip, full opacity). The pops below never
  // remove it, so an extra pop leaves the base in place.
  std::vector<Matrix> transforms{Matrix()};
  std::vector<std::optional<Rect>> clips{std::nullopt};
  std::vector<float> opacities{1.f};
  for (const TmDrawItem& item : frame.items) {
    Rect local = Rect::fromLTWH(item.x, item.y, item.width, item.height);
    switch (item.op) {
      case TM_DRAW_PUSH_TRANSFORM: {
        Matrix m;
        // The six coefficients of a 2D affine matrix are combined with the enclosing transform, so
        // nested transforms accumulate.
        for (int k = 0; k < 6; ++k) m.m[k] = item.matrix[k];
        transforms.push_back(transforms.back() * m);
        continue;
      }
      case TM_DRAW_POP_TRANSFORM:
        if (transforms.size() > 1) transforms.pop_back();
        continue;
      case TM_DRAW_PUSH_CLIP: {
        // The clip is mapped to view coordinates and intersected with the enclosing clip, so
        // nested clips only shrink. Two disjoint clips give an empty rectangle, and visible() then
        // rejects everything inside it.
        Rect r = transforms.back().mapRect(local);
        if (clips.back()) r = r.intersect(*clips.back());
        clips.push_back(r);
        continue;
      }
      case TM_DRAW_POP_CLIP:
        if (clips.size() > 1) clips.pop_back();
        continue;
      // Nested opacities multiply: 0.5 inside 0.5 records 0.25.
      case TM_DRAW_PUSH_OPACITY: opacities.push_back(opacities.back() * item.opacity); continue;
      case TM_DRAW_POP_OPACITY:
        if (opacities.size() > 1) opacities.pop_back();
        continue;
      default: break;
    }
    PaintedItem p;
    p.item = item;
    p.transform = transforms.back();
    p.opacity = opacities.back();
    p.clip = clips.back();
    if (item.op == TM_DRAW_PATH) {
      // The bounds of the path's points.
      float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
      // Path data is one float array. A verb is followed by its coordinate pairs: one point for a
      // move or a line, three for a cubic, none for any other verb. Reading stops at the item's
      // range or at the array's end, whichever comes first.
      size_t i = item.dataOffset, end = item.dataOffset + item.dataLength;
      while (i < end && i < frame.paths.size()) {
        int verb = static_cast<int>(frame.paths[i++]);
        int points = verb == TM_PATH_MOVE || verb == TM_PATH_LINE ? 1 : verb == TM_PATH_CUBIC ? 3 : 0;
        for (int k = 0; k < points && i + 1 < end && i + 1 < frame.paths.size(); ++k, i += 2) {
          minX = std::fmin(minX, frame.paths[i]), maxX = std::fmax(maxX, frame.paths[i]);
          minY = std::fmin(minY, frame.paths[i + 1]), maxY = std::fmax(maxY, frame.paths[i + 1]);
        }
      }
      // minX <= maxX holds only if at least one point was read; an empty path gets an empty
      // rectangle.
      local = minX <= maxX ? Rect{minX, minY, maxX, maxY} : Rect{};
    }
    p.rect = p.transform.mapRect(local);
    if (item.op == TM_DRAW_TEXT) p.text = frame.text(item);
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<PaintedText> readTexts(const engine::HeadlessEngine::Frame& frame, bool includeHidden) {
  std::vector<PaintedText> out;
  for (const PaintedItem& p : readDisplayList(frame)) {
    if (p.item.op != TM_DRAW_TEXT) continue;
    bool visible = p.visible();
    if (!visible && !includeHidden) continue;
    PaintedText t;
    t.text = p.text;
    t.color = Color(p.item.color);
    t.fontSize = p.item.fontSize;
    t.fontWeight = p.item.fontWeight;
    // The square root of the determinant's magnitude is the mean of the two axis scales. A uniform
    // 2x scale gives det 4, so scale 2; x2 with y0.5 gives det 1, so scale 1.
    t.scale = std::sqrt(std::fabs(p.transform.determinant()));
    t.rect = p.rect;
    t.opacity = p.opacity;
    t.visible = visible;
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace ui::testing
