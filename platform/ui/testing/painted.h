#pragma once
// Reading a submitted display list back: every item with where it ends up
// on screen (transforms applied, clips and opacity tracked).

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/headless/headless_engine.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui::testing {

struct PaintedItem {
  TmDrawItem item;
  Rect rect;                 // the item's rectangle in view coordinates (bounding box)
  Matrix transform;          // item coordinates to view coordinates
  float opacity = 1;         // product of the enclosing opacities
  std::optional<Rect> clip;  // the enclosing clip in view coordinates
  std::string text;          // TM_DRAW_TEXT: its text
  bool visible() const;      // inside its clip and not fully transparent
};

struct PaintedText {
  std::string text;
  Color color;
  float fontSize = 0;   // as drawn (before transforms)
  int fontWeight = 400;
  float scale = 1;      // of the transforms around it
  Rect rect;            // line box in view coordinates
  float opacity = 1;
  bool visible = true;
  float effectiveFontSize() const { return fontSize * scale; }
};

std::vector<PaintedItem> readDisplayList(const engine::HeadlessEngine::Frame& frame);
std::vector<PaintedText> readTexts(const engine::HeadlessEngine::Frame& frame, bool includeHidden = false);

}  // namespace ui::testing
