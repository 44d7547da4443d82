// Layouts as data: building trees from JSON, and refusing broken layouts with one clear message
// while leaving the scene as it was.

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/ContentSizeFitter.h"
#include "platform/scene/GridLayoutGroup.h"
#include "platform/scene/Image.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// Its registered fields span the kinds of value a layout can set here: numbers, a flag, text, a
// colour, vectors, node references, a component reference and a list. itemsSetAtAwake is not
// registered, so only Awake writes it.
class PanelForTest : public Behaviour {
  MIREL_BEHAVIOUR(PanelForTest)
 public:
  float speed = 0;
  int count = 0;
  bool loop = false;
  std::string caption;
  Color tint;
  Vec2 offset;
  Vec3 spin;
  NodeRef items;
  NodeRef self;
  // Expected to be still empty after panel.json is loaded, which shows that a field without a
  // target stays null and is no error.
  NodeRef none;
  Ref<Text> title;
  std::vector<NodeRef> frames;
  bool itemsSetAtAwake = false;

  // Records whether items already had a target when the behaviour woke, which a check made after
  // loading could not tell.
  void Awake() override { itemsSetAtAwake = static_cast<bool>(items); }

  // These names are the member names used in the JSON, and they appear in errors after the class
  // name, as in "PanelForTest.speed". The member's type decides which values are accepted: speed
  // takes a fraction, while count refuses 1.5.
  static void DeclareFields(Fields<PanelForTest> f) {
    f.Field("speed", &PanelForTest::speed)
        .Field("count", &PanelForTest::count)
        .Field("loop", &PanelForTest::loop)
        .Field("caption", &PanelForTest::caption)
        .Field("tint", &PanelForTest::tint)
        .Field("offset", &PanelForTest::offset)
        .Field("spin", &PanelForTest::spin)
        .Field("items", &PanelForTest::items)
        .Field("self", &PanelForTest::self)
        .Field("none", &PanelForTest::none)
        .Field("title", &PanelForTest::title)
        .Field("frames", &PanelForTest::frames);
  }
};

// Builds a path below the assets folder fixed at build time, so the tests do not depend on the
// working directory.
std::string Fixture(const char* name) { return std::string(MIREL_ASSETS_DIR) + "/layouts/test/" + name; }

TEST(LayoutLoaderTest, ALayoutBuildsItsTreeComponentsAndFields) {
  Scene scene;
  std::vector<std::string> asked;
  LayoutOptions options;
  // Notes each requested name and returns no picture. Loading must still succeed, and the image
  // must keep its sprite name.
  options.pictures = [&](const std::string& name) {
    asked.push_back(name);
    return std::shared_ptr<const Picture>();
  };
  LayoutResult r = LoadLayout(Fixture("panel.json"), &scene.Root(Canvas::Glasses), options);
  // Stops here on failure and prints the loader's message, because the lines below use r.root.
  ASSERT_TRUE(r.ok) << r.error.Text();
  Node* root = r.root;
  EXPECT_EQ(root->Name(), "TestPanel");
  EXPECT_EQ(root->Parent(), &scene.Root(Canvas::Glasses));
  // The root fills the whole canvas, so its world rectangle equals the canvas size of 1920x1080.
  EXPECT_EQ(root->WorldRect(), (Rect{0, 0, 1920, 1080}));

  Node* panel = root->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->sizeDelta, Vec2(1600, 900));
  EXPECT_EQ(panel->GetComponent<Image>()->color, Color::FromBytes(0x1A, 0x22, 0x33, 0xCC));
  EXPECT_EQ(panel->GetComponent<Image>()->spriteName, "panel_bg");
  auto* title = root->FindChild("Panel/Title")->GetComponent<Text>();
  EXPECT_EQ(title->text, "<size=48>推荐</size>");
  EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(title->fontSize, 40);
  Node* content = root->FindChild("Panel/Content");
  EXPECT_FALSE(content->ActiveSelf());
  EXPECT_EQ(content->localScale, Vec3(1.1f, 1.1f, 1));
  EXPECT_EQ(content->localRotation, Vec3(0, 0, 10));
  EXPECT_NE(content->GetComponent<RectMask>(), nullptr);
  // The component is found although it is disabled: being switched off is part of the loaded state
  // and does not hide it from GetComponent.
  EXPECT_FALSE(content->GetComponent<OpacityGroup>()->Enabled());
  auto* grid = root->FindChild("Panel/Content/Items")->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->constraint, GridConstraint::FixedColumnCount);
  EXPECT_EQ(grid->constraintCount, 5);
  EXPECT_EQ(grid->padding, (Padding{10, 10, 10, 10}));
  EXPECT_EQ(root->FindChild("Panel/Content/Items")->GetComponent<ContentSizeFitter>()->verticalFit,
            FitMode::PreferredSize);

  auto* p = root->GetComponent<PanelForTest>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->loop);
  EXPECT_EQ(p->caption, "热门");
  EXPECT_EQ(p->tint, Color::FromBytes(255, 0, 0, 0x80));
  EXPECT_EQ(p->offset, Vec2(10, -20));
  EXPECT_EQ(p->spin, Vec3(0, 0, 45));
  EXPECT_EQ(p->items.Get(), root->FindChild("Panel/Content/Items"));
  EXPECT_EQ(p->self.Get(), root);
  EXPECT_FALSE(p->none);
  EXPECT_EQ(p->title.Get(), title);
  ASSERT_EQ(p->frames.size(), 2u);
  EXPECT_EQ(p->frames[1].Get(), content);
  EXPECT_TRUE(p->itemsSetAtAwake);  // references are resolved before anything wakes
  // Compares the full list, so an extra request, a repeated one or a different order fails too.
  EXPECT_EQ(asked, (std::vector<std::string>{"panel_bg", "frame"}));
}

