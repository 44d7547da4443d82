#pragma once
// A 2D affine transform: the world transform of a node, from its local space (origin at its
// pivot) to display pixels of its canvas (origin bottom-left, y up).
//
//   x' = a*x + c*y + tx
//   y' = b*x + d*y + ty

#include <cmath>
#include <optional>

#include "platform/math/Vector.h"

namespace mirel {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 Identity() { return {}; }
  static constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (for directions and sizes).
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr Vec2 Translation() const { return {tx, ty}; }

  // this * o: first o, then this.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
            b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }

  // Empty when the transform collapses the plane (a scale of zero, a quarter turn about x or y).
  std::optional<Affine2> Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

}  // namespace mirel
