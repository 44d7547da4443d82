// Rect transforms: local rects from anchors and pivots, world rects and display positions with
// scale and rotation, on the 1920 x 1080 glasses canvas (origin bottom-left, y up).

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

namespace mirel {
namespace {

// Compares each side within a thousandth of a unit, since scaling and rotation leave rounding
// errors. The text names the failing case in the output.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

TEST(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectInTheParent) {
  struct Case {
    const char* what;
    // The table rows fill these in order, followed by the expected world rect and the display
    // position of the pivot.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect world;
    Vec2 position;
  };
  // For "offset" the pivot lies at (960 + 100, 540 - 40) = (1060, 500), and half of 200 x 100 is
  // taken off to give the corner (960, 450). When the anchors are apart, sizeDelta is added to the
  // span between them: "stretch with margins" is 1920 - 40 = 1880 wide and 1080 - 20 = 1060 high.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}, {960, 540}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -40}, {200, 100}, {960, 450, 200, 100}, {1060, 500}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 60}, {20, 990, 300, 60}, {20, 1050}},
      {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50}, {1820, 0, 100, 50}, {1920, 0}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}, {960, 540}},
      {"stretch horizontally", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 990, 1920, 80}, {960, 1070}},
  };
  for (const auto& c : cases) {
    Scene scene;
    Node* n = Node::Create("N", &scene.Root(Canvas::Glasses));
    n->anchorMin = c.anchorMin;
    n->anchorMax = c.anchorMax;
    n->pivot = c.pivot;
    n->anchoredPosition = c.anchoredPosition;
    n->sizeDelta = c.sizeDelta;
    ExpectRect(n->WorldRect(), c.world, c.what);
    EXPECT_NEAR(n->Position().x, c.position.x, 1e-3) << c.what;
    EXPECT_NEAR(n->DisplayPosition().y, c.position.y, 1e-3) << c.what;
  }
}

TEST(RectTransformTest, ChildRectsFollowTheParentRect) {
  Scene scene;
  Node* panel = Node::Create("Panel", &scene.Root(Canvas::Glasses));
  panel->sizeDelta = {800, 600};
  panel->pivot = {0, 0};  // rect from (960, 540)
  Node* child = Node::Create("Child", panel);
  // The anchors are fractions of the panel's rect: x runs from 960 + 400 to 960 + 800 and y from
  // 540 to 540 + 300. With a zero sizeDelta the child fills exactly that area, 400 x 300.
  child->anchorMin = {0.5f, 0};
  child->anchorMax = {1, 0.5f};
  child->sizeDelta = {0, 0};
  ExpectRect(child->WorldRect(), {1360, 540, 400, 300}, "quarter of the panel");
  EXPECT_NEAR(child->Size().x, 400, 1e-3);
}

TEST(RectTransformTest, ScaleGrowsTheRectAboutItsPivot) {
  Scene scene;
  Node* n = Node::Create("N", &scene.Root(Canvas::Glasses));
  n->sizeDelta = {200, 100};
  // The rect grows to 220 x 110 while the pivot stays at (960, 540), so the corner moves out to
  // (960 - 110, 540 - 55) = (850, 485).
  n->localScale = {1.1f, 1.1f, 1};
  ExpectRect(n->WorldRect(), {850, 485, 220, 110}, "pivot in the centre");
  // Changing the pivot does not move the pivot point on the display. The rect shifts instead, so
  // that its bottom-left corner now lies at (960, 540).
  n->pivot = {0, 0};
  ExpectRect(n->WorldRect(), {960, 540, 220, 110}, "pivot bottom-left");
  Node* child = Node::Create("C", n);  // a child is scaled with its parent
  child->sizeDelta = {10, 10};
  child->pivot = {0, 0};
  child->anchorMin = child->anchorMax = {0, 0};
  // The offset is measured in the parent's units and scaled with it, so 100 becomes 110 on the
  // display and the child's width of 10 becomes 11.
  child->anchoredPosition = {100, 0};
  EXPECT_NEAR(child->Position().x, 960 + 110, 1e-3);
  EXPECT_NEAR(child->WorldRect().width, 11, 1e-3);
}

TEST(RectTransformTest, RotationTurnsTheCornersAboutThePivot) {
  Scene scene;
  Node* n = Node::Create("N", &scene.Root(Canvas::Glasses));
  n->sizeDelta = {200, 100};
  n->localRotation = {0, 0, 90};  // a quarter turn counter-clockwise
  auto corners = n->WorldCorners();
  // Bottom-left local corner (-100, -50) turns to (50, -100) about the centre.
  EXPECT_NEAR(corners[0].x, 960 + 50, 1e-3);
  EXPECT_NEAR(corners[0].y, 540 - 100, 1e-3);
  // WorldRect is the upright box around the turned corners, so width and height change places: 100
  // x 200 around (960, 540) starts at (910, 440).
  ExpectRect(n->WorldRect(), {910, 440, 100, 200}, "bounds of the turned rect");
  Node* child = Node::Create("C", n);
  child->sizeDelta = {10, 10};
  child->anchoredPosition = {50, 0};  // along the parent's x axis, which now points up
  EXPECT_NEAR(child->Position().x, 960, 1e-3);
  // The child's offset (50, 0) turns into (0, 50), which puts it at 540 + 50 = 590.
  EXPECT_NEAR(child->Position().y, 590, 1e-3);
}

TEST(RectTransformTest, ATurnAboutTheVerticalAxisForeshortensTheWidth) {
  Scene scene;
  Node* n = Node::Create("N", &scene.Root(Canvas::Glasses));
  n->sizeDelta = {200, 100};
  // Only the width shrinks, from 200 to 100 about the centre, so the left edge moves to 960 - 50 =
  // 910 and the height stays 100.
  n->localRotation = {0, 60, 0};
  ExpectRect(n->WorldRect(), {910, 490, 100, 100}, "cos 60 = 0.5");
}

TEST(RectTransformTest, SetPositionPutsThePivotAtTheDisplayPointWhateverTheParent) {
  Scene scene;
  Node* parent = Node::Create("P", &scene.Root(Canvas::Glasses));
  parent->anchoredPosition = {-300, 100};
  parent->localScale = {2, 2, 1};
  parent->localRotation = {0, 0, 30};
  Node* n = Node::Create("N", parent);
  n->anchorMin = {0, 1};
  n->anchorMax = {0, 1};
  // The call has to work back through the parent's offset, scale and turn, and through the
  // top-left anchor, to find the matching anchored position.
  n->SetPosition({1500, 200});
  EXPECT_NEAR(n->Position().x, 1500, 1e-2);
  EXPECT_NEAR(n->Position().y, 200, 1e-2);
}

TEST(RectTransformTest, SetSizeWithCurrentAnchorsGivesTheSizeAlsoForStretchedRects) {
  Scene scene;
  Node* n = Node::Create("N", &scene.Root(Canvas::Glasses));
  n->anchorMin = {0, 0};
  n->anchorMax = {0.5f, 1};
  // The first argument is the axis, 0 for x and 1 for y. The anchors alone span 960 x 1080, so
  // reaching 500 x 300 takes a sizeDelta of (-460, -780).
  n->SetSizeWithCurrentAnchors(0, 500);
  n->SetSizeWithCurrentAnchors(1, 300);
  EXPECT_NEAR(n->Size().x, 500, 1e-3);
  EXPECT_NEAR(n->Size().y, 300, 1e-3);
}

}  // namespace
}  // namespace mirel
