/*
 * Each widget keeps its options in fields and passes key and child to
 * SingleChildRenderObjectWidget. It names the render object that createRenderObject makes from
 * those fields. Options structs allow designated initialisers, while short constructors and static
 * helpers fill the rest with defaults. Container is a StatelessWidget that builds from the others
 * instead of owning a render object.
 */
#pragma once
// Basic single-child layout and painting widgets.

#include <optional>

#include "platform/ui/constraints.h"
#include "platform/ui/render_basic.h"
#include "platform/ui/widget.h"

namespace ui {

struct PaddingOptions {
  Key key;
  EdgeInsets padding;
  WidgetRef child;
};
class Padding : public SingleChildRenderObjectWidget {
 public:
  explicit Padding(PaddingOptions o) : SingleChildRenderObjectWidget(o.key, o.child), padding_(o.padding) {}
  // The short form, with an empty key.
  Padding(EdgeInsets padding, WidgetRef child) : Padding(PaddingOptions{{}, padding, std::move(child)}) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  EdgeInsets padding_;
};

struct AlignOptions {
  Key key;
  Alignment alignment;
  // Passed unchanged to RenderPositionedBox on create and update.
  std::optional<float> widthFactor, heightFactor;
  WidgetRef child;
};
class Align : public SingleChildRenderObjectWidget {
 public:
  explicit Align(AlignOptions o)
      : SingleChildRenderObjectWidget(o.key, o.child), alignment_(o.alignment), wf_(o.widthFactor), hf_(o.heightFactor) {}
  Align(Alignment alignment, WidgetRef child) : Align(AlignOptions{{}, alignment, {}, {}, std::move(child)}) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  Alignment alignment_;
  std::optional<float> wf_, hf_;
};

class Center : public Align {
 public:
  // Align with a default-constructed Alignment and no factors.
  explicit Center(WidgetRef child, Key key = {}) : Align(AlignOptions{std::move(key), {}, {}, {}, std::move(child)}) {}
};

struct SizedBoxOptions {
  Key key;
  std::optional<float> width, height;  // unset: that axis follows the parent
  WidgetRef child;
};
class SizedBox : public SingleChildRenderObjectWidget {
 public:
  explicit SizedBox(SizedBoxOptions o) : SingleChildRenderObjectWidget(o.key, o.child), width_(o.width), height_(o.height) {}
  SizedBox(float width, float height, WidgetRef child = {}) : SizedBox(SizedBoxOptions{{}, width, height, std::move(child)}) {}
  // Both axes are set to kInfinity, so constraints() makes each tight at that value.
  static SizedBox expand(WidgetRef child = {}) { return SizedBox(SizedBoxOptions{{}, kInfinity, kInfinity, std::move(child)}); }
  // Tight at 0 by 0.
  static SizedBox shrink(WidgetRef child = {}) { return SizedBox(0, 0, std::move(child)); }
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  // Rebuilt from width_ and height_ on each create and update.
  BoxConstraints constraints() const;
  std::optional<float> width_, height_;
};

struct ConstrainedBoxOptions {
  Key key;
  // Handed to RenderConstrainedBox as its additional constraints.
  BoxConstraints constraints;
  WidgetRef child;
};
class ConstrainedBox : public SingleChildRenderObjectWidget {
 public:
  explicit ConstrainedBox(ConstrainedBoxOptions o) : SingleChildRenderObjectWidget(o.key, o.child), constraints_(o.constraints) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  BoxConstraints constraints_;
};

struct DecoratedBoxOptions {
  Key key;
  BoxDecoration decoration;
  WidgetRef child;
};
class DecoratedBox : public SingleChildRenderObjectWidget {
 public:
  explicit DecoratedBox(DecoratedBoxOptions o) : SingleChildRenderObjectWidget(o.key, o.child), decoration_(o.decoration) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  BoxDecoration decoration_;
};

class ColoredBox : public DecoratedBox {
 public:
  // Only the colour is set in the decoration; its other two fields are empty and 0.
  ColoredBox(Color color, WidgetRef child = {}, Key key = {})
      : DecoratedBox(DecoratedBoxOptions{std::move(key), BoxDecoration{color, {}, 0}, std::move(child)}) {}
};

// Used only by ClipRRect; a borderRadius of 0 gives the same RenderClip as ClipRect.
struct ClipOptions {
  Key key;
  float borderRadius = 0;
  WidgetRef child;
};
class ClipRect : public SingleChildRenderObjectWidget {
 public:
  // Has no radius field, so it always clips with radius 0.
  explicit ClipRect(WidgetRef child, Key key = {}) : SingleChildRenderObjectWidget(std::move(key), std::move(child)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
};
class ClipRRect : public SingleChildRenderObjectWidget {
 public:
  explicit ClipRRect(ClipOptions o) : SingleChildRenderObjectWidget(o.key, o.child), radius_(o.borderRadius) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  float radius_;
};

struct OpacityOptions {
  Key key;
  // Passed unchanged to RenderOpacity; 1 by default.
  float opacity = 1;
  WidgetRef child;
};
class Opacity : public SingleChildRenderObjectWidget {
 public:
  explicit Opacity(OpacityOptions o) : SingleChildRenderObjectWidget(o.key, o.child), opacity_(o.opacity) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  float opacity_;
};

struct TransformOptions {
  Key key;
  Matrix transform;
  Alignment origin = Alignment::topLeft();  // the point of the box that stays in place
  WidgetRef child;
};
class Transform : public SingleChildRenderObjectWidget {
 public:
  explicit Transform(TransformOptions o) : SingleChildRenderObjectWidget(o.key, o.child), matrix_(o.transform), origin_(o.origin) {}
  static Transform scale(float s, WidgetRef child) {
    // Scales about the centre of the box.
    return Transform({.transform = Matrix::scaling(s, s), .origin = Alignment::center(), .child = std::move(child)});
  }
  static Transform translate(Offset o, WidgetRef child) {
    // Keeps the default top-left origin.
    return Transform({.transform = Matrix::translation(o.dx, o.dy), .child = std::move(child)});
  }
  static Transform rotate(float radians, WidgetRef child) {
    // Rotates about the centre of the box.
    return Transform({.transform = Matrix::rotation(radians), .origin = Alignment::center(), .child = std::move(child)});
  }
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  Matrix matrix_;
  Alignment origin_;
};

struct FittedBoxOptions {
  Key key;
  // contain unless set.
  BoxFit fit = BoxFit::contain;
  Alignment alignment;
  WidgetRef child;
};
class FittedBox : public SingleChildRenderObjectWidget {
 public:
  explicit FittedBox(FittedBoxOptions o) : SingleChildRenderObjectWidget(o.key, o.child), fit_(o.fit), alignment_(o.alignment) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  BoxFit fit_;
  Alignment alignment_;
};

class RepaintBoundary : public SingleChildRenderObjectWidget {
 public:
  // Has no fields, so it needs no update.
  explicit RepaintBoundary(WidgetRef child, Key key = {}) : SingleChildRenderObjectWidget(std::move(key), std::move(child)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
};

struct IgnorePointerOptions {
  Key key;
  // True by default, so options that give only a child make IgnorePointer ignore and AbsorbPointer
  // absorb.
  bool ignoring = true;
  WidgetRef child;
};
// Nothing below is hit while ignoring (what is behind it is).
class IgnorePointer : public SingleChildRenderObjectWidget {
 public:
  explicit IgnorePointer(IgnorePointerOptions o) : SingleChildRenderObjectWidget(o.key, o.child), ignoring_(o.ignoring) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  bool ignoring_;
};
// Takes every hit in its box so that neither its child nor what is behind gets it.
class AbsorbPointer : public SingleChildRenderObjectWidget {
 public:
  // Reuses IgnorePointerOptions, reading its ignoring flag as absorbing.
  explicit AbsorbPointer(IgnorePointerOptions o) : SingleChildRenderObjectWidget(o.key, o.child), absorbing_(o.ignoring) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override;
  void updateRenderObject(BuildContext&, RenderObject& r) const override;

 private:
  bool absorbing_;
};

struct ContainerOptions {
  Key key;
  // Every layer is optional, and build omits each one left unset.
  std::optional<Alignment> alignment;
  std::optional<EdgeInsets> padding;
  std::optional<Color> color;
  // Used instead of color when both are set.
  std::optional<BoxDecoration> decoration;
  // Tighten constraints, or a default BoxConstraints when constraints is unset.
  std::optional<float> width, height;
  std::optional<BoxConstraints> constraints;
  // Applied outside the size constraints.
  std::optional<EdgeInsets> margin;
  WidgetRef child;
};
// Convenience composition, outermost first: margin, size constraints,
// decoration (or colour), padding, alignment, child. Without a child it is
// as small as its constraints allow.
class Container : public StatelessWidget {
 public:
  // The options are kept whole, and build reads them on each rebuild.
  explicit Container(ContainerOptions o) : StatelessWidget(o.key), o_(std::move(o)) {}
  WidgetRef build(BuildContext&) const override;

 private:
  ContainerOptions o_;
};

}  // namespace ui
