/*
 * Measures the meshes that FillGeometry::Build makes by the area of their triangles, so the
 * expectations do not depend on how a rect is cut up. A table of methods, origins and directions
 * is run over a range of amounts, and every vertex is also checked against the rect and its
 * texture coordinates. Single cases then cover simple images, empty rects and amounts outside
 * 0..1, and PreserveAspect is compared with rects worked out by hand.
 */
#include "platform/render/FillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mirel {
namespace {

// Total area of the mesh's triangles (all wound the same way for a valid fill).
float Area(const FillMesh& m) {
  float area = 0;
  // Stopping at i + 2 skips an incomplete last triple, and an empty index list gives area 0.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    // Half the cross product of two edges: (0,0), (10,0), (10,10) gives (10 * 10 - 10 * 0) / 2 =
    // 50. Taking the absolute value per triangle makes the sum independent of winding, but
    // overlapping triangles count twice.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(FillGeometry, EveryFillCoversItsAmountOfTheRect) {
  const Rect rect{-40, -25, 80, 50};  // local space: origin at the pivot
  struct Case {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, true},  {FillMethod::Horizontal, FillOrigin::Right, true},
      {FillMethod::Vertical, FillOrigin::Bottom, true},  {FillMethod::Vertical, FillOrigin::Top, true},
      {FillMethod::Radial360, FillOrigin::Bottom, true}, {FillMethod::Radial360, FillOrigin::Right, false},
      {FillMethod::Radial360, FillOrigin::Top, true},    {FillMethod::Radial360, FillOrigin::Left, false},
  };
  for (const Case& c : cases)
    for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.625f, 0.9f, 1.0f}) {
      FillMesh mesh = FillGeometry::Build(rect, {ImageType::Filled, c.method, c.origin, amount, c.clockwise});
      // A radial fill on a non-square rect sweeps angles, not areas: only the quarter marks match.
      bool exact = c.method != FillMethod::Radial360 || std::fmod(amount * 4, 1.0f) == 0;
      // For a radial fill 0.25 * 4 = 1 leaves no remainder and is compared, while 0.625 * 4 = 2.5
      // is not. The skipped amounts still go through the vertex checks below.
      if (exact) {
        // The rect covers 80 * 50 = 4000, so an amount of 0.1 should fill 400.
        EXPECT_NEAR(Area(mesh), amount * 4000, 1) << int(c.method) << "/" << int(c.origin) << " at " << amount;
      }
      for (const FillVertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, rect.x - 1e-3f);
        EXPECT_LE(v.position.x, rect.XMax() + 1e-3f);
        EXPECT_GE(v.uv.x, -1e-4f);
        EXPECT_LE(v.uv.y, 1 + 1e-4f);
        // Texture coordinates follow the position: u from the left, v from the top.
        EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.width, 1e-4f);
        // v runs against y: the bottom edge at y = -25 has v = 1 and the top edge at y = 25 has v
        // = 0.
        EXPECT_NEAR(v.uv.y, 1 - (v.position.y - rect.y) / rect.height, 1e-4f);
      }
    }
}

TEST(FillGeometry, SimpleImagesIgnoreTheFillAndEmptyRectsDrawNothing) {
  // If the fill were applied, the amount 0.1 would leave about a tenth of the 100 expected here.
  FillMesh simple = FillGeometry::Build({0, 0, 10, 10}, {ImageType::Simple, FillMethod::Radial360, FillOrigin::Top, 0.1f, true});
  EXPECT_NEAR(Area(simple), 100, 1e-3f);
  EXPECT_TRUE(FillGeometry::Build({0, 0, 0, 10}, {}).indices.empty());
  // An amount of -0.5 has to count as 0, which leaves no triangles.
  EXPECT_TRUE(FillGeometry::Build({0, 0, 10, 10}, {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, -0.5f, true}).indices.empty());
  EXPECT_NEAR(Area(FillGeometry::Build({0, 0, 10, 10}, {ImageType::Filled, FillMethod::Vertical, FillOrigin::Top, 7.0f, true})), 100, 1e-3f)
      << "amounts are clamped to 0..1";
}

TEST(FillGeometry, PreserveAspectCentresThePictureShape) {
  struct Case {
    Rect rect;
    float pw, ph;
    Rect expected;
  };
  const Case cases[] = {
      {{0, 0, 200, 100}, 10, 10, {50, 0, 100, 100}},
      {{0, 0, 100, 200}, 20, 10, {0, 75, 100, 50}},
      {{-50, -50, 100, 100}, 3, 3, {-50, -50, 100, 100}},
      {{0, 0, 100, 100}, 0, 10, {0, 0, 100, 100}},  // an empty picture changes nothing
  };
  // A square picture in 200 x 100 becomes 100 x 100, and the spare width of 100 is split into 50
  // on either side. A 20 x 10 picture in 100 x 200 becomes 100 x 50, with (200 - 50) / 2 = 75
  // below it.
  for (const Case& c : cases) EXPECT_EQ(FillGeometry::PreserveAspect(c.rect, c.pw, c.ph), c.expected);
}

}  // namespace
}  // namespace mirel
