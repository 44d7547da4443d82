// The vertical scrollers as a layout names them: touchpad steps of 300 units in 0.2 s clamped at
// the ends, the inertial flick falling by 5 % a frame, the load-more action armed by "over", and
// the edge mover.
#include <gtest/gtest.h>

#include "core/MsgKey.h"
#include "input/MirelRaycaster.h"
#include "platform/engine/Engine.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "widgets/UI_VerMovePanel.h"
#include "widgets/UI_Verticalpanel.h"
#include "widgets/WidgetBehaviours.h"

namespace mirel {
namespace {

constexpr float kFrame = 1.0f / 60;

// A window 600 high over a content 2000 high hanging from its top: positions 0 to 1400.
constexpr const char* kReader = R"({"root": {
  "name": "Reader", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
  "components": [{"type": "UI_Verticalpanel", "isRead": true, "M_RectPanel": "Window/Content",
                  "minY": 0, "basePanelHight": 600}],
  "children": [{"name": "Window", "sizeDelta": [1000, 600], "components": [{"type": "RectMask"}],
    "children": [{"name": "Content", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                  "sizeDelta": [0, 2000]}]}]}})";

class Scroller : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWidgetBehaviours();
    Node& glasses = engine.GetScene().Root(Canvas::Glasses);
    // First in the tree, so each frame's finger movement is known before the scroller moves.
    raycaster = Node::Create("Raycaster", &glasses)->AddComponent<MirelRaycaster>();
    LayoutResult layout = LoadLayoutFromString(kReader, "reader.json", &glasses);
    ASSERT_TRUE(layout) << layout.error.Text();
    scroller = layout.root->GetComponent<UI_Verticalpanel>();
    ASSERT_NE(scroller, nullptr);
    content = layout.root->FindChild("Window/Content");
    engine.Step(kFrame);
  }
  void TearDown() override { MirelRaycaster::OffsetY = 0; }

  float Y() const { return content->anchoredPosition.y; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }

  Engine engine;
  MirelRaycaster* raycaster = nullptr;
  UI_Verticalpanel* scroller = nullptr;
  Node* content = nullptr;
};

