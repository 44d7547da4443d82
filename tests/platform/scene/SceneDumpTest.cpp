// The JSON picture of a canvas that tests and scripts read.

#include <gtest/gtest.h>

#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

// Has no behaviour of its own; its name in the dumped list shows that a registered class is
// reported next to the built-in components.
class DumpProbe : public Behaviour {
  MIREL_BEHAVIOUR(DumpProbe)
};

TEST(SceneDumpTest, EachNodeIsOneEntryInDrawOrderWithStableMembers) {
  Scene scene;
  Node* panel = Node::Create("Panel", &scene.Root(Canvas::Glasses));
  panel->sizeDelta = {400, 200};
  panel->AddComponent<OpacityGroup>()->alpha = 0.5f;
  Node* title = Node::Create("Title", panel);
  title->sizeDelta = {100, 50};
  title->localScale = {1.1f, 1.1f, 1};
  title->AddComponent<Text>()->text = "首页";
  Node* poster = Node::Create("Poster", panel);
  poster->AddComponent<Image>()->spriteName = "poster_01";
  poster->AddComponent<DumpProbe>();
  poster->SetActive(false);

  // The default dump keeps inactive nodes, so the count is the canvas root, Panel, Title and
  // Poster. The root comes first, with an empty path.
  auto dump = DumpScene(scene, Canvas::Glasses);
  ASSERT_EQ(dump.size(), 4u);
  EXPECT_EQ(dump[0]["path"], "");
  EXPECT_EQ(dump[1]["path"], "Panel");
  EXPECT_EQ(dump[2]["path"], "Panel/Title");
  EXPECT_EQ(dump[3]["path"], "Panel/Poster");

  const auto& t = dump[2];
  std::vector<std::string> keys;
  // An ordered_json object iterates in insertion order, so this comparison pins the order of the
  // members as well as their names.
  for (auto it = t.begin(); it != t.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"path", "name", "active", "activeInHierarchy", "siblingIndex", "rect",
                                            "scale", "opacity", "text", "behaviours"}));
  EXPECT_EQ(t["text"], "首页");
  // Title has no group of its own; the 0.5 comes from the OpacityGroup on Panel.
  EXPECT_EQ(t["opacity"], 0.5);
  EXPECT_EQ(t["siblingIndex"], 0);
  // The rectangle includes the scale: 100 * 1.1 = 110 wide, and a centre at 960 less half of that
  // gives 905.
  EXPECT_EQ(t["rect"]["x"], 905);
  EXPECT_EQ(t["rect"]["width"], 110);
  EXPECT_EQ(t["scale"][0], 1.1);
  EXPECT_EQ(t["behaviours"], nlohmann::ordered_json::array({"Text"}));

  const auto& p = dump[3];
  EXPECT_EQ(p["active"], false);
  EXPECT_EQ(p["activeInHierarchy"], false);
  EXPECT_EQ(p["picture"], "poster_01");
  EXPECT_EQ(p["behaviours"], nlohmann::ordered_json::array({"Image", "DumpProbe"}));
  EXPECT_FALSE(p.contains("text"));

  panel->SetActive(false);
  auto after = DumpScene(scene, Canvas::Glasses);
  EXPECT_EQ(after[1]["active"], false);
  EXPECT_EQ(after[2]["active"], true);
  EXPECT_EQ(after[2]["activeInHierarchy"], false);
  auto visible = DumpScene(scene, Canvas::Glasses, DumpInactive::Exclude);
  // Only the root remains, because switching Panel off removes its whole subtree, Title included
  // although its own flag is still true.
  EXPECT_EQ(visible.size(), 1u);
  EXPECT_EQ(DumpNode(*panel).size(), 3u);
}

}  // namespace
}  // namespace mirel
