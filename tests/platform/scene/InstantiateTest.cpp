// Copies of templates: the whole subtree with its components and registered fields, references
// into the template remapped into the copy, references outside kept.

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// Declared fields cover plain values, references inside and outside the template, and a list
// mixing both. notCopied and awakeSawIndex stay out of DeclareFields, so a copy gets no value for
// them from its template.
class TileForTest : public Behaviour {
  MIREL_BEHAVIOUR(TileForTest)
 public:
  float targetScale = 1.1f;
  int index = 0;
  bool AutoOnTop = true;
  std::string title;
  Color tint;
  Vec2 offset;
  NodeRef M_ActiveObj;   // inside the template
  NodeRef outside;       // elsewhere on the scene
  Ref<Text> label;       // inside
  std::vector<NodeRef> frames;
  int notCopied = 0;     // not a registered field
  int awakeSawIndex = -1;

  // Samples index at the moment of waking. In a copy of the fixture's template it reads 7 if the
  // fields were filled in first, and 0 if Awake ran ahead of them.
  void Awake() override { awakeSawIndex = index; }

  // This list decides what a copy receives: each entry ties a name to a member pointer. A member
  // missing here keeps its initialiser in the copy, so a new member has to be added to travel
  // along.
  static void DeclareFields(Fields<TileForTest> f) {
    f.Field("targetScale", &TileForTest::targetScale)
        .Field("index", &TileForTest::index)
        .Field("AutoOnTop", &TileForTest::AutoOnTop)
        .Field("title", &TileForTest::title)
        .Field("tint", &TileForTest::tint)
        .Field("offset", &TileForTest::offset)
        .Field("M_ActiveObj", &TileForTest::M_ActiveObj)
        .Field("outside", &TileForTest::outside)
        .Field("label", &TileForTest::label)
        .Field("frames", &TileForTest::frames);
  }
};

// A derived class keeps the base's fields and adds its own.
class WideTileForTest : public TileForTest {
  MIREL_BEHAVIOUR(WideTileForTest)
 public:
  float width = 0;
  static void DeclareFields(Fields<WideTileForTest> f) {
    // The base list has to be declared explicitly on the same object. Without this call a copy
    // would carry width but lose index and M_ActiveObj.
    TileForTest::DeclareFields(f);
    f.Field("width", &WideTileForTest::width);
  }
};

// It has neither the MIREL_BEHAVIOUR line nor a DeclareFields, so Instantiate is expected to skip
// it and log an error naming the class.
class UnregisteredForTest : public Behaviour {};

class InstantiateTest : public ::testing::Test {
 protected:
  // Declaration order matters: root and elsewhere are initialised from scene, so scene has to come
  // first. tile points into the tree held by tmpl and is usable only while tmpl lives.
  Scene scene;
  Node& root = scene.Root(Canvas::Glasses);
  Node* elsewhere = Node::Create("Elsewhere", &root);
  std::shared_ptr<Node> tmpl = Node::CreateDetached("Tile");
  TileForTest* tile = nullptr;

  void SetUp() override {
    tmpl->sizeDelta = {240, 320};
    tmpl->localScale = {0.9f, 0.9f, 1};
    Node* frame = Node::Create("Frame", tmpl.get());
    frame->AddComponent<Image>()->color = Color(1, 0, 0, 0.5f);
    // Inactive is not the default state, so the copy must carry the flag over to pass.
    frame->SetActive(false);
    Node* name = Node::Create("Name", tmpl.get());
    auto* text = name->AddComponent<Text>();
    text->text = "片名";
    text->fontSize = 32;
    tile = tmpl->AddComponent<TileForTest>();
    // targetScale, index and AutoOnTop get values other than their defaults of 1.1, 0 and true, so
    // a field that was not copied shows up in the checks.
    tile->targetScale = 1.2f;
    tile->index = 7;
    tile->AutoOnTop = false;
    tile->title = "Title";
    tile->tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
    tile->offset = {3, 4};
    tile->M_ActiveObj = frame;
    tile->outside = elsewhere;
    tile->label = text;
    // One entry lies inside the template and one outside, so remapping has to be decided item by
    // item, not once for the list.
    tile->frames = {frame, elsewhere};
    tile->notCopied = 5;
  }
};

