/*
 * Exercises the return menu, which opens on a long press, follows the finger and acts on release:
 * left returns, right goes home, staying near the press point cancels. The fixture raises the
 * raycaster's start, move and end events itself, in that order, and runs time between them. Moves
 * count only once the opening animation is over, so tests that choose something first run a full
 * second. The effect is then read from the panel stack, the menu's state and the host's counters.
 */
#include "shell/UI_ReturnPanel.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "ShellStack.h"

namespace mirel::testing {
namespace {

using Names = std::vector<std::string>;
constexpr Vec2 kPress{540, 1170};

// A return menu on a stack of panels, with the long-press channel driven by hand the way the
// touchpad recogniser raises it.
class ReturnMenu : public ::testing::Test {
 protected:
  // The ASSERT ends a test here when the layout did not load, before any test body uses the null
  // menu.
  void SetUp() override { ASSERT_NE(s.menu, nullptr) << "the return menu layout loads"; }

  // Shows panels P0, P1 and so on, P0 at the bottom, and then drops their events from the journal.
  // Two panels are the least that lets the menu open.
  void Stack(int panels) {
    for (int i = 0; i < panels; ++i) s.manager->ShowPanel(s.AddPanel("P" + std::to_string(i)));
    s.journal.clear();
  }
  void Start(Vec2 p = kPress) { s.raycaster->GlobalLongPressStartEvent.Raise(p); }
  // `dx` is measured from kPress and not from the previous position, so successive calls do not
  // add up.
  void Hold(float dx) { s.raycaster->GlobalLongPressEvent.Raise({kPress.x + dx, kPress.y}); }
  void End(float dx = 0) { s.raycaster->GlobalLongPressEndEvent.Raise({kPress.x + dx, kPress.y}); }
  bool Shown(const NodeRef& mark) { return mark->ActiveSelf(); }