TEST(LayoutLoaderTest, TemplatesAreKeptDormantAndCopiedOnDemand) {
  Scene scene;
  LayoutResult r = LoadLayout(Fixture("panel.json"), &scene.Root(Canvas::Glasses));
  ASSERT_TRUE(r.ok) << r.error.Text();
  // The loaded result and the scene must find the same node under this name, and an unknown name
  // gives null, not an error.
  const Node* tile = r.Template("Tile");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(scene.FindTemplate("Tile"), tile);
  EXPECT_EQ(r.Template("Nope"), nullptr);
  EXPECT_EQ(tile->Name(), "Tile");
  // A template belongs to no canvas, which keeps its behaviours asleep until a copy is placed in
  // the scene.
  EXPECT_EQ(scene.NodeCanvas(*tile), std::nullopt);
  EXPECT_FALSE(tile->GetComponent<PanelForTest>()->Awoken());
  // A leading '/' reaches the layout root from inside a template.
  EXPECT_EQ(tile->GetComponent<PanelForTest>()->frames[0].Get(), r.root->FindChild("Panel"));

  Node* items = r.root->FindChild("Panel/Content/Items");
  // The copy goes below Content, which is inactive, so it stays asleep until the SetActive call
  // further down wakes it through its ancestor.
  Node* copy = scene.Instantiate(*tile, items);
  auto* p = copy->GetComponent<PanelForTest>();
  EXPECT_FALSE(p->Awoken());  // Content is inactive
  r.root->FindChild("Panel/Content")->SetActive(true);
  EXPECT_TRUE(p->Awoken());
  EXPECT_EQ(p->items.Get(), copy->FindChild("Frame"));
  EXPECT_EQ(p->title.Get(), copy->FindChild("Name")->GetComponent<Text>());
  // The target lies outside the template, so the copy keeps pointing to the Panel of the layout,
  // while items and title moved into the copy.
  EXPECT_EQ(p->frames[0].Get(), r.root->FindChild("Panel"));
}

