// The UI hit test: front-most first, honouring turns and scale, masks, blocking opacity groups
// and inactive nodes.

#include <gtest/gtest.h>

#include "platform/scene/HitTest.h"
#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// Gives each test a fresh scene and works on its glasses canvas, whose centre is (960, 540).
// Points are written as offsets from that centre, with y up.
class HitTestTest : public ::testing::Test {
 protected:
  Scene scene;
  // Bound to the scene's own root, so it has to be declared after scene.
  Node& root = scene.Root(Canvas::Glasses);

  // A box with an image, centred at (x, y) on its parent's centre.
  Node* Box(const char* name, Node* parent, Vec2 center, Vec2 size) {
    // Sets no anchors or pivot, and relies on their defaults to place the box about its parent's
    // centre.
    Node* n = Node::Create(name, parent);
    n->anchoredPosition = center;
    n->sizeDelta = size;
    n->AddComponent<Image>();
    return n;
  }
  // Keeps the order of the raycast, so comparing the names also checks which hit is in front.
  std::vector<std::string> NamesAt(Vec2 p) {
    std::vector<std::string> out;
    for (const Hit& h : Raycast(scene, Canvas::Glasses, p)) out.push_back(h.node->Name());
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST_F(HitTestTest, HitsComeFrontMostFirstInDrawOrder) {
  Node* back = Box("Back", &root, {0, 0}, {400, 400});
  Box("Child", back, {0, 0}, {100, 100});
  Box("Front", &root, {0, 0}, {200, 200});
  // Drawing goes Back, its child, then Front, and hits are listed the other way round.
  EXPECT_EQ(NamesAt({960, 540}), (Names{"Front", "Child", "Back"}));
  // At 150 from the centre, Front (half width 100) and Child (50) are passed, and Back still
  // reaches 200.
  EXPECT_EQ(NamesAt({960 + 150, 540}), (Names{"Back"}));
  EXPECT_TRUE(NamesAt({10, 10}).empty());
  back->SetAsLastSibling();  // now drawn over Front, with its child
  EXPECT_EQ(NamesAt({960, 540}), (Names{"Child", "Back", "Front"}));
}

TEST_F(HitTestTest, AHitCarriesTheNodeAndTheGraphic) {
  Node* n = Box("Button", &root, {0, 0}, {100, 100});
  auto hits = Raycast(scene, Canvas::Glasses, {960, 540});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].node, n);
  EXPECT_EQ(hits[0].graphic, n->GetComponent<Image>());
}

TEST_F(HitTestTest, OnlyEnabledRaycastTargetsOnActiveNodesAreHit) {
  Node* a = Box("A", &root, {0, 0}, {100, 100});
  Node* b = Box("B", &root, {0, 0}, {100, 100});
  Node* c = Box("C", &root, {0, 0}, {100, 100});
  Node* parent = Node::Create("Hidden", &root);
  Box("D", parent, {0, 0}, {100, 100});
  Node* label = Node::Create("Label", &root);
  label->AddComponent<Text>()->text = "texts are not targets unless asked";
  a->GetComponent<Image>()->raycastTarget = false;
  b->SetActive(false);
  c->GetComponent<Image>()->SetEnabled(false);
  parent->SetActive(false);
  // Each box is kept out by a different rule: A by its target flag, B by being inactive, C by its
  // disabled image, D by its inactive parent. The label has text, which is no target by default. A
  // rule that broke would show up as that node's name.
  EXPECT_TRUE(NamesAt({960, 540}).empty());
  label->GetComponent<Text>()->raycastTarget = true;
  EXPECT_EQ(NamesAt({960, 540}), (Names{"Label"}));
}

TEST_F(HitTestTest, ATurnedAndScaledQuadIsTestedAsDrawn) {
  Node* bar = Box("Bar", &root, {0, 0}, {400, 40});
  EXPECT_EQ(NamesAt({960 + 150, 540}), (Names{"Bar"}));
  bar->localRotation = {0, 0, 90};  // now 40 wide and 400 high
  EXPECT_TRUE(NamesAt({960 + 150, 540}).empty());
  EXPECT_EQ(NamesAt({960, 540 + 150}), (Names{"Bar"}));
  bar->localRotation = {0, 0, 45};
  // At 45 degrees this point lies about 141 along the bar, within its half length of 200. The
  // mirrored point below lies 141 away from its axis, far beyond the half height of 20.
  EXPECT_EQ(NamesAt({960 + 100, 540 + 100}), (Names{"Bar"}));
  EXPECT_TRUE(NamesAt({960 + 100, 540 - 100}).empty());
  bar->localRotation = {0, 0, 0};
  bar->localScale = {1.5f, 1.5f, 1};  // 600 x 60 about the centre
  // The offsets 280 and 25 lie within the scaled halves of 300 and 30, but outside the unscaled
  // 200 and 20, so both axes must be scaled.
  EXPECT_EQ(NamesAt({960 + 280, 540 + 25}), (Names{"Bar"}));
  // A zero scale gives a matrix without an inverse, so the test must cope with points that cannot
  // be taken back into local space.
  bar->localScale = {0, 0, 1};  // collapsed: nothing to hit
  EXPECT_TRUE(NamesAt({960, 540}).empty());
  bar->localScale = {0, 1, 1};  // collapsed on one axis only
  EXPECT_TRUE(NamesAt({960, 540}).empty());
  bar->localScale = {-1, 1, 1};  // mirrored: the same area
  // A negative scale reverses the winding of the corners, so an inside test that expects one
  // direction would miss here.
  EXPECT_EQ(NamesAt({960 + 150, 540}), (Names{"Bar"}));
  EXPECT_TRUE(NamesAt({960 + 250, 540}).empty());
  bar->localRotation = {0, 180, 0};  // a half turn about the vertical axis mirrors back
  EXPECT_EQ(NamesAt({960 - 150, 540 + 10}), (Names{"Bar"}));
}

