// The one spinner, under the core's name too: the pace a layout gives and the turn kept within
// one turn on the side it turns to.
#include "shell/UI_LoadPanel.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

namespace mirel {
namespace {

TEST(LoadingPanel, TurnsItsIconAtTheGivenPaceForwardsAndWraps) {
  Scene scene;
  Node* panel = scene.CreateNode("Loading");
  Node* icon = Node::Create("Icon", panel);
  LoadingPanel* spinner = panel->AddComponent<LoadingPanel>();
  spinner->speed = 150;
  spinner->icon = icon->Handle();
  for (int frame = 0; frame < 10; ++frame) scene.Update(0.1f);
  EXPECT_NEAR(icon->localRotation.z, 150.0f, 1e-3f);
  EXPECT_EQ(panel->localRotation.z, 0.0f) << "only the icon turns";
  for (int frame = 0; frame < 20; ++frame) scene.Update(0.1f);
  EXPECT_NEAR(icon->localRotation.z, 90.0f, 1e-2f);  // 450 degrees, wrapped
}

TEST(LoadingPanel, TurnsItsOwnNodeWithoutAnIconAFullTurnASecondBackwardsByDefault) {
  Scene scene;
  Node* panel = scene.CreateNode("Loading");
  panel->AddComponent<LoadingPanel>();
  scene.Update(0.2f);
  scene.Update(0.2f);
  EXPECT_NEAR(panel->localRotation.z, -144.0f, 1e-3f);
  for (int frame = 0; frame < 10; ++frame) scene.Update(0.1f);
  EXPECT_NEAR(panel->localRotation.z, -144.0f, 1e-2f) << "a whole turn later it is where it was";
}

}  // namespace
}  // namespace mirel
