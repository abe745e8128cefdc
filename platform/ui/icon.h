#pragma once
// Icons drawn from vector paths: IconData holds a path in a 24x24 design
// box (display-list verbs: 0 move x y, 1 line x y, 2 cubic x1 y1 x2 y2 x y,
// 3 close), filled, or stroked when strokeWidth > 0 (in design units).

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/render_object.h"
#include "platform/ui/widget.h"

namespace ui {

struct IconData {
  std::string name;
  std::vector<float> path;
  float strokeWidth = 0;
  bool operator==(const IconData&) const = default;
};

struct IconOptions {
  Key key;
  float size = 24;
  std::optional<Color> color;  // unset: the DefaultTextStyle colour
};

class Icon : public StatelessWidget {
 public:
  explicit Icon(IconData icon, IconOptions o = {}) : StatelessWidget(o.key), icon_(std::move(icon)), o_(o) {}
  const IconData& icon() const { return icon_; }
  WidgetRef build(BuildContext& context) const override;

 private:
  IconData icon_;
  IconOptions o_;
};

class RenderIcon : public RenderBox {
 public:
  RenderIcon(IconData icon, float size, Color color) : icon_(std::move(icon)), size_(size), color_(color) {}
  void set(const IconData& icon, float size, Color color);
  void paint(PaintingContext& context, Offset offset) override;
  bool hitTestSelf(Offset) override { return true; }
  std::string debugName() const override { return "RenderIcon"; }

 protected:
  void performLayout() override { setSize(constraints().constrain({size_, size_})); }

 private:
  IconData icon_;
  float size_;
  Color color_;
};

// Scales and moves path data (display-list verbs).
std::vector<float> transformPath(const std::vector<float>& path, float scale, Offset offset);

}  // namespace ui