TEST_F(InstantiateTest, TheCopyHasTheTreeComponentsAndFieldValues) {
  Node* copy = Node::Instantiate(*tmpl, &root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &root);
  EXPECT_EQ(copy->Name(), "Tile");
  EXPECT_EQ(copy->sizeDelta, Vec2(240, 320));
  EXPECT_EQ(copy->localScale, Vec3(0.9f, 0.9f, 1));
  Node* frame = copy->FindChild("Frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_EQ(frame->GetComponent<Image>()->color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(copy->FindChild("Name")->GetComponent<Text>()->text, "片名");
  EXPECT_EQ(copy->FindChild("Name")->GetComponent<Text>()->fontSize, 32);

  auto* t = copy->GetComponent<TileForTest>();
  ASSERT_NE(t, nullptr);
  // Rules out the template's own component being handed back, which would satisfy the value checks
  // below.
  ASSERT_NE(t, tile);
  EXPECT_EQ(t->targetScale, 1.2f);
  EXPECT_EQ(t->index, 7);
  EXPECT_FALSE(t->AutoOnTop);
  EXPECT_EQ(t->title, "Title");
  EXPECT_EQ(t->tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(t->offset, Vec2(3, 4));
  EXPECT_EQ(t->notCopied, 0);  // unregistered members start from their defaults
  EXPECT_EQ(t->awakeSawIndex, 7);  // fields are in place before Awake
}

TEST_F(InstantiateTest, ReferencesIntoTheTemplatePointIntoTheCopyAndOthersStay) {
  Node* copy = Node::Instantiate(*tmpl, &root);
  auto* t = copy->GetComponent<TileForTest>();
  EXPECT_EQ(t->M_ActiveObj.Get(), copy->FindChild("Frame"));
  EXPECT_EQ(t->label.Get(), copy->FindChild("Name")->GetComponent<Text>());
  EXPECT_EQ(t->outside.Get(), elsewhere);
  ASSERT_EQ(t->frames.size(), 2u);
  EXPECT_EQ(t->frames[0].Get(), copy->FindChild("Frame"));
  EXPECT_EQ(t->frames[1].Get(), elsewhere);
  // The template is untouched.
  EXPECT_EQ(tile->M_ActiveObj.Get(), tmpl->FindChild("Frame"));
}

TEST_F(InstantiateTest, CopiesAreIndependentOfEachOtherAndOfTheTemplate) {
  Node* a = scene.Instantiate(*tmpl, &root);
  Node* b = scene.Instantiate(*tmpl, &root);
  // Both copies exist before this edit, so the 7 still read from the second copy shows that they
  // share no state.
  a->GetComponent<TileForTest>()->index = 1;
  a->FindChild("Name")->GetComponent<Text>()->text = "A";
  EXPECT_EQ(b->GetComponent<TileForTest>()->index, 7);
  EXPECT_EQ(b->FindChild("Name")->GetComponent<Text>()->text, "片名");
  EXPECT_EQ(tmpl->FindChild("Name")->GetComponent<Text>()->text, "片名");
  // Each copy is added after the existing children, so two copies made in a row are neighbours in
  // the order they were made.
  EXPECT_EQ(a->GetSiblingIndex() + 1, b->GetSiblingIndex());
}

TEST_F(InstantiateTest, ACopyOfACopyRemapsIntoTheNewestCopy) {
  Node* a = Node::Instantiate(*tmpl, &root);
  // The source is now a live node under root. Its M_ActiveObj already points to its own Frame, and
  // that must turn into the Frame of the newer copy, not stay or fall back to the template's.
  Node* b = Node::Instantiate(*a, &root);
  EXPECT_EQ(b->GetComponent<TileForTest>()->M_ActiveObj.Get(), b->FindChild("Frame"));
}

TEST_F(InstantiateTest, ADerivedClassCopiesBaseAndOwnFields) {
  auto src = Node::CreateDetached("Wide");
  auto* w = src->AddComponent<WideTileForTest>();
  w->index = 3;
  w->width = 640;
  // The reference names the template's root itself, not a child, so in the copy it must become the
  // copied root.
  w->M_ActiveObj = src.get();
  Node* copy = Node::Instantiate(*src, &root);
  auto* c = copy->GetComponent<WideTileForTest>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->index, 3);
  EXPECT_EQ(c->width, 640);
  EXPECT_EQ(c->M_ActiveObj.Get(), copy);
}

TEST_F(InstantiateTest, AnUnregisteredBehaviourIsLeftOutWithOneError) {
  // Capturing starts before both copies are made. The expected count of one therefore means the
  // second copy of the same class adds no further error.
  LogCapture capture;
  tmpl->AddComponent<UnregisteredForTest>();
  Node* a = Node::Instantiate(*tmpl, &root);
  Node::Instantiate(*tmpl, &root);
  EXPECT_EQ(a->GetComponent<UnregisteredForTest>(), nullptr);
  EXPECT_NE(a->GetComponent<TileForTest>(), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains("UnregisteredForTest"));
}

TEST_F(InstantiateTest, TheTemplateStaysDormantAndTheCopyLives) {
  // Adding a behaviour to a detached tree does not wake it. The same check after the copy shows
  // that copying does not wake the source either.
  EXPECT_FALSE(tile->Awoken());
  Node* copy = Node::Instantiate(*tmpl, &root);
  EXPECT_TRUE(copy->GetComponent<TileForTest>()->IsActiveAndEnabled());
  EXPECT_FALSE(tile->Awoken());
}

}  // namespace
}  // namespace mirel
