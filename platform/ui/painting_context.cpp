/*
 * Records paint calls into per-boundary layers and flattens them into one display list. A
 * DisplayListBuilder holds three growing buffers: draw items, string bytes and path floats. Text
 * and path items point into the side buffers by offset and length. PaintingContext appends items
 * to the current layer, and for a repaint-boundary child it either re-records that child's layer
 * or reuses it, then records a reference at the current item position. Layer::compose walks the
 * layers from the root, splicing each child in at its recorded position and copying side data so
 * the offsets refer to the output builder.
 */
#include "platform/ui/painting_context.h"

#include <cstring>

#include "platform/ui/render_object.h"

namespace ui {

// ---- DisplayListBuilder ---------------------------------------------------------

TmDrawItem& DisplayListBuilder::add(uint32_t op) {
  TmDrawItem item;
  // Zeroing gives every unused field, including radius, data offset and matrix entries 4 and 5,
  // the value 0.
  std::memset(&item, 0, sizeof item);
  item.op = op;
  item.opacity = 1;
  // Entries 0 and 3 set to 1 with the rest 0 make the default matrix the identity; compose writes
  // a translation into entries 4 and 5.
  item.matrix[0] = item.matrix[3] = 1;
  items_.push_back(item);
  // The reference points into items_, so a later add may reallocate the vector and invalidate it;
  // callers fill the reference before adding again.
  return items_.back();
}

uint32_t DisplayListBuilder::addString(std::string_view s) {
  // The offset is the buffer size before appending: appending "ab" and then "cde" returns 0 and
  // then 2.
  auto at = static_cast<uint32_t>(strings_.size());
  strings_.append(s);
  return at;
}

uint32_t DisplayListBuilder::addPath(const float* data, size_t count) {
  // Same scheme as strings, counted in floats rather than bytes.
  auto at = static_cast<uint32_t>(paths_.size());
  paths_.insert(paths_.end(), data, data + count);
  return at;
}

void DisplayListBuilder::clear() {
  items_.clear();
  strings_.clear();
  paths_.clear();
}

TmDisplayList DisplayListBuilder::view(uint32_t backgroundColor) const {
  TmDisplayList l;
  l.items = items_.data();
  l.itemCount = items_.size();
  l.strings = strings_.data();
  l.stringsSize = strings_.size();
  l.pathData = paths_.data();
  l.pathDataCount = paths_.size();
  l.backgroundColor = backgroundColor;
  return l;
}

// ---- Layer ---------------------------------------------------------------------------

void Layer::clear() {
  // Drops the recording and the child references only; shared child layers keep their own
  // recordings.
  own_.clear();
  children_.clear();
}

void Layer::addChild(std::shared_ptr<Layer> child, Offset offset) {
  // beforeItem is the current item count, so the child is spliced in after everything recorded so
  // far and before the next item.
  children_.push_back({own_.items().size(), std::move(child), offset});
}

void Layer::compose(DisplayListBuilder& out) const {
  size_t nextChild = 0;
  const auto& items = own_.items();
  // beforeItem never decreases across children, so one cursor suffices, and several children may
  // share an index.
  auto emitChildrenBefore = [&](size_t index) {
    while (nextChild < children_.size() && children_[nextChild].beforeItem == index) {
      const ChildRef& c = children_[nextChild++];
      // A zero offset skips the push and pop; offset (0,150) instead wraps the child in a
      // transform with matrix[5] set to 150.
      bool moved = c.offset.dx != 0 || c.offset.dy != 0;
      if (moved) {
        TmDrawItem& t = out.add(TM_DRAW_PUSH_TRANSFORM);
        t.matrix[4] = c.offset.dx;
        t.matrix[5] = c.offset.dy;
      }
      c.layer->compose(out);
      if (moved) out.add(TM_DRAW_POP_TRANSFORM);
    }
  };
  for (size_t i = 0; i < items.size(); ++i) {
    emitChildrenBefore(i);
    // The item is copied because dataOffset must be rewritten: text and path data are re-appended
    // to out and must be addressed there.
    TmDrawItem item = items[i];
    if (item.op == TM_DRAW_TEXT) {
      item.dataOffset = out.addString(std::string_view(own_.strings()).substr(item.dataOffset, item.dataLength));
    } else if (item.op == TM_DRAW_PATH) {
      item.dataOffset = out.addPath(own_.paths().data() + item.dataOffset, item.dataLength);
    }
    // add returns a default item, which the copy then overwrites whole.
    out.add(item.op) = item;
  }
  // Emits children added after the last item, or all children when the layer recorded no items.
  emitChildrenBefore(items.size());
}

// ---- PaintingContext -------------------------------------------------------------------

void PaintingContext::repaint(RenderObject& boundary) {
  // The layer is created once and kept, so a parent that holds the shared_ptr sees each new
  // recording.
  if (!boundary.layer_) boundary.layer_ = std::make_shared<Layer>();
  boundary.layer_->clear();
  PaintingContext context(*boundary.layer_);
  // Cleared before painting, so a paint that marks itself dirty again stays dirty.
  boundary.needsPaint_ = false;
  if (boundary.owner_) ++boundary.owner_->paintCount;
  // A boundary paints at the origin; the offset its parent passes to addChild positions it.
  boundary.paint(context, Offset());
}

void PaintingContext::paintChild(RenderObject& child, Offset offset) {
  if (child.isRepaintBoundary()) {
    // A clean boundary with a layer keeps its last recording, which is referenced again without
    // painting.
    if (child.needsPaint_ || !child.layer_) repaint(child);
    layer_->addChild(child.layer_, offset);
  } else {
    child.needsPaint_ = false;
    if (child.owner_) ++child.owner_->paintCount;
    // A non-boundary child paints into the caller's layer at the given offset.
    child.paint(*this, offset);
  }
}

void PaintingContext::drawRect(const Rect& r, Color color) {
  TmDrawItem& i = layer_->recording().add(TM_DRAW_RECT);
  i.color = color.value;
  i.x = r.left, i.y = r.top, i.width = r.width(), i.height = r.height();
}

void PaintingContext::drawRRect(const Rect& r, float radius, Color color) {
  // A zero or negative radius records a plain rect, though the radius is still stored.
  TmDrawItem& i = layer_->recording().add(radius > 0 ? TM_DRAW_RRECT : TM_DRAW_RECT);
  i.color = color.value;
  i.x = r.left, i.y = r.top, i.width = r.width(), i.height = r.height();
  i.radius = radius;
}

void PaintingContext::drawBorder(const Rect& r, float radius, float strokeWidth, Color color) {
  TmDrawItem& i = layer_->recording().add(TM_DRAW_BORDER);
  i.color = color.value;
  i.x = r.left, i.y = r.top, i.width = r.width(), i.height = r.height();
  i.radius = radius;
  i.strokeWidth = strokeWidth;
}

void PaintingContext::drawText(std::string_view text, Offset topLeft, Size box, float fontSize, int fontWeight,
                               Color color) {
  auto& rec = layer_->recording();
  // The string is stored first so its offset is known when the item is filled.
  uint32_t at = rec.addString(text);
  TmDrawItem& i = rec.add(TM_DRAW_TEXT);
  i.color = color.value;
  i.x = topLeft.dx, i.y = topLeft.dy, i.width = box.width, i.height = box.height;
  i.fontSize = fontSize;
  i.fontWeight = fontWeight;
  i.dataOffset = at;
  i.dataLength = static_cast<uint32_t>(text.size());
}

void PaintingContext::drawArc(const Rect& oval, float startAngle, float sweepAngle, float strokeWidth, Color color) {
  TmDrawItem& i = layer_->recording().add(TM_DRAW_ARC);
  i.color = color.value;
  i.x = oval.left, i.y = oval.top, i.width = oval.width(), i.height = oval.height();
  i.startAngle = startAngle;
  i.sweepAngle = sweepAngle;
  i.strokeWidth = strokeWidth;
}

void PaintingContext::drawPath(const std::vector<float>& path, Color color, float strokeWidth) {
  auto& rec = layer_->recording();
  uint32_t at = rec.addPath(path.data(), path.size());
  TmDrawItem& i = rec.add(TM_DRAW_PATH);
  i.color = color.value;
  i.strokeWidth = strokeWidth;
  i.dataOffset = at;
  i.dataLength = static_cast<uint32_t>(path.size());
}

void PaintingContext::pushClipRect(const Rect& r, float radius) {
  TmDrawItem& i = layer_->recording().add(TM_DRAW_PUSH_CLIP);
  i.x = r.left, i.y = r.top, i.width = r.width(), i.height = r.height();
  i.radius = radius;
}

void PaintingContext::popClip() { layer_->recording().add(TM_DRAW_POP_CLIP); }

void PaintingContext::pushTransform(const Matrix& m) {
  TmDrawItem& i = layer_->recording().add(TM_DRAW_PUSH_TRANSFORM);
  // Six floats form the item's matrix, with entries 4 and 5 as the translation.
  for (int k = 0; k < 6; ++k) i.matrix[k] = m.m[k];
}

void PaintingContext::popTransform() { layer_->recording().add(TM_DRAW_POP_TRANSFORM); }

void PaintingContext::pushOpacity(float opacity) {
  TmDrawItem& i = layer_->recording().add(TM_DRAW_PUSH_OPACITY);
  i.opacity = opacity;
}

void PaintingContext::popOpacity() { layer_->recording().add(TM_DRAW_POP_OPACITY); }

}  // namespace ui
