// The tab switcher and the carousel of small players: which tab and content show, and where a
// flick moves the carousel (wrapping at both ends, small flicks ignored).
#include <gtest/gtest.h>

#include "input/MirelRaycaster.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "playback/UI_MinVideoPanel.h"
#include "playback/UI_MovieContentPanel.h"

namespace mirel {
namespace {

// Checks two small panels built in code, with no layout or media. The tab test reads node
// visibility straight after each choice. The carousel test raises the raycaster's touch event and
// then steps frames until the slide has settled.
TEST(MovieContentPanel, TheChosenTabGivesWayToItsContent) {
  Engine engine;
  Node* root = engine.GetScene().CreateNode("Tabs", &engine.GetScene().Root(Canvas::Glasses));
  auto* panel = root->AddComponent<UI_MovieContentPanel>();
  for (int i = 0; i < 3; ++i) {
    panel->tabs.push_back(NodeRef(Node::Create("Tab" + std::to_string(i), root)));
    panel->contents.push_back(NodeRef(Node::Create("Content" + std::to_string(i), root)));
  }
  // One panel goes through the choices in turn, so a tab hidden by the previous choice must also
  // come back.
  for (int chosen = 0; chosen < 3; ++chosen) {
    panel->ShowContent(chosen);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(panel->tabs[i].Get()->ActiveSelf(), i != chosen) << chosen << "/" << i;
      EXPECT_EQ(panel->contents[i].Get()->ActiveSelf(), i == chosen) << chosen << "/" << i;
    }
  }
}

TEST(MinVideoPanel, FlicksMoveTheCarouselAndWrap) {
  Engine engine;
  Node* root = engine.GetScene().CreateNode("Carousel", &engine.GetScene().Root(Canvas::Glasses));
  // Inactive until rootRect and the players are filled in, so activation finds a complete panel.
  root->SetActive(false);
  Node* rect = Node::Create("Root", root);
  auto* panel = root->AddComponent<UI_MinVideoPanel>();
  panel->rootRect = NodeRef(rect);
  for (int i = 0; i < 3; ++i) panel->M_Players.push_back(nullptr);
  root->SetActive(true);
  EXPECT_TRUE(MirelRaycaster::IsMinVideo);
  struct Case {
    float delta;
    int index;
  };
  // Each row starts from the index the last one left. 50 and -99 are too small to move it, -101 is
  // enough, 150 from index 2 wraps to 0, and -150 from 0 wraps to 2.
  const Case cases[] = {{150, 1}, {50, 1}, {-99, 1}, {150, 2}, {150, 0}, {-150, 2}, {-101, 1}};
  for (const Case& c : cases) {
    MirelRaycaster::OnTouchDeltaEvent.Raise(c.delta);
    EXPECT_EQ(panel->currentIndex, c.index) << c.delta;
    // About 0.67 s of frames, enough for the slide to come within half a unit of its target.
    for (int f = 0; f < 40; ++f) engine.Step(1.0f / 60);
    EXPECT_NEAR(rect->anchoredPosition.y, c.index * UI_MinVideoPanel::kStep, 0.5f) << c.delta;
  }
  root->SetActive(false);
  EXPECT_FALSE(MirelRaycaster::IsMinVideo);
  // The event is static and outlives the panel's active time, so hiding the panel must end its
  // listening.
  MirelRaycaster::OnTouchDeltaEvent.Raise(150.0f);
  EXPECT_EQ(panel->currentIndex, 1) << "no longer listening";
}

}  // namespace
}  // namespace mirel
