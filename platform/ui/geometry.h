/*
 * Value types for 2-D layout in logical pixels: offsets, sizes, axis-aligned rectangles, insets,
 * alignments and affine matrices, all built and compared by value with no shared state. Sizes and
 * rectangles test points half-open, so the right and bottom edges lie outside. Matrix composes
 * transforms with operator*, maps points with apply and maps rectangles to their bounding box with
 * mapRect.
 */
#pragma once
// Plain geometry in logical pixels: offsets, sizes, rectangles, insets,
// alignments and 2-D affine matrices. Value types, no ownership.

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Offset {
  float dx = 0, dy = 0;
  constexpr Offset() = default;
  constexpr Offset(float x, float y) : dx(x), dy(y) {}
  constexpr Offset operator+(Offset o) const { return {dx + o.dx, dy + o.dy}; }
  constexpr Offset operator-(Offset o) const { return {dx - o.dx, dy - o.dy}; }
  constexpr Offset operator-() const { return {-dx, -dy}; }
  constexpr Offset operator*(float s) const { return {dx * s, dy * s}; }
  constexpr bool operator==(const Offset&) const = default;
  // Length of the vector from the origin: (3,4) gives 5.
  float distance() const { return std::sqrt(dx * dx + dy * dy); }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
  // Half-open: a point whose dx equals width is outside.
  constexpr bool contains(Offset p) const { return p.dx >= 0 && p.dy >= 0 && p.dx < width && p.dy < height; }
  // Zero or negative extent on either axis counts as empty.
  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
  // Width and height become right and bottom: (10,20,30,40) gives right 40 and bottom 60.
  static constexpr Rect fromLTWH(float l, float t, float w, float h) { return {l, t, l + w, t + h}; }
  static constexpr Rect fromOffsetSize(Offset o, Size s) { return fromLTWH(o.dx, o.dy, s.width, s.height); }
  constexpr float width() const { return right - left; }
  constexpr float height() const { return bottom - top; }
  constexpr Offset topLeft() const { return {left, top}; }
  constexpr Offset center() const { return {(left + right) / 2, (top + bottom) / 2}; }
  constexpr Size size() const { return {width(), height()}; }
  constexpr bool contains(Offset p) const { return p.dx >= left && p.dx < right && p.dy >= top && p.dy < bottom; }
  constexpr Rect shift(Offset o) const { return {left + o.dx, top + o.dy, right + o.dx, bottom + o.dy}; }
  // Disjoint rectangles give an inverted result that isEmpty reports: {0,0,10,10} with
  // {20,0,30,10} gives left 20 and right 10.
  Rect intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  constexpr bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  static constexpr EdgeInsets all(float v) { return {v, v, v, v}; }
  static constexpr EdgeInsets symmetric(float horizontal, float vertical) {
    return {horizontal, vertical, horizontal, vertical};
  }
  static constexpr EdgeInsets only(float l, float t, float r, float b) { return {l, t, r, b}; }
  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
  constexpr bool operator==(const EdgeInsets&) const = default;
};

// (-1,-1) is the top-left corner, (0,0) the centre, (1,1) the bottom-right.
struct Alignment {
  float x = 0, y = 0;
  constexpr bool operator==(const Alignment&) const = default;
  // Where a child of `child` size sits inside `parent` size.
  constexpr Offset inscribe(Size parent, Size child) const {
    // The free space times (x+1)/2: a parent of 100x50 with a child of 20x10 and centerRight gives
    // (80, 20).
    return {(parent.width - child.width) * (x + 1) / 2, (parent.height - child.height) * (y + 1) / 2};
  }
  static constexpr Alignment topLeft() { return {-1, -1}; }
  static constexpr Alignment topCenter() { return {0, -1}; }
  static constexpr Alignment topRight() { return {1, -1}; }
  static constexpr Alignment centerLeft() { return {-1, 0}; }
  static constexpr Alignment center() { return {0, 0}; }
  static constexpr Alignment centerRight() { return {1, 0}; }
  static constexpr Alignment bottomLeft() { return {-1, 1}; }
  static constexpr Alignment bottomCenter() { return {0, 1}; }
  static constexpr Alignment bottomRight() { return {1, 1}; }
};

// x' = m[0]*x + m[2]*y + m[4]; y' = m[1]*x + m[3]*y + m[5] (the display list's layout).
struct Matrix {
  float m[6] = {1, 0, 0, 1, 0, 0};
  static Matrix identity() { return {}; }
  static Matrix translation(float dx, float dy) { return {{1, 0, 0, 1, dx, dy}}; }
  static Matrix scaling(float sx, float sy) { return {{sx, 0, 0, sy, 0, 0}}; }
  static Matrix rotation(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    // With y pointing down, a positive angle turns +x toward +y.
    return {{c, s, -s, c, 0, 0}};
  }
  // this applied after `o`: (this * o)(p) = this(o(p)).
  Matrix operator*(const Matrix& o) const {
    // translation(10,0) * scaling(2,2) gives {2,0,0,2,10,0}: (1,1) scales to (2,2), then shifts to
    // (12,2).
    return {{m[0] * o.m[0] + m[2] * o.m[1], m[1] * o.m[0] + m[3] * o.m[1], m[0] * o.m[2] + m[2] * o.m[3],
             m[1] * o.m[2] + m[3] * o.m[3], m[0] * o.m[4] + m[2] * o.m[5] + m[4],
             m[1] * o.m[4] + m[3] * o.m[5] + m[5]}};
  }
  Offset apply(Offset p) const { return {m[0] * p.dx + m[2] * p.dy + m[4], m[1] * p.dx + m[3] * p.dy + m[5]}; }
  float determinant() const { return m[0] * m[3] - m[1] * m[2]; }
  // Uses the same threshold as inverted, so this is true exactly when inverted returns a real
  // inverse.
  bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
  Matrix inverted() const {
    float d = determinant();
    // A singular matrix yields the identity, which looks like any other identity result;
    // invertible() tells the two apart.
    if (std::fabs(d) <= 1e-12f) return {};
    // The 2x2 part is inverted as its adjugate over the determinant, and the new translation is
    // that inverse applied to the negated offset: translation(5,3) gives (-5,-3).
    float a = m[3] / d, b = -m[1] / d, c = -m[2] / d, e = m[0] / d;
    return {{a, b, c, e, -(a * m[4] + c * m[5]), -(b * m[4] + e * m[5])}};
  }
  // Exact float comparison: a product that only comes close to the identity does not count.
  bool isIdentity() const { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0; }
  bool operator==(const Matrix& o) const { return std::equal(m, m + 6, o.m); }
  // Bounding box of a transformed rectangle.
  Rect mapRect(const Rect& r) const {
    // All four corners are mapped because a rotation or a negative scale can make any corner the
    // extreme one: scaling(-1,1) maps {0,0,10,5} to {-10,0,0,5}.
    Offset a = apply(r.topLeft()), b = apply({r.right, r.top}), c = apply({r.left, r.bottom}),
           d = apply({r.right, r.bottom});
    return {std::min({a.dx, b.dx, c.dx, d.dx}), std::min({a.dy, b.dy, c.dy, d.dy}), std::max({a.dx, b.dx, c.dx, d.dx}),
            std::max({a.dy, b.dy, c.dy, d.dy})};
  }
};

}  // namespace ui