TEST_F(Scroller, ATouchpadStepMovesTheTextThreeHundredInAFifthOfASecondClampedAtTheEnds) {
  raycaster->IsLockScreen = true;  // focus mode: the touchpad's steps
  MsgKey::Send(engine.Bus(), MsgKey::TouchY, +1);
  Frames(6);  // 0.1 s
  EXPECT_GT(Y(), 0);
  EXPECT_LT(Y(), 300) << "still on its way";
  Frames(7);
  EXPECT_FLOAT_EQ(Y(), 300);

  const struct {
    int step;
    float y;
  } steps[] = {{+1, 600}, {+1, 900}, {+1, 1200}, {+1, 1400}, {+1, 1400}, {-1, 1100}, {-1, 800},
               {-1, 500}, {-1, 200}, {-1, 0}, {-1, 0}};
  for (const auto& s : steps) {
    MsgKey::Send(engine.Bus(), MsgKey::TouchY, s.step);
    Frames(14);
    EXPECT_FLOAT_EQ(Y(), s.y) << "after a step of " << s.step;
  }

  // Two quick steps go twice as far.
  MsgKey::Send(engine.Bus(), MsgKey::TouchY, +1);
  Frames(3);
  MsgKey::Send(engine.Bus(), MsgKey::TouchY, +1);
  Frames(14);
  EXPECT_FLOAT_EQ(Y(), 600);

  // Hidden, it no longer listens; content no taller than the window never moves.
  scroller->GetNode().SetActive(false);
  MsgKey::Send(engine.Bus(), MsgKey::TouchY, +1);
  Frames(14);
  EXPECT_FLOAT_EQ(Y(), 600);
  scroller->GetNode().SetActive(true);
  content->anchoredPosition.y = 0;
  content->sizeDelta.y = 500;
  MsgKey::Send(engine.Bus(), MsgKey::TouchY, +1);
  Frames(14);
  EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(Scroller, AnInertialFlickKeepsGoingAfterTheFingerStopsSlowingByFivePercentAFrame) {
  raycaster->IsLockScreen = false;  // cursor mode: the finger drags the content
  engine.GetInput().Push(InputEvent::Down({500, 300}));
  engine.Step(kFrame);
  const float start = Y();
  engine.GetInput().Push(InputEvent::Move({500, 340}));
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(Y() - start, 40) << "follows the finger";
  // The finger rests, then lifts: the content goes on at 95 % of the last frame's speed.
  std::vector<float> at{Y()};
  engine.Step(kFrame);
  at.push_back(Y());
  engine.GetInput().Push(InputEvent::Up({500, 340}));
  for (int i = 0; i < 5; ++i) {
    engine.Step(kFrame);
    at.push_back(Y());
  }
  float speed = 40;
  for (size_t i = 1; i < at.size(); ++i) {
    speed *= 0.95f;
    EXPECT_NEAR(at[i] - at[i - 1], speed, 1e-3) << "frame " << i;
  }
  // Until the speed is 0.001 or less: then it stays put.
  Frames(400);
  const float rest = Y();
  Frames(3);
  EXPECT_FLOAT_EQ(Y(), rest);
  EXPECT_NEAR(rest - start, 40 + 40 * 0.95f / 0.05f, 1.0f);
  EXPECT_FLOAT_EQ(scroller->touchDelta.y, 0);
}

TEST_F(Scroller, APushPastTheBottomAsksForMoreOnceForEachPageThatArrived) {
  raycaster->IsLockScreen = false;
  scroller->IsDragMove = false;  // the cursor pushed past the edges moves it
  int asked = 0;
  scroller->Init([&] { ++asked; });
  MirelRaycaster::OffsetY = 20;
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(Y(), 20);
  EXPECT_EQ(asked, 0) << "no page has arrived yet";

  MsgKey::Send(engine.Bus(), MsgKey::over);
  MsgKey::Send(engine.Bus(), MsgKey::over);
  Frames(3);
  EXPECT_EQ(asked, 1) << "one push, one request, until the next page";
  EXPECT_FLOAT_EQ(Y(), 80);

  MirelRaycaster::OffsetY = -30;  // past the top: no request
  MsgKey::Send(engine.Bus(), MsgKey::over);
  Frames(4);
  EXPECT_EQ(asked, 1);
  EXPECT_FLOAT_EQ(Y(), 0) << "clamped at the top";
  MirelRaycaster::OffsetY = 20;
  engine.Step(kFrame);
  EXPECT_EQ(asked, 2) << "still armed by the last page";
}

TEST(VerMovePanel, ThePushPastAnEdgeMovesItBetweenItsTopAndItsHeightLessTheDisplay) {
  RegisterWidgetBehaviours();
  Engine engine;
  Node& glasses = engine.GetScene().Root(Canvas::Glasses);
  auto* raycaster = Node::Create("Raycaster", &glasses)->AddComponent<MirelRaycaster>();
  raycaster->IsLockScreen = false;
  Node* tall = Node::Create("Tall", &glasses);
  tall->sizeDelta = {1920, 1500};
  tall->anchoredPosition = {5, 50};
  tall->AddComponent<UI_VerMovePanel>();
  EXPECT_EQ(tall->anchoredPosition, Vec2(0, 0)) << "shown at its top";
  const struct {
    float offset;
    float y;
  } pushes[] = {{100, 100}, {250, 350}, {100, 420}, {-300, 120}, {-300, 0}, {0, 0}};
  for (const auto& p : pushes) {
    MirelRaycaster::OffsetY = p.offset;
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(tall->anchoredPosition.y, p.y) << "pushed by " << p.offset;
  }
  MirelRaycaster::OffsetY = 100;
  raycaster->IsLockScreen = true;
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(tall->anchoredPosition.y, 0) << "in focus mode the cursor moves nothing";
  MirelRaycaster::OffsetY = 0;
}

}  // namespace
}  // namespace mirel
