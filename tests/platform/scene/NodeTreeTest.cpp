// The node tree: child paths, sibling order, reparenting, weak handles and deferred destruction.

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

// Builds a small tree from member initialisers. They run in declaration order, so a parent has to
// be declared before its children, and Content before Title to get the sibling order that the
// searches rely on.
class NodeTreeTest : public ::testing::Test {
 protected:
  Scene scene;
  Node& root = scene.Root(Canvas::Glasses);
  // Panel/Content/Items with three items, and Panel/Title.
  Node* panel = Node::Create("Panel", &root);
  Node* content = Node::Create("Content", panel);
  Node* items = Node::Create("Items", content);
  Node* title = Node::Create("Title", panel);

  // Lists the direct children in sibling order, without descending further.
  std::vector<std::string> Names(const Node& n) {
    std::vector<std::string> out;
    for (int i = 0; i < n.ChildCount(); ++i) out.push_back(n.Child(i)->Name());
    return out;
  }
};

TEST_F(NodeTreeTest, FindChildFollowsExactNamesAndReturnsNullWhenAnyPartIsMissing) {
  struct Case {
    const char* path;
    Node* expected;
  };
  Case cases[] = {
      {"Panel/Content/Items", items}, {"Panel/Title", title}, {"Panel", panel}, {"", &root},
      {"Panel/content/Items", nullptr}, {"Panel/Content/Items/", nullptr}, {"Panel//Content", nullptr},
      {"Content", nullptr},  // relative to the node asked, not a search
      {"Panel/Content/Items/More", nullptr}, {"Pane", nullptr},
  };
  // An empty path gives the node itself. Names are compared with their case, and a trailing or
  // doubled slash leaves an empty part that matches no child here, so the result is null.
  for (const auto& c : cases) EXPECT_EQ(root.FindChild(c.path), c.expected) << c.path;
  EXPECT_EQ(panel->FindChild("Content/Items"), items);
  // The path leaves out the canvas root, so it can be passed back to root.FindChild to reach the
  // same node.
  EXPECT_EQ(items->Path(), "Panel/Content/Items");
  EXPECT_EQ(root.Path(), "");
}

TEST_F(NodeTreeTest, FindChildTakesTheFirstOfTwoSiblingsWithTheSameName) {
  Node* second = Node::Create("Title", panel);
  EXPECT_EQ(panel->FindChild("Title"), title);
  // With equal names the sibling order decides, not the age of the nodes, so moving the newer one
  // to the front changes the answer.
  second->SetAsFirstSibling();
  EXPECT_EQ(panel->FindChild("Title"), second);
}

