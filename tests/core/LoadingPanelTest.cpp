/*
 * Drives the spinner with hand-made frame times and reads the z rotation back from the nodes, once
 * with a separate icon and once without one.
 */
#include "core/LoadingPanel.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

namespace mirel {
namespace {

TEST(LoadingPanel, TurnsItsIconOneHundredFiftyDegreesPerSecondAndWraps) {
  Scene scene;
  Node* panel = scene.CreateNode("Loading");
  Node* icon = Node::Create("Icon", panel);
  auto* spinner = panel->AddComponent<LoadingPanel>();
  spinner->icon = icon->Handle();
  for (int frame = 0; frame < 10; ++frame) scene.Update(0.1f);
  EXPECT_NEAR(icon->localRotation.z, 150.0f, 1e-3f);
  EXPECT_EQ(panel->localRotation.z, 0.0f) << "only the icon turns";
  // Twenty more frames bring the total to 3 s. The tolerance is wider here because rounding adds
  // up over thirty float steps.
  for (int frame = 0; frame < 20; ++frame) scene.Update(0.1f);
  EXPECT_NEAR(icon->localRotation.z, 90.0f, 1e-2f);  // 450 degrees, wrapped
}

TEST(LoadingPanel, TurnsItsOwnNodeWithoutAnIcon) {
  Scene scene;
  Node* panel = scene.CreateNode("Loading");
  panel->AddComponent<LoadingPanel>();
  scene.Update(0.2f);
  scene.Update(0.2f);
  // 0.4 s at 150 degrees per second.
  EXPECT_NEAR(panel->localRotation.z, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace mirel