  ShellStack s;
};

TEST_F(ReturnMenu, TheChoiceFollowsTheFingerTravelFromWhereThePressStarted) {
  struct Case {
    std::vector<float> moves;  // finger x offsets from the press point, in order
    int choice;
  } cases[] = {
      {{-31}, -1},     // left beyond 30 px: return
      {{31}, 1},       // right beyond 30 px: home
      {{-30}, 0},      // exactly 30 px is still cancel
      {{30}, 0},
      {{-31, -21}, 0},  // 31 left, then 10 back: d = 21, cancel
      {{31, -40}, -1},  // the last position counts, not the way there
      {{}, 0},
  };
  Stack(2);
  Start();
  s.Run(1.0f);
  ASSERT_TRUE(s.menu->AnimationIsOver);
  for (const Case& c : cases) {
    // The cases share one long press, so each starts by moving back to the press point. This
    // clears the choice of the case before, and the case without moves depends on it.
    Hold(0);
    for (float dx : c.moves) Hold(dx);
    EXPECT_EQ(s.menu->index, c.choice) << "after " << c.moves.size() << " moves";
    // Exactly one of the three marks is lit for each choice, so all three are checked each time.
    EXPECT_EQ(Shown(s.menu->return_A), c.choice == -1);
    EXPECT_EQ(Shown(s.menu->cancel_A), c.choice == 0);
    EXPECT_EQ(Shown(s.menu->home_A), c.choice == 1);
  }
}

TEST_F(ReturnMenu, MovesDuringTheOpeningAnimationDoNotChoose) {
  Stack(2);
  Start();
  // The animation takes 0.9 s, so at 0.5 s a move of 80 px, far beyond the 30 px threshold, still
  // has to be ignored.
  s.Run(0.5f);
  Hold(-80);
  EXPECT_EQ(s.menu->index, 0);
  EXPECT_TRUE(Shown(s.menu->cancel_A));
}

TEST_F(ReturnMenu, OpensInTheDocumentedOrderAndDurations) {
  Stack(2);
  Start();
  Node& bg = s.menu->RootMask->GetNode();
  Image& fill = *s.menu->RootMask.Get();
  // One moment of the opening with the values expected then; -1 stands for "somewhere in between"
  // because the easing curve is not pinned down.
  struct Sample {
    float at;         // seconds since the press was recognised
    float fill;       // -1: strictly between 0 and 1
    float width;      // -1: strictly between 200 and 650
    float iconScale;  // -1: strictly between 0 and 1
    bool ready;
  } samples[] = {
      {0.0f, 0, 200, 0, false},  {0.25f, -1, 200, 0, false}, {0.5f, 1, 200, 0, false},
      {0.65f, 1, -1, 0, false},  {0.8f, 1, 650, -1, false},  {0.9f, 1, 650, 1, true},
  };
  float now = 0;
  for (const Sample& at : samples) {
    // The sample times count from the press, while Run takes a duration, so the difference is run:
    // 0.65 after 0.5 gives 0.15 s.
    s.Run(at.at - now);
    now = at.at;
    auto check = [&](float value, float expected, float lo, float hi, const char* what) {
      if (expected < 0) {
        EXPECT_GT(value, lo) << what << " at " << at.at;
        EXPECT_LT(value, hi) << what << " at " << at.at;
      } else {
        EXPECT_NEAR(value, expected, 1e-3f) << what << " at " << at.at;
      }
    };
    check(fill.fillAmount, at.fill, 0, 1, "fill");
    check(bg.sizeDelta.x, at.width, 200, 650, "width");
    EXPECT_NEAR(bg.sizeDelta.y, 200, 1e-3f);
    check(s.menu->HomeRoot->localScale.x, at.iconScale, 0, 1, "home icon");
    check(s.menu->ReturnRoot->localScale.x, at.iconScale, 0, 1, "return icon");
    EXPECT_EQ(s.menu->AnimationIsOver, at.ready) << "at " << at.at;
  }
  EXPECT_NEAR(bg.localScale.x, 1, 1e-3f);
}

TEST_F(ReturnMenu, ALongPressOnTwoPanelsOpensTheMenuAndAFlickLeftReturns) {
  Stack(2);
  LogCapture log;
  Start();
  EXPECT_TRUE(s.menu->IsEnter);
  EXPECT_TRUE(s.menu->GetNode().ActiveSelf());
  EXPECT_EQ(s.host.vibrations, 1);
  s.Run(1.0f);
  Hold(-60);
  // The release acts on the last choice: the menu closes first and the return then takes P1 off
  // the stack.
  End(-60);
  EXPECT_FALSE(s.menu->IsEnter);
  EXPECT_FALSE(s.menu->GetNode().ActiveSelf());
  EXPECT_EQ(s.StackNames(), (Names{"P0"}));
  EXPECT_EQ(s.menu->index, 0) << "the choice is reset";
  EXPECT_FALSE(s.menu->isActived) << "back at one panel the menu stops listening";
  EXPECT_TRUE(log.Contains("OnReturnPanelChanged:false"));
  EXPECT_TRUE(log.Contains("OnReturnPanelChanged:true"));
}

TEST_F(ReturnMenu, AFlickRightGoesHomeAndStayingPutCancels) {
  struct Case {
    float dx;
    size_t panelsLeft;
  } cases[] = {{60, 1}, {0, 4}, {-60, 3}};
  for (const Case& c : cases) {
    // Each outcome leaves a different depth, so each case gets a new stack. Starting from four
    // panels keeps them apart: home leaves 1, cancel 4, return 3.
    ShellStack fresh;
    for (int i = 0; i < 4; ++i) fresh.manager->ShowPanel(fresh.AddPanel("P" + std::to_string(i)));
    fresh.raycaster->GlobalLongPressStartEvent.Raise(kPress);
    fresh.Run(1.0f);
    fresh.raycaster->GlobalLongPressEvent.Raise({kPress.x + c.dx, kPress.y});
    fresh.raycaster->GlobalLongPressEndEvent.Raise({kPress.x + c.dx, kPress.y});
    EXPECT_EQ(fresh.StackNames().size(), c.panelsLeft) << "dx " << c.dx;
    EXPECT_FALSE(fresh.menu->IsEnter);
  }
}

TEST_F(ReturnMenu, ALongPressIsIgnoredUnderTheLoginPromptOrWhileTheVideoSliderIsHeld) {
  struct Case {
    const char* name;
    bool prompt, slider;
  } cases[] = {{"login prompt", true, false}, {"video slider", false, true}};
  for (const Case& c : cases) {
    ShellStack fresh;
    fresh.manager->ShowPanel(fresh.AddPanel("Home"));
    fresh.manager->ShowPanel(fresh.AddPanel("A"));
    if (c.prompt) fresh.manager->ShowLoginPanel();
    fresh.raycaster->isDownVideoSlider = c.slider;
    fresh.raycaster->GlobalLongPressStartEvent.Raise(kPress);
    fresh.Run(1.0f);
    // A drag of 80 px to the left after a full second would return if the menu had opened, so the
    // unchanged depth of 2 shows that the whole press was ignored. It also shows that the login
    // prompt does not count as a stacked panel.
    fresh.raycaster->GlobalLongPressEvent.Raise({kPress.x - 80, kPress.y});
    fresh.raycaster->GlobalLongPressEndEvent.Raise({kPress.x - 80, kPress.y});
    EXPECT_FALSE(fresh.menu->GetNode().ActiveSelf()) << c.name;
    EXPECT_EQ(fresh.host.vibrations, 0) << c.name;
    EXPECT_EQ(fresh.StackNames().size(), 2u) << c.name;
  }
}

TEST_F(ReturnMenu, ALongPressAtTheHomePanelDoesNothing) {
  Stack(1);
  Start();
  EXPECT_FALSE(s.menu->IsEnter);
  // The press must be refused before the vibration, not just before the menu appears.
  EXPECT_EQ(s.host.vibrations, 0);
}

TEST_F(ReturnMenu, ReopeningStartsOnCancelWithTheIconsHiddenAgain) {
  // Three panels, so that two are left after the first return and the menu can open a second time.
  Stack(3);
  Start();
  s.Run(1.0f);
  Hold(-60);
  End(-60);
  ASSERT_EQ(s.StackNames().size(), 2u);
  Start();
  EXPECT_TRUE(Shown(s.menu->cancel_A));
  EXPECT_FALSE(Shown(s.menu->return_A));
  EXPECT_EQ(s.menu->ReturnRoot->localScale.x, 0.0f);
  EXPECT_FALSE(s.menu->AnimationIsOver);
  s.Run(0.3f);
  End();  // lifted during the animation: closes, nothing chosen
  // Together with the 0.3 s above this passes the 0.9 s the opening needs, so an animation still
  // running behind the closed menu would have set AnimationIsOver.
  s.Run(1.0f);
  EXPECT_FALSE(s.menu->GetNode().ActiveSelf());
  EXPECT_FALSE(s.menu->AnimationIsOver) << "the animation stops with the menu";
  EXPECT_EQ(s.StackNames().size(), 2u);
}

TEST_F(ReturnMenu, ShowReturnPanelOpensTheMenuAndSaysSo) {
  Stack(2);
  LogCapture log;
  // Opens the menu directly, without a long press.
  s.manager->ShowReturnPanel();
  EXPECT_TRUE(s.menu->IsEnter);
  EXPECT_TRUE(log.Contains("show"));
}

}  // namespace
}  // namespace mirel::testing