// A node made from a template with overrides: members replace, components merge by type,
// children merge by name (new ones are added), and references start at the instance.
TEST(LayoutLoaderTest, ANodeUsingATemplateGetsTheTemplateWithItsOverrides) {
  Scene scene;
  // A overrides only its position, B merges components and children, and the third node uses a
  // template that itself uses Card. Wide replaces the size it gets from Card and has to inherit
  // the rest.
  const char* json = R"({
    "root": {"name": "Page", "children": [
      {"use": "Card", "name": "A", "anchoredPosition": [10, 20]},
      {"use": "Card", "name": "B",
       "components": [{"type": "PanelForTest", "caption": "second"}, {"type": "RectMask"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "B"}]},
                    {"name": "Extra"}]},
      {"use": "Wide"}
    ]},
    "templates": {
      "Card": {"sizeDelta": [300, 200],
               "components": [{"type": "PanelForTest", "caption": "card", "count": 3, "items": "Frame",
                               "frames": ["/A", "."]}],
               "children": [{"name": "Label", "components": [{"type": "Text", "text": "card", "fontSize": 30}]},
                            {"name": "Frame", "active": false}]},
      "Wide": {"use": "Card", "sizeDelta": [600, 200]}
    }
  })";
  LayoutResult r = LoadLayoutFromString(json, "use.json", &scene.Root(Canvas::Glasses));
  ASSERT_TRUE(r.ok) << r.error.Text();
  Node* a = r.root->FindChild("A");
  Node* b = r.root->FindChild("B");
  Node* wide = r.root->FindChild("Wide");  // named after its template when the node gives no name
  // All three are used below, so a missing node stops the test before a null pointer is read.
  ASSERT_TRUE(a && b && wide);
  EXPECT_EQ(a->anchoredPosition, Vec2(10, 20));
  // The node gives no size of its own, so the template's 300x200 remains next to the overridden
  // position.
  EXPECT_EQ(a->sizeDelta, Vec2(300, 200));
  EXPECT_EQ(wide->sizeDelta, Vec2(600, 200));
  auto* pa = a->GetComponent<PanelForTest>();
  auto* pb = b->GetComponent<PanelForTest>();
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->caption, "card");
  EXPECT_EQ(pb->caption, "second");
  EXPECT_EQ(pb->count, 3);  // a field the override leaves alone keeps the template's value
  // PanelForTest is matched by type and merged, and RectMask is added, so there are two. Appending
  // without a match would give three.
  EXPECT_EQ(b->ComponentCount(), 2);
  EXPECT_NE(b->GetComponent<RectMask>(), nullptr);
  EXPECT_EQ(a->FindChild("Label")->GetComponent<Text>()->text, "card");
  EXPECT_EQ(b->FindChild("Label")->GetComponent<Text>()->text, "B");
  // The override of Label names only the text, so the font size of 30 has to come from the
  // template's child.
  EXPECT_EQ(b->FindChild("Label")->GetComponent<Text>()->fontSize, 30);
  // Label is merged by name, Frame comes unchanged from the template and Extra is new. New
  // children follow the template's own, so Extra sits at index 2.
  EXPECT_EQ(b->ChildCount(), 3);
  EXPECT_EQ(b->Child(2)->Name(), "Extra");
  // References start at each instance; '/' still starts at the layout root.
  EXPECT_EQ(pa->items.Get(), a->FindChild("Frame"));
  // Both nodes get the same path, "Frame", from Card, yet each must find the Frame below itself.
  EXPECT_EQ(pb->items.Get(), b->FindChild("Frame"));
  ASSERT_EQ(pb->frames.size(), 2u);
  // "/A" starts at the layout root, so it names node A even when B holds the reference, while "."
  // is B itself.
  EXPECT_EQ(pb->frames[0].Get(), a);
  EXPECT_EQ(pb->frames[1].Get(), b);
}

