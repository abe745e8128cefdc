#pragma once
// Hit testing: which render boxes lie under a point, innermost first, each
// with the transform from global to its own coordinates.

#include <functional>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

class RenderBox;

struct HitTestEntry {
  RenderBox* target = nullptr;
  Matrix globalToLocal;
  Offset localPosition(Offset global) const { return globalToLocal.apply(global); }
};

class HitTestResult {
 public:
  HitTestResult() { stack_.push_back(Matrix()); }
  // Adds `target` with the current transform. Children add themselves
  // before their parents, so the path runs from innermost to outermost.
  void add(RenderBox* target) { path_.push_back({target, stack_.back()}); }
  // Hit-tests a child painted at `offset` (child coordinates = parent - offset).
  bool addWithPaintOffset(Offset offset, Offset position, const std::function<bool(HitTestResult&, Offset)>& hit);
  // Hit-tests a child painted through `childToParent`; nothing hits when it
  // cannot be inverted.
  bool addWithPaintTransform(const Matrix& childToParent, Offset position,
                             const std::function<bool(HitTestResult&, Offset)>& hit);
  const std::vector<HitTestEntry>& path() const { return path_; }
  bool contains(const RenderBox* target) const;

 private:
  std::vector<HitTestEntry> path_;
  std::vector<Matrix> stack_;
};

}  // namespace ui
