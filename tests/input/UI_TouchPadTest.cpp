/*
 * Checks how the phone's touch pad screen shares its space between the touch marker, the login
 * form and the lock panel. A small scene is built for each test and the pad is called directly,
 * with no engine and no frames, so each effect must be there when the call returns. The form takes
 * precedence over the marker, and locking is passed on to a panel found through a node reference.
 * References left empty are expected to log an error.
 */
#include "input/UI_TouchPad.h"

#include <gtest/gtest.h>

#include "input/ILockScreenPanel.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

struct Pad {
  Pad() {
    Node* n = scene.CreateNode("TouchPad", &scene.Root(Canvas::Phone));
    form = Node::Create("LoginForm", n);
    marker = Node::Create("TouchPoint", n);
    marker->sizeDelta = {40, 40};
    // Form and marker both start hidden, so a test that finds one active knows the pad showed it.
    form->SetActive(false);
    marker->SetActive(false);
    pad = n->AddComponent<UI_TouchPad>();
    pad->LoginPanel = NodeRef(form);
    pad->touchPoint = NodeRef(marker);
  }
  Scene scene;
  Node* form = nullptr;
  Node* marker = nullptr;
  UI_TouchPad* pad = nullptr;
};

TEST(UI_TouchPad, TheMarkerFollowsTheFingerUntilTheLoginFormShows) {
  Pad p;
  p.pad->SyncTouchPoint({300, 700});
  EXPECT_TRUE(p.marker->ActiveSelf());
  EXPECT_NEAR(p.marker->Position().x, 300, 1e-3f);
  EXPECT_NEAR(p.marker->Position().y, 700, 1e-3f);
  p.pad->ShowLoginPanel(true);
  EXPECT_TRUE(p.form->ActiveSelf());
  // A touch during the form both hides the marker and leaves its position alone, hence the check
  // against the old 300.
  p.pad->SyncTouchPoint({500, 900});
  EXPECT_FALSE(p.marker->ActiveSelf());
  EXPECT_NEAR(p.marker->Position().x, 300, 1e-3f) << "not moved while the form shows";
  p.pad->ShowLoginPanel(false);
  EXPECT_FALSE(p.form->ActiveSelf());
  EXPECT_FALSE(p.pad->showLogin);
}

TEST(UI_TouchPad, ActiveShowsTheScreen) {
  Pad p;
  p.pad->GetNode().SetActive(false);
  p.pad->Active();
  EXPECT_TRUE(p.pad->GetNode().ActiveSelf());
}

TEST(UI_TouchPad, AMissingLoginFormIsLoggedOnceAndStillRemembered) {
  Pad p;
  // Three calls without a form give one error, and showLogin still follows the last of them.
  p.pad->LoginPanel.Reset();
  LogCapture log;
  p.pad->ShowLoginPanel(true);
  p.pad->ShowLoginPanel(false);
  p.pad->ShowLoginPanel(true);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(p.pad->showLogin);
}

TEST(UI_TouchPad, ShowingTheMarkerWhileTheLoginFormShowsKeepsItHidden) {
  Pad p;
  p.pad->ShowTouchPoint();
  EXPECT_TRUE(p.marker->ActiveSelf());
  p.pad->ShowLoginPanel(true);
  EXPECT_FALSE(p.marker->ActiveSelf()) << "the form hides the marker";
  p.pad->ShowTouchPoint();
  EXPECT_FALSE(p.marker->ActiveSelf());
}

// Grants the first lock and refuses later ones while locked. A refusal returns before the callback
// is stored, so the first caller's unlock stays in place; `locks` counts refused calls too.
struct FakeLock : Behaviour, ILockScreenPanel {
  int locks = 0;
  bool locked = false;
  std::function<void()> onUnlock;
  bool Active(std::function<void()> unlock) override {
    ++locks;
    if (locked) return false;
    locked = true;
    onUnlock = std::move(unlock);
    return true;
  }
};

TEST(UI_TouchPad, LockScreenForwardsToTheLockPanelAndReturnsItsAnswer) {
  Pad p;
  Node* lockNode = Node::Create("LockScreen", &p.pad->GetNode());
  auto* lock = lockNode->AddComponent<FakeLock>();
  p.pad->lockScreenPanel = NodeRef(lockNode);
  int unlocked = 0;
  EXPECT_TRUE(p.pad->LockScreen([&] { ++unlocked; }));
  // This empty callback must not replace the first: running the stored one below still raises
  // `unlocked` to 1. The count of 2 shows that the refused call reached the panel as well.
  EXPECT_FALSE(p.pad->LockScreen([] {})) << "locked already";
  ASSERT_TRUE(lock->onUnlock);
  lock->onUnlock();
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(lock->locks, 2);
}

TEST(UI_TouchPad, WithoutALockPanelTheScreenIsNotLockedAndTheFaultIsLogged) {
  Pad p;
  LogCapture log;
  // lockScreenPanel was never set here, so false means not locked, the same answer a refusing
  // panel gives; the logged error tells the two apart.
  EXPECT_FALSE(p.pad->LockScreen([] {}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace mirel