// Overrides reach any depth by child names, and a child override with its own "use" replaces
// the child whole.
TEST(LayoutLoaderTest, OverridesMergeDeepChildrenAndAChildUsingATemplateReplacesIt) {
  Scene scene;
  // Title lies two levels below the overriding node, and the override gives Mask only as a step on
  // the way. Icon appears with its own "use", so it takes the other path and is replaced, not
  // merged.
  const char* json = R"({
    "root": {"name": "Page", "children": [
      {"use": "Tile", "name": "T",
       "children": [{"name": "Mask", "children": [{"name": "Title", "components": [{"type": "Text", "text": "all"}]}]},
                    {"use": "Badge", "name": "Icon"}]}
    ]},
    "templates": {
      "Tile": {"children": [
        {"name": "Icon", "sizeDelta": [10, 10], "components": [{"type": "Image"}]},
        {"name": "Mask", "children": [{"name": "Title", "components": [{"type": "Text", "text": "t", "fontSize": 32}]}]}]},
      "Badge": {"sizeDelta": [40, 40], "components": [{"type": "Text", "text": "new"}]}
    }
  })";
  LayoutResult r = LoadLayoutFromString(json, "deep.json", &scene.Root(Canvas::Glasses));
  ASSERT_TRUE(r.ok) << r.error.Text();
  Node* title = r.root->FindChild("T/Mask/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Text>()->text, "all");
  // Only the text was overridden. The 32 from the template shows that the deep merge works field
  // by field and does not rebuild the component.
  EXPECT_EQ(title->GetComponent<Text>()->fontSize, 32);
  Node* icon = r.root->FindChild("T/Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->sizeDelta, Vec2(40, 40));
  EXPECT_EQ(icon->GetComponent<Image>(), nullptr) << "replaced whole, not merged";
  EXPECT_EQ(icon->GetComponent<Text>()->text, "new");
  EXPECT_EQ(icon->GetSiblingIndex(), 0) << "in the replaced child's place";
}

TEST(LayoutLoaderTest, AUseThatCannotBeMadeIsOneErrorAtItsNode) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The cases are an unknown template name, a value that is not a name, a template that uses
  // itself and an override child without a name. The third must end in an error instead of
  // expanding without end, and the fourth fails because children are matched by name.
  const Case cases[] = {
      {R"({"root": {"children": [{"name": "X", "use": "Nope"}]}})", "no template \"Nope\" in this layout"},
      {R"({"root": {"children": [{"name": "X", "use": 3}]}})", "expected the name of a template"},
      {R"({"root": {"children": [{"use": "Loop"}]}, "templates": {"Loop": {"use": "Loop"}}})", "uses itself"},
      {R"({"root": {"children": [{"use": "T", "children": [{"text": 1}]}]}, "templates": {"T": {"children": []}}})",
       "needs the child's name"},
  };
  for (const Case& c : cases) {
    Scene scene;
    LayoutResult r = LoadLayoutFromString(c.json, "bad.json", &scene.Root(Canvas::Glasses));
    EXPECT_FALSE(r.ok) << c.json;
    // Only part of the message is compared, so the wording around it may change without touching
    // the table.
    EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.json << " -> " << r.error.Text();
    // The faulty node sits inside a valid root, and not even that root may stay behind on the
    // canvas.
    EXPECT_EQ(scene.Root(Canvas::Glasses).ChildCount(), 0) << c.json;
  }
}

TEST(LayoutLoaderTest, ALayoutLoadedWithoutAParentIsOwnedByTheResult) {
  LayoutResult r = LoadLayout(Fixture("panel.json"), nullptr);
  ASSERT_TRUE(r.ok) << r.error.Text();
  // Without a parent no scene holds the tree, so the result itself keeps it alive through
  // detached, and root is the plain pointer to the same node.
  EXPECT_EQ(r.detached.get(), r.root);
  EXPECT_FALSE(r.root->GetComponent<PanelForTest>()->Awoken());
  Scene scene;
  // Joining a canvas is what wakes the behaviours: the same component is still asleep just before
  // this call.
  r.root->SetParent(&scene.Root(Canvas::Glasses));
  EXPECT_TRUE(r.root->GetComponent<PanelForTest>()->Awoken());
}

TEST(LayoutLoaderTest, AMissingFileIsOneClearError) {
  // The capture has to exist before the load, or the error logged during it would not be counted.
  LogCapture capture;
  Scene scene;
  LayoutResult r = LoadLayout(Fixture("no-such-layout.json"), &scene.Root(Canvas::Glasses));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains("no-such-layout.json"));
  EXPECT_EQ(scene.Root(Canvas::Glasses).ChildCount(), 0);
}

TEST(LayoutLoaderTest, AFileErrorNamesTheFileNodeAndField) {
  LogCapture capture;
  Scene scene;
  LayoutResult r = LoadLayout(Fixture("broken.json"), &scene.Root(Canvas::Glasses));
  ASSERT_FALSE(r.ok);
  // The path starts with the name of the layout's root node and the field with the component type,
  // so both parts together lead to one spot in the file.
  EXPECT_EQ(r.error.nodePath, "Broken/Panel");
  EXPECT_EQ(r.error.field, "Image.colour");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken.json: node Broken/Panel: field Image.colour: unknown field"))
      << r.error.Text();
}

// nodePath and field must match exactly, message only in part. An empty nodePath stands for a
// fault outside the nodes, such as broken JSON or an unknown top-level member.
struct BrokenCase {
  const char* what;
  const char* json;
  // Names run from the layout root, as in "P/A/B", or from "templates/" for a fault in a template.
  // A child with no usable name is reported at its parent, so a nameless child of P gives "P" with
  // the field "name".
  const char* nodePath;
  // A component's field is written as type and member, as in "Image.colour", and a list item adds
  // its index from zero: in [".", 5] the 5 is "PanelForTest.frames[1]". A node's own member stands
  // alone, as in "anchorMin".
  const char* field;
  const char* message;  // a part of the message
};

