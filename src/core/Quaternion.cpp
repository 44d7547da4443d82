#include "core/Quaternion.h"

#include <cmath>
#include <numbers>

namespace mirel {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

float Wrap360(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  // Just below 360 (a tiny negative angle wrapped) rounds to 360 as a float: that is 0.
  const float f = static_cast<float>(d);
  return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
  const double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (len == 0) return Identity();
  const double half = degrees * kDegToRad / 2;
  const double s = std::sin(half) / len;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s),
          static_cast<float>(axis.z * s), static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(Vec3 d) {
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::Normalized() const {
  const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (len == 0) return Identity();
  return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len),
          static_cast<float>(w / len)};
}

Vec3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Rotation matrix entries of R = Ry * Rx * Rz that the angles are read from.
  const double m12 = 2 * (qy * qz - qw * qx);        // -sin(X)
  const double m10 = 2 * (qx * qy + qw * qz);        // cos(X) sin(Z)
  const double m11 = 1 - 2 * (qx * qx + qz * qz);    // cos(X) cos(Z)
  const double cosX = std::hypot(m10, m11);
  const double ex = std::atan2(-m12, cosX) * kRadToDeg;
  double ey, ez;
  if (cosX < 1e-6) {
    // Pole: Y and Z turn about the same axis; keep it all in Y.
    const double m00 = 1 - 2 * (qy * qy + qz * qz);
    const double m20 = 2 * (qx * qz - qw * qy);
    ey = std::atan2(-m20, m00) * kRadToDeg;
    ez = 0;
  } else {
    const double m02 = 2 * (qx * qz + qw * qy);      // cos(X) sin(Y)
    const double m22 = 1 - 2 * (qx * qx + qy * qy);  // cos(X) cos(Y)
    ey = std::atan2(m02, m22) * kRadToDeg;
    ez = std::atan2(m10, m11) * kRadToDeg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

bool Quaternion::SameRotation(const Quaternion& o, float tolerance) const {
  const Quaternion a = Normalized(), b = o.Normalized();
  const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  return std::abs(std::abs(dot) - 1.0) <= tolerance;
}

}  // namespace mirel
