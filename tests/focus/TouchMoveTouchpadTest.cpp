// The grid focus manager driven by the touchpad: scripted finger swipes and taps on the phone go
// through the touchpad recogniser to the manager, which moves the highlight and clicks.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "input/MirelRaycaster.h"
#include "input/TouchCtrl.h"
#include "platform/engine/ScriptPlayer.h"

namespace mirel::focus_test {
namespace {

using Calls = std::vector<std::string>;

class TouchMoveTouchpad : public FocusFixture {
 protected:
  MirelRaycaster* raycaster = nullptr;
  TouchMoveTouchpad() {
    Node& phone = engine.GetScene().Root(Canvas::Phone);
    raycaster = Node::Create("Raycaster", &phone)->AddComponent<MirelRaycaster>();
    Node::Create("TouchCtrl", &phone)->AddComponent<TouchCtrl>();
  }
  void Play(const char* script) {
    ScriptPlayer player(engine);
    ASSERT_TRUE(player.LoadText(script, "focus.txt")) << player.LastError();
    player.Play();
  }
};

TEST_F(TouchMoveTouchpad, SwipesMoveTheHighlightAndATapClicksIt) {
  TouchMove* m = Grid({{"A", "B", "C"}, {"D", "E"}});
  Play("swipe right 2\nswipe down\ntap\n");
  EXPECT_EQ(FocusedName(*m), "D");
  EXPECT_EQ(calls, (Calls{"exit A", "enter B", "exit B", "enter C", "exit C", "enter D", "click D"}));
}

TEST_F(TouchMoveTouchpad, InCursorModeTheTouchpadMovesNoHighlight) {
  raycaster->IsLockScreen = false;
  TouchMove* m = Grid({{"A", "B"}});
  Play("swipe right\ntap\n");
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace mirel::focus_test
