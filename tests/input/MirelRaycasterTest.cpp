/*
 * Exercises the raycaster's set-up and listener list without an engine or touches. A helper adds
 * the component to a bare scene, and the tests then raise its long-press events by hand and look
 * at what a recording handler received. They also cover the instance pointer, which follows the
 * component's life, and the debug log.
 */
#include "input/MirelRaycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

// Writes down each event with the x it carried, so a distinct x per raise shows which raise
// reached the handler.
struct RecordingHandler : ILongPressHandler {
  std::vector<std::string> calls;
  void RegisterListen() override {}
  void OnLongPressStat(Vec2 p) override { calls.push_back("start " + std::to_string(int(p.x))); }
  void OnLongPress(Vec2 p) override { calls.push_back("hold " + std::to_string(int(p.x))); }
  void OnLongPressEnd(Vec2 p) override { calls.push_back("end " + std::to_string(int(p.x))); }
  void Active() override {}
  void Unactive() override {}
};

MirelRaycaster* AddRaycaster(Scene& scene, bool lockScreen) {
  Node* n = scene.CreateNode("Raycaster");
  // Keeps Awake from running until the node is activated below; otherwise it would read the
  // default IsLockScreen.
  n->SetActive(false);
  auto* r = n->AddComponent<MirelRaycaster>();
  r->IsLockScreen = lockScreen;  // as a layout sets it, before Awake
  n->SetActive(true);
  return r;
}

TEST(MirelRaycaster, RayModelIsTheNegationOfTheInitialInputMode) {
  for (bool lock : {true, false}) {
    Scene scene;
    MirelRaycaster* r = AddRaycaster(scene, lock);
    EXPECT_EQ(r->isRayModel, !lock);
    // isRayModel is worked out once on Awake, so it records the starting mode and not the current
    // one.
    r->IsLockScreen = !lock;  // later switches do not touch it
    EXPECT_EQ(r->isRayModel, !lock);
  }
}

TEST(MirelRaycaster, IsTheInstanceFromAwakeUntilDestroyed) {
  Scene scene;
  MirelRaycaster* r = AddRaycaster(scene, true);
  EXPECT_EQ(MirelRaycaster::Instance, r);
  r->GetNode().Destroy();
  // Carries out the pending destruction, after which the instance pointer must be cleared.
  scene.FlushDestroyed();
  EXPECT_EQ(MirelRaycaster::Instance, nullptr);
}

TEST(MirelRaycaster, ARegisteredHandlerHearsTheThreeEventsOnceUntilRemoved) {
  Scene scene;
  MirelRaycaster* r = AddRaycaster(scene, true);
  RecordingHandler h;
  r->RegisterListen(&h);
  r->RegisterListen(&h);  // twice: still once
  r->GlobalLongPressStartEvent.Raise({1, 0});
  r->GlobalLongPressEvent.Raise({2, 0});
  r->GlobalLongPressEndEvent.Raise({3, 0});
  EXPECT_EQ(h.calls, (std::vector<std::string>{"start 1", "hold 2", "end 3"}));
  EXPECT_TRUE(r->IsListening(&h));
  // One call has to drop all three subscriptions, so each event is raised again and the count must
  // stay at 3.
  r->RemoveListen(&h);
  r->GlobalLongPressStartEvent.Raise({4, 0});
  r->GlobalLongPressEvent.Raise({5, 0});
  r->GlobalLongPressEndEvent.Raise({6, 0});
  EXPECT_EQ(h.calls.size(), 3u);
  EXPECT_FALSE(r->IsListening(&h));
}

TEST(MirelRaycaster, RemovingOneHandlerKeepsTheOthers) {
  Scene scene;
  MirelRaycaster* r = AddRaycaster(scene, true);
  RecordingHandler a, b;
  r->RegisterListen(&a);
  r->RegisterListen(&b);
  r->RemoveListen(&a);
  r->GlobalLongPressEndEvent.Raise({9, 0});
  EXPECT_TRUE(a.calls.empty());
  EXPECT_EQ(b.calls, (std::vector<std::string>{"end 9"}));
}

TEST(MirelRaycaster, ReturnPanelChangesAreWrittenToTheDebugLog) {
  Scene scene;
  MirelRaycaster* r = AddRaycaster(scene, true);
  LogCapture log;
  r->OnReturnPanelChanged(false);
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "OnReturnPanelChanged:false"));
  r->OnReturnPanelChanged(true);
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "OnReturnPanelChanged:true"));
}

}  // namespace
}  // namespace mirel
