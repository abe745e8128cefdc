#pragma once
// Painting into the engine's display list.
//
// Each repaint boundary records its paint into a Layer: draw items in the
// boundary's own coordinates and references to the layers of boundaries
// below it. A frame's display list is composed by walking the layers from
// the root, so a boundary that did not change is copied, not repainted.
// Device-pixel scaling is the engine's: everything here is logical pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/app_abi.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {

class RenderObject;

// A display list under construction, the form submitFrame takes.
class DisplayListBuilder {
 public:
  TmDrawItem& add(uint32_t op);
  uint32_t addString(std::string_view s);   // returns the byte offset
  uint32_t addPath(const float* data, size_t count);  // returns the float offset
  void clear();
  // Valid until the builder changes.
  TmDisplayList view(uint32_t backgroundColor) const;
  const std::vector<TmDrawItem>& items() const { return items_; }
  const std::string& strings() const { return strings_; }
  const std::vector<float>& paths() const { return paths_; }

 private:
  std::vector<TmDrawItem> items_;
  std::string strings_;
  std::vector<float> paths_;
};

class Layer {
 public:
  void clear();
  // Appends this layer and its child layers to `out`.
  void compose(DisplayListBuilder& out) const;
  DisplayListBuilder& recording() { return own_; }
  void addChild(std::shared_ptr<Layer> child, Offset offset);
  size_t itemCount() const { return own_.items().size(); }

 private:
  struct ChildRef {
    size_t beforeItem;  // inserted before own item number beforeItem
    std::shared_ptr<Layer> layer;
    Offset offset;
  };
  DisplayListBuilder own_;
  std::vector<ChildRef> children_;
};

class PaintingContext {
 public:
  explicit PaintingContext(Layer& layer) : layer_(&layer) {}

  // Paints a child at `offset`: a repaint boundary through its own layer
  // (re-recorded only when dirty), any other child directly.
  void paintChild(RenderObject& child, Offset offset);
  // Re-records a repaint boundary's layer.
  static void repaint(RenderObject& boundary);

  void drawRect(const Rect& rect, Color color);
  void drawRRect(const Rect& rect, float radius, Color color);
  // Stroked inside the rectangle.
  void drawBorder(const Rect& rect, float radius, float strokeWidth, Color color);
  // One line of text: `box` is its line box as measured, topLeft its corner.
  void drawText(std::string_view text, Offset topLeft, Size box, float fontSize, int fontWeight, Color color);
  // Stroked arc of the ellipse in `oval`, radians clockwise from 3 o'clock.
  void drawArc(const Rect& oval, float startAngle, float sweepAngle, float strokeWidth, Color color);
  // Path data in the display list's verbs; filled when strokeWidth is 0.
  void drawPath(const std::vector<float>& path, Color color, float strokeWidth = 0);

  void pushClipRect(const Rect& rect, float radius = 0);
  void popClip();
  void pushTransform(const Matrix& matrix);
  void popTransform();
  void pushOpacity(float opacity);
  void popOpacity();

 private:
  Layer* layer_;
};

}  // namespace ui
