// Layout groups and content-size fitting, run through Scene::Layout. Child places are given as
// (left, top, width, height) measured from the parent's top-left corner.

#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/ContentSizeFitter.h"
#include "platform/scene/GridLayoutGroup.h"
#include "platform/scene/HorizontalLayoutGroup.h"
#include "platform/scene/LayoutElement.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "platform/scene/TextMeasurer.h"
#include "platform/scene/VerticalLayoutGroup.h"

namespace mirel {
namespace {

struct Place {
  float left, top, width, height;
};

// children and expected run in parallel, and a child skipped by the layout still needs an expected
// entry. The test compares parentSize only if its x is not zero.
struct Case {
  const char* what;
  std::vector<Vec2> children;  // child sizes before layout
  std::function<void(Node& parent)> setup;
  std::vector<Place> expected;
  Vec2 parentSize{0, 0};       // checked when not zero
};

// Turns off forced expansion, so children keep their own sizes and stay packed together. Cases
// that need expansion or size control switch it on through the returned pointer.
HorizontalLayoutGroup* Row(Node& p, float spacing) {
  auto* g = p.AddComponent<HorizontalLayoutGroup>();
  g->spacing = spacing;
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  return g;
}
VerticalLayoutGroup* Column(Node& p, float spacing) {
  auto* g = p.AddComponent<VerticalLayoutGroup>();
  g->spacing = spacing;
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  return g;
}
// Cells are 100 wide with gaps of 10, so neighbouring cells start 110 apart. Children take the
// cell size whatever their own size was, which is why 100x50 children are expected as 100x100.
GridLayoutGroup* Grid(Node& p, GridConstraint c, int count) {
  auto* g = p.AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->spacing = {10, 10};
  g->constraint = c;
  g->constraintCount = count;
  return g;
}

const Vec2 k100x50{100, 50};

// The parent starts at 600x200. Padding runs left, right, top, bottom: {20, 0, 5, 0} puts the
// first child at (20, 5) and the second at 20 + 100 + 10 = 130. A centred row of three is 3 * 100
// + 2 * 10 = 320 wide, so it starts at (600 - 320) / 2 = 140 across and (200 - 50) / 2 = 75 down.
// The reversed row puts its last child, 60 wide, at 0 and the other at 60 + 10 = 70.
const Case kCases[] = {
    {"row with padding and spacing", {k100x50, k100x50, k100x50},
     [](Node& p) { Row(p, 10)->padding = {20, 0, 5, 0}; },
     {{20, 5, 100, 50}, {130, 5, 100, 50}, {240, 5, 100, 50}}},
    {"row centred in the middle", {k100x50, k100x50, k100x50},
     [](Node& p) { Row(p, 10)->childAlignment = TextAnchor::MiddleCenter; },
     {{140, 75, 100, 50}, {250, 75, 100, 50}, {360, 75, 100, 50}}},
    {"row aligned lower right", {k100x50, k100x50},
     [](Node& p) { Row(p, 0)->childAlignment = TextAnchor::LowerRight; },
     {{400, 150, 100, 50}, {500, 150, 100, 50}}},
    {"row controlling and expanding widths shares the width", {k100x50, k100x50, k100x50},
     [](Node& p) {
       // With width under control and expansion on, the 600 is split as 600 / 3 = 200 each. Height
       // is not controlled and stays 50.
       auto* g = Row(p, 0);
       g->childControlWidth = true;
       g->childForceExpandWidth = true;
     },
     {{0, 0, 200, 50}, {200, 0, 200, 50}, {400, 0, 200, 50}}},
    {"row controlling sizes uses preferred sizes of layout elements", {k100x50, k100x50},
     [](Node& p) {
       auto* g = Row(p, 10);
       // The preferred sizes now replace the children's own 100x50: the first becomes 120x40, and
       // the second starts at 120 + 10 = 130.
       g->childControlWidth = g->childControlHeight = true;
       auto* a = p.Child(0)->AddComponent<LayoutElement>();
       a->preferredWidth = 120;
       a->preferredHeight = 40;
       auto* b = p.Child(1)->AddComponent<LayoutElement>();
       b->preferredWidth = 200;
       b->flexibleHeight = 1;  // takes the full height
     },
     {{0, 0, 120, 40}, {130, 0, 200, 200}}},
    {"row in reverse", {{100, 50}, {60, 50}},
     [](Node& p) { Row(p, 10)->reverseArrangement = true; },
     {{70, 0, 100, 50}, {0, 0, 60, 50}}},
    {"column with top padding", {{100, 40}, {100, 60}},
     [](Node& p) { Column(p, 5)->padding = {0, 0, 10, 0}; },
     {{0, 10, 100, 40}, {0, 55, 100, 60}}},
    {"column aligned lower centre", {{100, 40}, {100, 60}},
     [](Node& p) { Column(p, 0)->childAlignment = TextAnchor::LowerCenter; },
     {{250, 100, 100, 40}, {250, 140, 100, 60}}},
    {"column skips inactive and ignoring children", {{100, 40}, {100, 60}, {100, 30}},
     [](Node& p) {
       // The two skipped children stay centred in the parent, at (600 - 100) / 2 = 250 across and
       // (200 - 40) / 2 = 80 or (200 - 60) / 2 = 70 down. The third takes the top as if it were
       // the only child.
       Column(p, 0);
       p.Child(0)->SetActive(false);
       p.Child(1)->AddComponent<LayoutElement>()->ignoreLayout = true;
     },
     {{250, 80, 100, 40} /* untouched */, {250, 70, 100, 60} /* untouched */, {0, 0, 100, 30}}},
    {"grid of two columns", {k100x50, k100x50, k100x50, k100x50, k100x50},
     [](Node& p) { Grid(p, GridConstraint::FixedColumnCount, 2); },
     {{0, 0, 100, 100}, {110, 0, 100, 100}, {0, 110, 100, 100}, {110, 110, 100, 100}, {0, 220, 100, 100}}},
    {"grid from the upper right", {k100x50, k100x50, k100x50},
     [](Node& p) { Grid(p, GridConstraint::FixedColumnCount, 2)->startCorner = GridCorner::UpperRight; },
     {{110, 0, 100, 100}, {0, 0, 100, 100}, {110, 110, 100, 100}}},
    {"grid filling columns first", {k100x50, k100x50, k100x50},
     [](Node& p) { Grid(p, GridConstraint::FixedRowCount, 2)->startAxis = GridAxis::Vertical; },
     {{0, 0, 100, 100}, {0, 110, 100, 100}, {110, 0, 100, 100}}},
    {"flexible grid wraps at the width", {k100x50, k100x50, k100x50, k100x50, k100x50, k100x50},
     [](Node& p) { Grid(p, GridConstraint::Flexible, 0)->spacing = {0, 0}; },
     {{0, 0, 100, 100}, {100, 0, 100, 100}, {200, 0, 100, 100}, {300, 0, 100, 100}, {400, 0, 100, 100},
      {500, 0, 100, 100}}},
    {"grid centred", {k100x50, k100x50},
     [](Node& p) {
       // Two columns are 2 * 100 + 10 = 210 wide, so the left edge is (600 - 210) / 2 = 195 and
       // the next cell starts at 305. One row of 100 leaves (200 - 100) / 2 = 50 above it.
       auto* g = Grid(p, GridConstraint::FixedColumnCount, 2);
       g->childAlignment = TextAnchor::MiddleCenter;
     },
     {{195, 50, 100, 100}, {305, 50, 100, 100}}},
    {"column fitted to its preferred height", {{100, 40}, {100, 60}},
     [](Node& p) {
       // The fitted height is 10 + 40 + 5 + 60 + 10 = 125, both paddings included. The width has
       // no fit mode and stays 600.
       Column(p, 5)->padding = {0, 0, 10, 10};
       p.AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
     },
     {{0, 10, 100, 40}, {0, 55, 100, 60}}, {600, 125}},
    {"row fitted to its preferred width", {k100x50, k100x50, k100x50},
     [](Node& p) {
       // The fitted width is 20 + 3 * 100 + 2 * 10 + 20 = 360, and the height stays 200.
       Row(p, 10)->padding = {20, 20, 0, 0};
       p.AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
     },
     {{20, 0, 100, 50}, {130, 0, 100, 50}, {240, 0, 100, 50}}, {360, 200}},
    {"grid fitted to its rows", {k100x50, k100x50, k100x50, k100x50, k100x50},
     [](Node& p) {
       // Five children in two columns need three rows, so the fitted height is 3 * 100 + 2 * 10 =
       // 320.
       Grid(p, GridConstraint::FixedColumnCount, 2);
       p.AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
     },
     {{0, 0, 100, 100}, {110, 0, 100, 100}, {0, 110, 100, 100}, {110, 110, 100, 100}, {0, 220, 100, 100}},
     {600, 320}},
    {"min size fitting of a row of flexible children", {k100x50, k100x50},
     [](Node& p) {
       auto* g = Row(p, 0);
       g->childControlWidth = true;
       // The minimum of 30 counts here, not the children's 100: the parent shrinks to 2 * 30 = 60,
       // and the group, which controls widths, narrows both children to 30.
       for (int i = 0; i < 2; ++i) p.Child(i)->AddComponent<LayoutElement>()->minWidth = 30;
       p.AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::MinSize;
     },
     {{0, 0, 30, 50}, {30, 0, 30, 50}}, {60, 200}},
};

TEST(LayoutGroupTest, GroupsPlaceTheirChildren) {
  for (const Case& c : kCases) {
    // A new scene for each case keeps groups and fitters of earlier cases out of the layout.
    Scene scene;
    Node* parent = Node::Create("Parent", &scene.Root(Canvas::Glasses));
    parent->sizeDelta = {600, 200};
    for (size_t i = 0; i < c.children.size(); ++i)
      Node::Create("C" + std::to_string(i), parent)->sizeDelta = c.children[i];
    c.setup(*parent);
    scene.Layout();
    // Read after Layout, because a fitter may have resized the parent and the child places are
    // measured from its final edges.
    Rect pr = parent->WorldRect();
    if (c.parentSize.x != 0) {
      EXPECT_NEAR(pr.width, c.parentSize.x, 1e-3) << c.what;
      EXPECT_NEAR(pr.height, c.parentSize.y, 1e-3) << c.what;
    }
    // The loop below indexes children by expected, so a mismatch has to stop the test before it
    // reads a child that is not there.
    ASSERT_EQ(c.expected.size(), c.children.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      Rect r = parent->Child(static_cast<int>(i))->WorldRect();
      const Place& e = c.expected[i];
      EXPECT_NEAR(r.x - pr.x, e.left, 1e-3) << c.what << ", child " << i;
      // World y grows upwards, so the distance from the top is the parent's upper edge minus the
      // child's.
      EXPECT_NEAR(pr.YMax() - r.YMax(), e.top, 1e-3) << c.what << ", child " << i;
      EXPECT_NEAR(r.width, e.width, 1e-3) << c.what << ", child " << i;
      EXPECT_NEAR(r.height, e.height, 1e-3) << c.what << ", child " << i;
    }
  }
}

TEST(LayoutGroupTest, AFittedTextTakesItsMeasuredSizeAndNestedFittersSeeTheirChildren) {
  Scene scene;
  Node* list = Node::Create("List", &scene.Root(Canvas::Glasses));
  auto* column = Column(*list, 0);
  // The column sets the label's height from the text, and the list's own fitter then takes its
  // height from the column. Both heights must therefore equal the measured text height.
  column->childControlWidth = column->childControlHeight = true;
  list->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  Node* label = Node::Create("Label", list);
  auto* text = label->AddComponent<Text>();
  text->text = "ab<color=#FF0000>c</color>你好";  // tags are not measured
  text->fontSize = 20;
  label->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
  scene.Layout();
  // No services were set on this scene, and its layout is expected to match this measurer's
  // figures.
  EstimateTextMeasurer m;
  Vec2 expected = m.Measure("abc你好", 20, 0);
  // At size 20 each Latin letter counts 11 and each Chinese character 20, so the five visible
  // characters come to 33 + 40 = 73.
  EXPECT_NEAR(expected.x, 3 * 11 + 2 * 20, 1e-3);
  EXPECT_NEAR(label->Size().y, expected.y, 1e-3);
  EXPECT_NEAR(list->Size().y, expected.y, 1e-3);
}

TEST(LayoutGroupTest, GroupsAreFoundWhereverTheirNodesMoveOrAreCopied) {
  Scene scene;
  Node& root = scene.Root(Canvas::Glasses);
  Node* holder = Node::Create("Holder", &root);
  auto list = Node::CreateDetached("List");
  Column(*list, 10);
  Node* a = Node::Create("A", list.get());
  Node* b = Node::Create("B", list.get());
  a->sizeDelta = b->sizeDelta = {100, 40};
  // Distance from the parent's upper edge down to the node's. For the second child it is 40 for
  // the first one plus 10 spacing, so 50.
  auto topOf = [](Node* n) { return n->Parent()->WorldRect().YMax() - n->WorldRect().YMax(); };

  list->SetParent(holder);  // a detached tree joining the screen
  scene.Layout();
  EXPECT_NEAR(topOf(b), 50, 1e-3);

  Node* copy = scene.Instantiate(*list, &root);
  Node* copyB = copy->Child(1);
  // The source had already been laid out, so its copy could carry the right place over. Resetting
  // the position means the 50 can only come from a new layout of the copied group.
  copyB->anchoredPosition = {0, 0};
  scene.Layout();
  EXPECT_NEAR(topOf(copyB), 50, 1e-3);

  // The list leaves its holder before the holder is destroyed, so it is not part of the subtree
  // that goes away. The count below then covers two groups: this one and the copy.
  list->SetParent(&root);
  holder->Destroy();
  scene.FlushDestroyed();
  b->anchoredPosition = {0, 0};
  scene.Layout();
  EXPECT_NEAR(topOf(b), 50, 1e-3);
  EXPECT_EQ(root.LayoutComponentsInSubtree(), 2);

  // The count is read only after FlushDestroyed has carried out the removal. One group is left
  // under root, the copy's, and none under the list.
  Destroy(list->GetComponent<VerticalLayoutGroup>());
  scene.FlushDestroyed();
  EXPECT_EQ(root.LayoutComponentsInSubtree(), 1);
  EXPECT_EQ(list->LayoutComponentsInSubtree(), 0);
}

TEST(TextSizeTest, MixedSizesMeasureEachPieceAndTakeTheTallestPerLine) {
  EstimateTextMeasurer m;
  Text t;
  t.fontSize = 20;
  t.text = "ab<size=40>cd</size>\nx";
  Vec2 size = t.PreferredSize(&m, 0);
  // The first line is 2 * 11 at size 20 plus 2 * 22 at size 40, so 66, wider than the 11 of the
  // second line. Its height follows the larger piece, 48, and the second line adds 24.
  EXPECT_NEAR(size.x, 2 * 11 + 2 * 22, 1e-3);
  EXPECT_NEAR(size.y, 48 + 24, 1e-3);
  t.richText = false;  // tags are text then
  // With the tags kept as plain characters, the first line is still the wider one, so it alone
  // decides the width.
  EXPECT_NEAR(t.PreferredSize(&m, 0).x, m.Measure("ab<size=40>cd</size>", 20, 0).x, 1e-3);
}

// Gives every byte a width of 10 and every line a height of 20 and ignores the font size, so its
// results differ from the estimate and show which measurer was asked.
class FixedMeasurer : public TextMeasurer {
 public:
  Vec2 Measure(std::string_view utf8, float, float wrapWidth) override {
    float w = 10.0f * static_cast<float>(utf8.size());
    // A wrap width of 0 means no wrapping. For 25 bytes at a wrap width of 100 the text is 250
    // wide, ceil(2.5) gives 3 lines, and the result is {100, 60}.
    if (wrapWidth > 0 && w > wrapWidth) return {wrapWidth, 20.0f * std::ceil(w / wrapWidth)};
    return {w, 20};
  }
};

TEST(LayoutGroupTest, TheEngineMeasurerIsUsedAndWrappedHeightsFollowTheWidth) {
  Scene scene;
  FixedMeasurer measurer;
  EngineServices services;
  services.text = &measurer;
  scene.SetServices(&services);
  Node* box = Node::Create("Box", &scene.Root(Canvas::Glasses));
  // The height starts at 0, so the 60 can only come from the fitter. The width has no fit mode and
  // stays 100, which is the width the text wraps at.
  box->sizeDelta = {100, 0};
  box->AddComponent<Text>()->text = std::string(25, 'x');  // 250 wide: three lines at 100
  box->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scene.Layout();
  EXPECT_NEAR(box->Size().y, 60, 1e-3);
}

}  // namespace
}  // namespace mirel
