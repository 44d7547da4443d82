#pragma once
// Rotations as unit quaternions (x, y, z, w), with the engine's Euler convention: the angles are
// degrees, applied about Z first, then X, then Y (q = qY * qX * qZ).

#include "platform/math/Vector.h"

namespace mirel {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // The rotation of the Euler angles (degrees, Z then X then Y).
  static Quaternion Euler(Vec3 degrees);
  static Quaternion AngleAxis(float degrees, Vec3 axis);

  // Hamilton product: this rotation after `o` (o applied first).
  Quaternion operator*(const Quaternion& o) const;

  // Euler angles in degrees, each in [0, 360), such that Euler(result) is this rotation. At the
  // poles (X at ±90°) the turn about Z is folded into Y and Z is 0.
  Vec3 EulerAngles() const;

  Quaternion Normalized() const;
  // The same rotation: q and -q both count.
  bool SameRotation(const Quaternion& o, float tolerance = 1e-6f) const;
};

}  // namespace mirel