// Every layout has a valid part that would be built (and would wake a behaviour) before the
// fault, so that "changes nothing" is a real check.
const BrokenCase kBroken[] = {
    {"broken JSON", R"({"root": {"name": "P", )", "", "", "broken JSON"},
    {"not an object", R"([1, 2])", "", "", "must be a JSON object"},
    {"no root", R"({"templates": {}})", "", "root", "missing"},
    {"unknown top member", R"({"root": {"name": "P"}, "extra": 1})", "", "extra", "unknown member"},
    {"unknown behaviour",
     R"({"root": {"name": "P", "components": [{"type": "PanelForTest"}],
        "children": [{"name": "Panel", "components": [{"type": "UI_Nope"}]}]}})",
     "P/Panel", "type", "unknown behaviour \"UI_Nope\""},
    {"component without type", R"({"root": {"name": "P", "components": [{"color": "#FFFFFF"}]}})", "P", "type",
     "needs a \"type\""},
    {"unknown field",
     R"({"root": {"name": "P", "children": [{"name": "A", "children": [{"name": "B",
        "components": [{"type": "Image", "colour": "#FFFFFFFF"}]}]}]}})",
     "P/A/B", "Image.colour", "unknown field"},
    {"colour of the wrong type", R"({"root": {"name": "P", "components": [{"type": "Image", "color": 5}]}})", "P",
     "Image.color", "expected a colour"},
    {"colour too short", R"({"root": {"name": "P", "components": [{"type": "Image", "color": "#FFF"}]}})", "P",
     "Image.color", "expected a colour"},
    {"number given as text", R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "speed": "fast"}]}})",
     "P", "PanelForTest.speed", "expected a number"},
    {"whole number with a fraction", R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "count": 1.5}]}})",
     "P", "PanelForTest.count", "whole number"},
    {"flag given as number", R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "loop": 1}]}})", "P",
     "PanelForTest.loop", "expected true or false"},
    {"vector of the wrong length", R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "spin": [1, 2]}]}})",
     "P", "PanelForTest.spin", "expected [x, y, z]"},
    {"unknown enum name", R"({"root": {"name": "P", "components": [{"type": "Image", "type_": 1}]}})", "P",
     "Image.type_", "unknown field"},
    {"enum value not in the list", R"({"root": {"name": "P", "components": [{"type": "Image", "fillMethod": "Radial90"}]}})",
     "P", "Image.fillMethod", "unknown value \"Radial90\""},
    {"node path that does not resolve",
     R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "items": "Panel/Nope"}],
        "children": [{"name": "Panel"}]}})",
     "P", "PanelForTest.items", "no node at path \"Panel/Nope\""},
    {"behaviour missing on the node",
     R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "title": "Panel:Text"}],
        "children": [{"name": "Panel"}]}})",
     "P", "PanelForTest.title", "has no behaviour Text"},
    {"behaviour of the wrong class",
     R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "title": "Panel:Image"}],
        "children": [{"name": "Panel", "components": [{"type": "Image"}]}]}})",
     "P", "PanelForTest.title", "is not a Text"},
    {"behaviour reference without a class",
     R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "title": "Panel"}],
        "children": [{"name": "Panel"}]}})",
     "P", "PanelForTest.title", "path:ClassName"},
    {"bad item in a list",
     R"({"root": {"name": "P", "components": [{"type": "PanelForTest", "frames": [".", 5]}]}})", "P",
     "PanelForTest.frames[1]", "expected a node path"},
    {"unknown node member", R"({"root": {"name": "P", "children": [{"name": "A", "colour": 1}]}})", "P/A", "colour",
     "unknown member"},
    {"child without a name", R"({"root": {"name": "P", "children": [{"active": true}]}})", "P", "name", "missing"},
    {"name with a slash", R"({"root": {"name": "P", "children": [{"name": "A/B"}]}})", "P", "name",
     "not a node name"},
    {"anchor of the wrong shape", R"({"root": {"name": "P", "anchorMin": [1]}})", "P", "anchorMin", "expected [x, y]"},
    {"active not a flag", R"({"root": {"name": "P", "active": "yes"}})", "P", "active", "expected true or false"},
    {"fault inside a template",
     R"({"root": {"name": "P", "components": [{"type": "PanelForTest"}]},
        "templates": {"Tile": {"children": [{"name": "Frame", "components": [{"type": "Image", "alpha": 1}]}]}}})",
     "templates/Tile/Frame", "Image.alpha", "unknown field"},
};