TEST_F(HitTestTest, PointsOutsideAnAncestorMaskMissItsChildren) {
  Node* viewport = Box("Viewport", &root, {0, 0}, {200, 200});
  viewport->AddComponent<RectMask>();
  Node* content = Node::Create("Content", viewport);
  Box("Inside", content, {0, 0}, {100, 100});
  // It spans 150 to 250 above the centre, while the mask ends at 100.
  Box("Overhang", content, {0, 200}, {100, 100});  // scrolled out above the viewport
  // The mask sits on Viewport itself, whose own image is still hit inside it.
  EXPECT_EQ(NamesAt({960, 540}), (Names{"Inside", "Viewport"}));
  EXPECT_TRUE(NamesAt({960, 540 + 200}).empty());
  viewport->GetComponent<RectMask>()->SetEnabled(false);
  // Viewport is missing from the result because its own box ends at 100 and the point is at 200.
  EXPECT_EQ(NamesAt({960, 540 + 200}), (Names{"Overhang"}));
}

TEST_F(HitTestTest, AnOpacityGroupThatDoesNotBlockHidesItsSubtreeFromHits) {
  Node* overlay = Box("Overlay", &root, {0, 0}, {300, 300});
  Box("Button", overlay, {0, 0}, {100, 100});
  // Moved behind Overlay so that it comes last in the hits and can show through once the group
  // stops blocking.
  Box("Under", &root, {0, 0}, {50, 50})->SetAsFirstSibling();
  auto* group = overlay->AddComponent<OpacityGroup>();
  group->alpha = 0;  // transparent but still blocking
  EXPECT_EQ(NamesAt({960, 540}), (Names{"Button", "Overlay", "Under"}));
  group->blocksRaycasts = false;
  // The group takes its own node out as well as the button below it.
  EXPECT_EQ(NamesAt({960, 540}), (Names{"Under"}));
}

TEST_F(HitTestTest, NodesMarkedForDestructionAreNotHit) {
  Node* a = Box("A", &root, {0, 0}, {100, 100});
  Destroy(a);
  // No frame runs after Destroy, so the node must stop taking hits at once.
  EXPECT_TRUE(NamesAt({960, 540}).empty());
}

TEST_F(HitTestTest, TheCanvasesAreSeparate) {
  Box("Glasses", &root, {0, 0}, {100, 100});
  Node* pad = Box("Pad", &scene.Root(Canvas::Phone), {0, 0}, {100, 100});
  // (540, 1170) is the centre of the phone canvas. The box on the glasses canvas must not appear
  // among the hits.
  auto hits = Raycast(scene, Canvas::Phone, {540, 1170});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].node, pad);
  EXPECT_TRUE(ContainsPoint(*pad, {540, 1170}));
  // 130 above the centre, while the pad reaches only 50.
  EXPECT_FALSE(ContainsPoint(*pad, {540, 1300}));
}

TEST(OpacityTest, EffectiveAlphaMultipliesDownTheTree) {
  Scene scene;
  Node* a = Node::Create("A", &scene.Root(Canvas::Glasses));
  Node* b = Node::Create("B", a);
  Node* c = Node::Create("C", b);
  a->AddComponent<OpacityGroup>()->alpha = 0.5f;
  b->AddComponent<OpacityGroup>()->alpha = 0.5f;
  // C has no group of its own, so its value comes from its ancestors alone: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(EffectiveAlpha(*c), 0.25f);
  EXPECT_FLOAT_EQ(EffectiveAlpha(*a), 0.5f);
  EXPECT_TRUE(IsInteractable(*c));
  a->GetComponent<OpacityGroup>()->interactable = false;
  // The flag is set two levels up, and one ancestor that refuses is enough.
  EXPECT_FALSE(IsInteractable(*c));
}

}  // namespace
}  // namespace mirel
