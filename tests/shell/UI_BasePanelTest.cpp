/*
 * Checks the enter and exit behaviour of a single UI_BasePanel: its defaults, the zoom on
 * entering, the noted start time and what leaving does. OnEnter sets the scale to 0 and running
 * time brings it to 1 over EnterTime, so tests read the scale right after the call and again after
 * Run.
 */
#include "shell/UI_BasePanel.h"

#include <gtest/gtest.h>

#include "platform/log/TimeText.h"
#include "ShellStack.h"
#include "platform/time/WallClock.h"

namespace mirel::testing {
namespace {

TEST(UI_BasePanel, DefaultsMatchAPlainPage) {
  UI_BasePanel p;
  EXPECT_FLOAT_EQ(p.EnterTime, 0.5f);
  EXPECT_FALSE(p.IsEnter);
  EXPECT_FALSE(p.IsFullScreen);
  EXPECT_FALSE(p.AutoDestory);
  EXPECT_FALSE(p.LockReturn);
  EXPECT_TRUE(p.Hidelast);
  EXPECT_EQ(p.M_Index, -1);
  EXPECT_TRUE(p.M_StartTime.empty());
}

TEST(UI_BasePanel, EnterZoomsFromNothingOverEnterTimeAndNotesTheTime) {
  ShellStack s;
  auto* p = s.AddPanel("Page");
  p->EnterTime = 0.3f;
  auto fixed = std::chrono::system_clock::from_time_t(1700000000);
  {
    // The fixed clock covers just OnEnter, where the start time is taken; the zoom afterwards is
    // driven by Run.
    const ManualWallClock clock(fixed);
    const WallClock::Scoped fixedClock(clock);
    p->OnEnter();
  }
  EXPECT_TRUE(p->IsEnter);
  EXPECT_TRUE(p->GetNode().ActiveSelf());
  EXPECT_EQ(p->GetNode().localScale.x, 0.0f);
  // The expected text goes through the same local-time formatting, so the test holds in any time
  // zone.
  EXPECT_EQ(p->M_StartTime, TimeText::LocalDateTime(fixed));
  s.Run(0.15f);
  EXPECT_GT(p->GetNode().localScale.x, 0.0f);
  EXPECT_LT(p->GetNode().localScale.x, 1.0f);
  s.Run(0.15f);
  EXPECT_NEAR(p->GetNode().localScale.x, 1.0f, 1e-4f);
}

TEST(UI_BasePanel, ExitHidesThePanelAndTellsTheCursor) {
  ShellStack s;
  auto* p = s.AddPanel("Page");
  p->OnEnter();
  // Read after OnEnter, so that just the change reported by the exit is counted.
  uint64_t before = s.raycaster->UiChangeCount();
  p->OnExit();
  EXPECT_FALSE(p->IsEnter);
  EXPECT_FALSE(p->GetNode().ActiveSelf());
  EXPECT_EQ(s.raycaster->UiChangeCount(), before + 1);
}

TEST(UI_BasePanel, ExitDuringTheZoomAndEnterAgainZoomsFromNothing) {
  ShellStack s;
  auto* p = s.AddPanel("Page");
  p->OnEnter();
  // Stops 0.2 s into the default 0.5 s zoom, so the second enter has to discard a half-grown
  // scale.
  s.Run(0.2f);
  p->OnExit();
  p->OnEnter();
  EXPECT_EQ(p->GetNode().localScale.x, 0.0f);
  s.Run(0.5f);
  EXPECT_NEAR(p->GetNode().localScale.x, 1.0f, 1e-4f);
}

TEST(UI_BasePanel, MRectNamesTheNodeThatZooms) {
  ShellStack s;
  auto* p = s.AddPanel("Page");
  // With mRect set, the child zooms and the panel's own node keeps its scale of 1.
  Node* content = Node::Create("Content", &p->GetNode());
  p->mRect = NodeRef(content);
  p->OnEnter();
  EXPECT_EQ(&p->panel(), content);
  EXPECT_EQ(content->localScale.x, 0.0f);
  EXPECT_EQ(p->GetNode().localScale.x, 1.0f);
}

}  // namespace
}  // namespace mirel::testing
