// Showing and hiding the grid focus manager: it listens to the touchpad only while its page is
// shown in focus mode, and shows the highlight again where it was when the page returns.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "input/MirelRaycaster.h"

namespace mirel::focus_test {
namespace {

using Calls = std::vector<std::string>;

class TouchMoveLifecycle : public FocusFixture {
 protected:
  // IsLockScreen true stands for focus mode, false for cursor mode. Create it before the grid when
  // the mode has to count at the first showing.
  MirelRaycaster* AddRaycaster(bool focusMode) {
    Node* n = engine.GetScene().CreateNode("Raycaster");
    auto* r = n->AddComponent<MirelRaycaster>();
    r->IsLockScreen = focusMode;
    return r;
  }
  // Adds up the listeners of three keys over the whole bus, so 3 stands for one manager listening
  // to each key. The const_cast is there because the method is const while Bus() is reached
  // through a non-const engine.
  size_t TouchListeners() const {
    auto& bus = const_cast<Engine&>(engine).Bus();
    return bus.ListenerCount(MsgKey::TouchX) + bus.ListenerCount(MsgKey::TouchY) +
           bus.ListenerCount(MsgKey::TouchClick);
  }
};

TEST_F(TouchMoveLifecycle, ListensToTheTouchpadOnlyWhileShown) {
  TouchMove* m = Grid({{"A", "B", "C"}});
  EXPECT_EQ(TouchListeners(), 3u);
  page->SetActive(false);
  EXPECT_EQ(TouchListeners(), 0u);
  // Sent while nobody listens, this swipe must be lost and not replayed on return: the next one
  // goes from column 0 to column 1, not 2.
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  page->SetActive(true);
  EXPECT_EQ(TouchListeners(), 3u);
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 1}));
}

TEST_F(TouchMoveLifecycle, APanelSwitchingTheManagerOffStopsItUntilSwitchedOnAgain) {
  TouchMove* m = Grid({{"A", "B", "C"}});
  m->SetEnabled(false);  // a dialog covers the page
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  m->SetEnabled(true);
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 1}));
}

TEST_F(TouchMoveLifecycle, ListensToShowPanelOnlyWhileShown) {
  TouchMove* m = Grid({{"Sim1"}, {"Play"}});
  // Cleared by hand so that the flag shows which of the two ShowPanel messages below reached the
  // manager.
  m->isInitSucceed = false;
  m->pos = {1, 0};
  page->SetActive(false);
  MsgKey::Send(engine.Bus(), MsgKey::ShowPanel, AssetType::MOVIE);
  EXPECT_FALSE(m->isInitSucceed);
  page->SetActive(true);
  MsgKey::Send(engine.Bus(), MsgKey::ShowPanel, AssetType::MOVIE);
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(FocusedName(*m), "Play");
}

// The mode counts at the moment the page is shown, not at each swipe. Changing IsLockScreen on a
// visible page therefore leaves the touchpad unheard until the page is hidden and shown again.
TEST_F(TouchMoveLifecycle, APageShownInCursorModeIgnoresSwipesUntilShownAgainInFocusMode) {
  MirelRaycaster* raycaster = AddRaycaster(false);
  TouchMove* m = Grid({{"A", "B", "C"}});
  SwipeX(+1);
  Tap();
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_TRUE(calls.empty());

  raycaster->IsLockScreen = true;  // focus mode again, the page still shown
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));

  page->SetActive(false);
  page->SetActive(true);
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 1}));
}

TEST_F(TouchMoveLifecycle, ShowingThePageAgainEntersTheControlFocusedWhenItWasHidden) {
  TouchMove* m = Grid({{"A", "B", "C"}});
  // Setting pos directly sends no pointer calls. Hiding then copies it to exitPos, and the log is
  // cleared so that only the calls of the return are compared.
  m->pos = {0, 2};
  page->SetActive(false);
  EXPECT_EQ(m->exitPos, (FocusPos{0, 2}));
  calls.clear();
  page->SetActive(true);
  EXPECT_EQ(calls, (Calls{"enter C"}));
}

TEST_F(TouchMoveLifecycle, AFirstShowingEntersNothing) {
  Grid({{"A"}});
  EXPECT_TRUE(calls.empty());
}

// The focus is put on B without an enter call, so the single "enter B" can only come from the
// message, which also sets isInitSucceed again.
TEST_F(TouchMoveLifecycle, ShowPanelEntersTheFocusAgainAndMarksTheRowsBuilt) {
  TouchMove* m = Grid({{"A", "B"}});
  m->isInitSucceed = false;
  m->pos = {0, 1};
  MsgKey::Send(engine.Bus(), MsgKey::ShowPanel, AssetType::MOVIE);
  EXPECT_EQ(calls, (Calls{"enter B"}));
  EXPECT_TRUE(m->isInitSucceed);
}

}  // namespace
}  // namespace mirel::focus_test