TEST(LayoutLoaderTest, ABrokenLayoutFailsWithOneMessageAndChangesNothingOnScreen) {
  for (const BrokenCase& c : kBroken) {
    Scene scene;
    // Puts something on the canvas beforehand, so the comparison also shows that existing nodes
    // are left as they were, not only that nothing was added.
    Node* existing = Node::Create("Existing", &scene.Root(Canvas::Glasses));
    existing->AddComponent<Image>();
    // The dump is taken once the existing node is complete and before the load, so any difference
    // in the later dump comes from the load.
    std::string before = DumpSceneText(scene, Canvas::Glasses);
    LogCapture capture;
    LayoutResult r = LoadLayoutFromString(c.json, "bad.json", &scene.Root(Canvas::Glasses));
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.root, nullptr) << c.what;
    // The second argument of LoadLayoutFromString serves as the file name in errors, since the
    // text itself has none.
    EXPECT_EQ(r.error.file, "bad.json") << c.what;
    EXPECT_EQ(r.error.nodePath, c.nodePath) << c.what;
    EXPECT_EQ(r.error.field, c.field) << c.what;
    EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.what << ": " << r.error.message;
    // Exactly one error is allowed, so a fault that is found deep in the tree must not be logged
    // again on the way up.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.what;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, r.error.Text())) << c.what;
    EXPECT_EQ(DumpSceneText(scene, Canvas::Glasses), before) << c.what;
    // Matters for the last case, whose layout declares a template "Tile": a failed load must not
    // leave it registered in the scene.
    EXPECT_EQ(scene.FindTemplate("Tile"), nullptr) << c.what;
  }
}

// The node and field parts disappear together with their labels and colons. With both empty, only
// the file and the message remain.
TEST(LayoutLoaderTest, TheErrorTextLeavesOutEmptyParts) {
  EXPECT_EQ((LayoutError{"a.json", "P/A", "Image.color", "expected a colour"}).Text(),
            "layout a.json: node P/A: field Image.color: expected a colour");
  EXPECT_EQ((LayoutError{"a.json", "", "", "broken JSON"}).Text(), "layout a.json: broken JSON");
}

}  // namespace
}  // namespace mirel

namespace mirel {
namespace {

TEST(LayoutAssetTest, LayoutNamesStayInsideTheLayoutsFolder) {
  const std::filesystem::path dir = "/assets/layouts";
  EXPECT_EQ(LayoutAssetPath(dir, "home"), std::filesystem::path("/assets/layouts/home.json"));
  // Subfolders are allowed in a name, and the ".json" ending is added by the function, so names
  // are given without it.
  EXPECT_EQ(LayoutAssetPath(dir, "film/detail"), std::filesystem::path("/assets/layouts/film/detail.json"));
  // Refused are the empty name, an absolute path, ".." or "." as a step, an empty step as in
  // "a//b" or "a/", a backslash and a colon. "film/../../x" shows that the steps are checked
  // beyond the start of the name.
  for (const char* bad : {"", "/etc/passwd", "../secret", "film/../../x", "a//b", "a/", "./a", "a\\b", "C:x"})
    EXPECT_EQ(LayoutAssetPath(dir, bad), std::nullopt) << bad;
}

TEST(LayoutAssetTest, AssetsLoadByNameAndRefusedNamesAreOneError) {
  Scene scene;
  const std::filesystem::path dir = std::string(MIREL_ASSETS_DIR) + "/layouts";
  LayoutResult good = LoadLayoutAsset(dir, "test/panel", &scene.Root(Canvas::Glasses));
  EXPECT_TRUE(good.ok) << good.error.Text();
  // Capturing starts after the good load, so the count covers only the refused name.
  LogCapture capture;
  // This name would lead back to the very layout loaded above. It is refused for its "..", not
  // because the file is missing.
  LayoutResult bad = LoadLayoutAsset(dir, "../layouts/test/panel", &scene.Root(Canvas::Glasses));
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  // The one child comes from the good load, and the refused name adds nothing.
  EXPECT_EQ(scene.Root(Canvas::Glasses).ChildCount(), 1);
}

}  // namespace
}  // namespace mirel
