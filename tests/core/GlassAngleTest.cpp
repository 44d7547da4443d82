#include <gtest/gtest.h>

#include <array>

#include "core/GameManager.h"
#include "core/Quaternion.h"

namespace mirel {
namespace {

constexpr float kHalf = 0.70710678f;

void ExpectQuat(const Quaternion& q, float x, float y, float z, float w) {
  EXPECT_NEAR(q.x, x, 1e-5f);
  EXPECT_NEAR(q.y, y, 1e-5f);
  EXPECT_NEAR(q.z, z, 1e-5f);
  EXPECT_NEAR(q.w, w, 1e-5f);
}

TEST(GlassAngle, TheIdentityVectorGivesTheWorkedExample) {
  const GlassAngleSteps s = GameManager::ComputeGlassAngle({0, 0, 0, 1});
  ExpectQuat(s.r, -kHalf, 0, 0, kHalf);
  ExpectQuat(s.adjusted, 0, -kHalf, -kHalf, 0);
  // Not zero: the Euler angles of q' itself.
  EXPECT_NEAR(s.euler.x, 270.0f, 1e-2f);
  EXPECT_NEAR(s.euler.y, 180.0f, 1e-2f);
  EXPECT_NEAR(s.euler.z, 0.0f, 1e-2f);
  EXPECT_TRUE(Quaternion::Euler(s.euler).SameRotation(s.adjusted));
}

TEST(GlassAngle, ProductTakesTheHostRotationOnTheLeft) {
  // A quarter turn about Y, then e: q x e differs from e x q.
  const Quaternion q = Quaternion::AngleAxis(90, {0, 1, 0});
  const Quaternion e = Quaternion::Euler({-90, 0, 0});
  const GlassAngleSteps s = GameManager::ComputeGlassAngle({q.x, q.y, q.z, q.w});
  ExpectQuat(s.r, (q * e).x, (q * e).y, (q * e).z, (q * e).w);
  EXPECT_FALSE(s.r.SameRotation(e * q));
}

// Euler angles away from the poles come back as given, each in [0, 360).
TEST(GlassAngle, EulerAnglesRoundTripInZThenXThenYOrder) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 90.5f, 0}, {45, 200, 300}, {300, 0, 359}, {0, 0, 0}, {89.9f, 10, 20}, {270.2f, 5, 40}};
  for (Vec3 angles : cases) {
    const Vec3 back = Quaternion::Euler(angles).EulerAngles();
    EXPECT_NEAR(back.x, angles.x, 1e-2f) << angles.x << "," << angles.y << "," << angles.z;
    EXPECT_NEAR(back.y, angles.y, 1e-2f);
    EXPECT_NEAR(back.z, angles.z, 1e-2f);
  }
}

TEST(GlassAngle, EulerAppliesZFirstThenXThenY) {
  const Quaternion expected = Quaternion::AngleAxis(30, {0, 1, 0}) * Quaternion::AngleAxis(20, {1, 0, 0}) *
                              Quaternion::AngleAxis(10, {0, 0, 1});
  EXPECT_TRUE(Quaternion::Euler({20, 30, 10}).SameRotation(expected));
}

}  // namespace
}  // namespace mirel