TEST_F(NodeTreeTest, SiblingOperationsReorderChildren) {
  Node* a = Node::Create("A", items);
  Node* b = Node::Create("B", items);
  Node* c = Node::Create("C", items);
  EXPECT_EQ(Names(*items), (std::vector<std::string>{"A", "B", "C"}));
  a->SetAsLastSibling();
  EXPECT_EQ(Names(*items), (std::vector<std::string>{"B", "C", "A"}));
  a->SetAsFirstSibling();
  EXPECT_EQ(Names(*items), (std::vector<std::string>{"A", "B", "C"}));
  // C moves from index 2 to 1 and pushes B to the end: A, B, C becomes A, C, B.
  c->SetSiblingIndex(1);
  EXPECT_EQ(Names(*items), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  b->SetSiblingIndex(-5);  // clamped
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  // With three children the highest index is 2, so 99 ends up there just as -5 ended up at 0.
  b->SetSiblingIndex(99);
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  // Child, unlike SetSiblingIndex, does not clamp: an index outside the range gives null.
  EXPECT_EQ(items->Child(3), nullptr);
  EXPECT_EQ(items->Child(-1), nullptr);
}

TEST_F(NodeTreeTest, SetParentMovesTheNodeToTheEndOfItsNewParent) {
  title->SetParent(content);
  EXPECT_EQ(title->Parent(), content);
  // Content already holds Items at index 0, so the moved node lands at 1.
  EXPECT_EQ(title->GetSiblingIndex(), 1);
  EXPECT_EQ(root.FindChild("Panel/Content/Title"), title);
  EXPECT_EQ(panel->ChildCount(), 1);
}

TEST_F(NodeTreeTest, SetParentRefusesCyclesAndANullParent) {
  // Has to exist before the two calls, so that it catches the one error each of them logs.
  LogCapture capture;
  // Items lies below Panel, so this move would make Panel its own ancestor. A refused call leaves
  // the old parent in place.
  panel->SetParent(items);
  panel->SetParent(nullptr);
  EXPECT_EQ(panel->Parent(), &root);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST_F(NodeTreeTest, SetParentKeepingWorldLeavesThePositionOnTheDisplay) {
  panel->anchoredPosition = {100, 50};
  content->localScale = {2, 2, 1};
  title->anchoredPosition = {10, 20};
  Vec2 before = title->Position();
  // Title sits at (960 + 100 + 10, 540 + 50 + 20) = (1070, 610) before the move. Under Content,
  // which is scaled by 2, its own scale must become 0.5 to keep the size on the display, and its
  // anchored position changes to match.
  title->SetParent(content, KeepWorld::Yes);
  Vec2 after = title->Position();
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_NEAR(title->localScale.x, 0.5f, 1e-5);
}

TEST_F(NodeTreeTest, ActiveInHierarchyNeedsEveryAncestorActive) {
  EXPECT_TRUE(items->ActiveInHierarchy());
  panel->SetActive(false);
  // ActiveSelf is the node's own flag and ignores the ancestors, which is why it stays true while
  // ActiveInHierarchy turns false.
  EXPECT_TRUE(items->ActiveSelf());
  EXPECT_FALSE(items->ActiveInHierarchy());
  panel->SetActive(true);
  EXPECT_TRUE(items->ActiveInHierarchy());
}

TEST_F(NodeTreeTest, HandlesReadAsEmptyOnceTheNodeIsFlushed) {
  NodeHandle h = content->Handle();
  NodeHandle child = items;
  Weak<Image> image = items->AddComponent<Image>();
  // The mark reaches down to Items but not across to the sibling Title. Until the flush, handles
  // and FindChild still reach the marked nodes.
  Destroy(content);
  // Marked, still readable during the frame.
  EXPECT_TRUE(h);
  EXPECT_TRUE(content->IsDestroyed());
  EXPECT_TRUE(items->IsDestroyed());
  EXPECT_FALSE(title->IsDestroyed());
  EXPECT_EQ(root.FindChild("Panel/Content/Items"), items);
  scene.FlushDestroyed();
  EXPECT_FALSE(h);
  EXPECT_EQ(h.Get(), nullptr);
  EXPECT_FALSE(child);
  EXPECT_FALSE(image);
  EXPECT_EQ(root.FindChild("Panel/Content"), nullptr);
  EXPECT_EQ(root.FindChild("Panel/Title"), title);
}

TEST_F(NodeTreeTest, DestroyingABehaviourRemovesOnlyItAtTheFlush) {
  auto* image = items->AddComponent<Image>();
  Weak<Image> h = image;
  Destroy(image);
  EXPECT_TRUE(image->IsDestroyed());
  EXPECT_EQ(items->GetComponent<Image>(), image);
  scene.FlushDestroyed();
  EXPECT_EQ(items->GetComponent<Image>(), nullptr);
  EXPECT_FALSE(h);
  // The set of component kinds is brought up to date by the flush too, and is zero once the last
  // component has gone.
  EXPECT_EQ(items->ComponentKinds(), 0u);
  EXPECT_EQ(root.FindChild("Panel/Content/Items"), items);
}

TEST_F(NodeTreeTest, DestroyingTwiceOrAChildOfADestroyedParentIsHarmless) {
  Destroy(items);
  // Items is marked on its own first and then again through its parent, yet the flush must remove
  // it once. Only Title is left under Panel.
  Destroy(content);
  Destroy(content);
  scene.FlushDestroyed();
  EXPECT_EQ(panel->ChildCount(), 1);
}

TEST_F(NodeTreeTest, DestroyChildrenEmptiesTheNodeAtTheFlush) {
  Node::Create("A", items);
  Node::Create("B", items);
  // Marks the children but not the node itself, so the count stays at 2 until the flush.
  items->DestroyChildren();
  EXPECT_EQ(items->ChildCount(), 2);
  EXPECT_FALSE(items->IsDestroyed());
  scene.FlushDestroyed();
  EXPECT_EQ(items->ChildCount(), 0);
}

TEST_F(NodeTreeTest, GetComponentInParentLooksUpFromTheNodeItself) {
  auto* outer = panel->AddComponent<Image>();
  EXPECT_EQ(items->GetComponentInParent<Image>(), outer);
  auto* inner = items->AddComponent<Image>();
  EXPECT_EQ(items->GetComponentInParent<Image>(), inner);
  // Title has no Image of its own, so the search climbs to Panel. It does not look sideways or
  // down, and therefore never sees the one on Items.
  EXPECT_EQ(title->GetComponentInParent<Image>(), outer);
  EXPECT_EQ(root.GetComponentInParent<Image>(), nullptr);
}

TEST_F(NodeTreeTest, ComponentSearchesFollowTreeOrderAndSkipInactiveUnlessAsked) {
  auto* a = title->AddComponent<Image>();
  auto* b = items->AddComponent<Image>();
  EXPECT_EQ(panel->GetComponentInChildren<Image>(), b);  // Content/Items comes before Title
  // Items keeps its own active flag but is now inactive through Content, and that is enough for
  // the default search to skip its Image.
  content->SetActive(false);
  EXPECT_EQ(panel->GetComponentInChildren<Image>(), a);
  EXPECT_EQ(panel->GetComponentInChildren<Image>(Inactive::Include), b);
  EXPECT_EQ(panel->GetComponentsInChildren<Image>(), std::vector<Image*>{a});
  EXPECT_EQ(panel->GetComponentsInChildren<Image>(Inactive::Include), (std::vector<Image*>{b, a}));
}

TEST_F(NodeTreeTest, NodesKnowTheirCanvas) {
  Node* phoneNode = scene.CreateNode("Pad", &scene.Root(Canvas::Phone));
  EXPECT_EQ(scene.NodeCanvas(*items), Canvas::Glasses);
  EXPECT_EQ(scene.NodeCanvas(*phoneNode), Canvas::Phone);
  auto loose = Node::CreateDetached("Loose");
  // A detached tree hangs under neither canvas root, so there is no canvas to report.
  EXPECT_EQ(scene.NodeCanvas(*loose), std::nullopt);
  EXPECT_EQ(scene.CanvasSize(Canvas::Glasses), Vec2(1920, 1080));
  EXPECT_EQ(scene.Root(Canvas::Phone).WorldRect(), (Rect{0, 0, 1080, 2340}));
}

}  // namespace
}  // namespace mirel
