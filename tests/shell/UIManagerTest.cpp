/*
 * Puts panels on a stack and checks what UIManager does with them: which panel stays on top, which
 * ones enter or leave, and in what order. Each test builds its own ShellStack, lays the starting
 * panels with Push, calls the manager and then reads StackNames, the journal of enter, exit and
 * return events, and the host's counters. Push follows the manager's level rule and leaves the
 * journal empty, so the journal holds just what happened afterwards. Delayed effects need Frames
 * or Run to move the engine's time on.
 */
#include "shell/UIManager.h"

#include <gtest/gtest.h>

#include "core/MsgKey.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/log/Log.h"
#include "ShellStack.h"

namespace mirel::testing {
namespace {

using Names = std::vector<std::string>;

TEST(UIManager, APanelOfTheSameLevelReplacesTheTopAndTheReturnMenuStaysActive) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  auto* a = s.AddPanel("A", {.level = 2});
  auto* b = s.AddPanel("B", {.level = 2});
  s.Push({home, a});
  // Capturing starts after Push, so the log lines checked below come from ShowPanel(b) alone.
  LogCapture log;
  s.manager->ShowPanel(b);
  EXPECT_EQ(s.StackNames(), (Names{"Home", "B"}));
  EXPECT_EQ(s.journal, (Names{"A.exit", "B.enter"})) << "A leaves once; Home is not touched";
  EXPECT_TRUE(log.Contains("同层级的面板"));
  EXPECT_TRUE(log.Contains("显示面板:B"));
  EXPECT_TRUE(log.Contains("B入栈.显示"));
  EXPECT_TRUE(log.Contains("A出栈.隐藏"));
  // The stack holds two panels before and after the swap, and the menu is on from the second panel
  // upwards, so replacing the top must not switch it off.
  EXPECT_TRUE(s.menu->isActived);
  EXPECT_TRUE(s.raycaster->IsListening(s.menu));
}

TEST(UIManager, LevelsDecideBetweenReplacingAndStacking) {
  struct Case {
    int top, pushed;
    Names stack;
  } cases[] = {
      {3, 3, {"Home", "New"}},
      {3, 4, {"Home", "Top", "New"}},
      {-1, -1, {"Home", "Top", "New"}},  // -1 is no level: never a replacement
  };
  for (const Case& c : cases) {
    ShellStack s;
    auto* home = s.AddPanel("Home");
    auto* top = s.AddPanel("Top", {.level = c.top});
    auto* pushed = s.AddPanel("New", {.level = c.pushed});
    // The last panel of this one Push meets the level rule: 3 on 3 takes the place of Top and
    // leaves two names, 4 on 3 is stacked and leaves three.
    s.Push({home, top, pushed});
    EXPECT_EQ(s.StackNames(), c.stack) << "levels " << c.top << " and " << c.pushed;
  }
}

TEST(UIManager, AShownPanelIsNotPushedTwice) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  auto* a = s.AddPanel("A");
  s.Push({home, a});
  // A is already on top, so the call may not even produce an exit and enter pair.
  s.manager->ShowPanel(a);
  EXPECT_EQ(s.StackNames(), (Names{"Home", "A"}));
  EXPECT_TRUE(s.journal.empty());
}

TEST(UIManager, HidelastDecidesWhetherThePanelBelowIsHiddenAndReenteredOnReturn) {
  struct Case {
    bool hidelast;
    Names onPush;
    Names onReturn;
  } cases[] = {
      {true, {"Home.exit", "A.enter"}, {"A.exit", "Home.enter"}},
      {false, {"A.enter"}, {"A.exit"}},  // Home stays shown, so return does not enter it again
  };
  for (const Case& c : cases) {
    ShellStack s;
    auto* home = s.AddPanel("Home");
    auto* a = s.AddPanel("A", {.hidelast = c.hidelast});
    s.Push({home});
    s.manager->ShowPanel(a);
    EXPECT_EQ(s.journal, c.onPush) << "Hidelast " << c.hidelast;
    // The panel below is also switched off in the scene when hidelast is set, not merely told to
    // leave.
    EXPECT_EQ(home->GetNode().ActiveSelf(), !c.hidelast);
    // Without this the events of the push would be compared together with those of the return.
    s.journal.clear();
    s.manager->OnReturnClick();
    EXPECT_EQ(s.journal, c.onReturn) << "Hidelast " << c.hidelast;
    EXPECT_TRUE(home->IsEnter);
    EXPECT_EQ(s.StackNames(), (Names{"Home"}));
  }
}

TEST(UIManager, AFullScreenPanelHidesTheStatusBarAndReturnShowsItBeforePopping) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  auto* movie = s.AddPanel("Movie", {.fullScreen = true});
  s.Push({home});
  ASSERT_TRUE(s.statusBar->ActiveSelf());
  s.manager->ShowPanel(movie);
  EXPECT_FALSE(s.statusBar->ActiveSelf());
  s.manager->OnReturnClick();
  // The panel notes the bar's state at its own exit; the check after the click could not tell
  // which of the two steps came first.
  EXPECT_TRUE(movie->statusBarShownAtExit) << "the status bar is back before the panel leaves";
  EXPECT_TRUE(s.statusBar->ActiveSelf());
}

TEST(UIManager, ReturnOnALockedPanelGoesOnlyToThatPanel) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  auto* player = s.AddPanel("Player", {.lockReturn = true});
  s.Push({home, player});
  s.manager->OnReturnClick();
  EXPECT_EQ(s.journal, (Names{"Player.return"}));
  EXPECT_EQ(s.StackNames(), (Names{"Home", "Player"}));
  EXPECT_EQ(s.host.clears, 0) << "nothing was popped";
  // The lock is read again at each click, so clearing it on the same shown panel lets the next
  // return pop it.
  player->LockReturn = false;
  s.manager->OnReturnClick();
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
}

TEST(UIManager, HomeFromADeepStackPopsTopDownAndZoomsTheHomePanelInAgain) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  // A does not hide the panel below it, and B hides only A, so Home is still entered when the home
  // click comes.
  auto* a = s.AddPanel("A", {.hidelast = false});
  auto* b = s.AddPanel("B");
  auto* c = s.AddPanel("C", {.fullScreen = true});
  s.Push({home, a, b, c});
  ASSERT_TRUE(home->IsEnter);
  ASSERT_TRUE(s.menu->isActived);
  LogCapture log;
  s.manager->OnHomeClick();
  // Home gets an enter although it never left, unlike a plain return to a panel that stayed shown.
  // The panels above it leave one by one from the top.
  EXPECT_EQ(s.journal, (Names{"C.exit", "B.exit", "A.exit", "Home.enter"}));
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
  EXPECT_TRUE(log.Contains("OnHomeClick"));
  EXPECT_TRUE(s.statusBar->ActiveSelf());
  EXPECT_FALSE(s.menu->isActived);
  EXPECT_FALSE(s.raycaster->IsListening(s.menu));
  // No frame has run since the click, so the scale still has the zoom's exact starting value.
  EXPECT_EQ(home->GetNode().localScale.x, 0.0f) << "the zoom starts again from nothing";
}

TEST(UIManager, EachPopBroadcastsShowPanelATenthOfASecondLater) {
  ShellStack s;
  std::vector<AssetType> kinds;
  MsgKey::Listen(s.engine.Bus(), MsgKey::ShowPanel, &kinds, [&](AssetType t) { kinds.push_back(t); });
  // A braced list is evaluated from left to right, so the panels are created in stack order.
  // Pushing them sends no broadcast, as the empty list further down shows.
  s.Push({s.AddPanel("Home"), s.AddPanel("A"), s.AddPanel("B")});
  s.manager->OnReturnClick();
  s.Frames(3);  // 0.05 s
  // The second pop comes at 0.05 s, so its broadcast is due at 0.15 s, while the first is due at
  // 0.1 s. The checks at 0.083, 0.117 and 0.167 s therefore see none, one and two.
  s.manager->OnReturnClick();
  s.Frames(2);  // 0.083 s after the first pop
  EXPECT_TRUE(kinds.empty());
  s.Frames(2);  // 0.117 s
  EXPECT_EQ(kinds, (std::vector<AssetType>{AssetType::Null}));
  s.Frames(3);
  EXPECT_EQ(kinds.size(), 2u) << "a second pop within 0.1 s gives a second broadcast";
  EXPECT_EQ(s.host.clears, 2) << "every pop drops the pending video address";
}

TEST(UIManager, APoppedAutoDestroyPanelIsDestroyedAndAKeptOneStays) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  auto* kept = s.AddPanel("Kept");
  auto* made = s.AddPanel("Made", {.autoDestroy = true});
  // Handles are kept instead of node pointers because Made's node is gone by the time of the
  // checks; a handle to a destroyed node tests as false, where a raw pointer would dangle.
  NodeHandle keptNode = kept->GetNode().Handle();
  NodeHandle madeNode = made->GetNode().Handle();
  s.Push({home, kept, made});
  // The first return pops Made and the second pops Kept, so both ways of leaving are seen in one
  // run.
  s.manager->OnReturnClick();
  s.manager->OnReturnClick();
  s.Frames(1);
  EXPECT_FALSE(madeNode) << "destroyed at the end of the frame";
  ASSERT_TRUE(keptNode);
  EXPECT_FALSE(keptNode->ActiveSelf());
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
}

TEST(UIManager, HidePanelPopsOnlyTheTop) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  auto* a = s.AddPanel("A");
  auto* b = s.AddPanel("B", {.hidelast = false});
  s.Push({home, a, b});
  // A is in the stack but covered by B, so the request is ignored rather than taking out A or
  // popping B in its place.
  s.manager->HidePanel(a);
  EXPECT_EQ(s.StackNames(), (Names{"Home", "A", "B"}));
  s.manager->HidePanel(b);
  EXPECT_EQ(s.StackNames(), (Names{"Home", "A"}));
  EXPECT_EQ(s.journal, (Names{"B.exit"})) << "PopPanel does not re-show the panel below";
}

TEST(UIManager, ReturnAndHomeOnAnEmptyStackDoNothing) {
  ShellStack s;
  LogCapture log;
  s.manager->OnReturnClick();
  s.manager->OnHomeClick();
  s.manager->PopPanel();
  EXPECT_TRUE(log.Contains("OnReturnClick"));
  EXPECT_EQ(s.host.clears, 0);
  // An empty stack differs from a stack with one page: there the back key is passed on to the
  // host, here the host hears nothing.
  EXPECT_EQ(s.host.returns, 0);
}

TEST(UIManager, TheReturnMenuListensFromTheSecondPanelUntilTheStackIsBackToOne) {
  ShellStack s;
  auto* home = s.AddPanel("Home");
  auto* a = s.AddPanel("A");
  auto* b = s.AddPanel("B");
  s.Push({home});
  EXPECT_FALSE(s.menu->isActived);
  s.Push({a, b});
  EXPECT_TRUE(s.menu->isActived);
  s.manager->OnReturnClick();
  EXPECT_TRUE(s.menu->isActived);
  s.manager->OnReturnClick();
  EXPECT_FALSE(s.menu->isActived);
  // The menu must also take its handler off the raycaster's event, or a long press would still
  // reach it at the root page.
  EXPECT_EQ(s.raycaster->GlobalLongPressStartEvent.Count(), 0u);
}

TEST(UIManager, TheBackKeyReturnsAndAtTheRootTellsTheHost) {
  ShellStack s;
  s.Push({s.AddPanel("Home"), s.AddPanel("A")});
  ScriptPlayer player(s.engine);
  // The first back pops A and leaves Home alone; after the wait the second back finds nothing to
  // pop.
  ASSERT_TRUE(player.LoadText("back\nwait 0.2\nback\n", "back.txt"));
  player.Play();
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
  EXPECT_EQ(s.host.returns, 1) << "the second back at the root page goes to the host";
}

// Records the karaoke names the stack forwards.
struct RecordingKtv : KtvOperations {
  Names calls;
  void OnKtvIconClick(const std::shared_ptr<Data_Ktv>&) override { calls.push_back("OnKtvIconClick"); }
  void RecodeKTVHistory(const std::shared_ptr<Data_Ktv>&) override { calls.push_back("RecodeKTVHistory"); }
  void ShowSearchKTV() override { calls.push_back("ShowSearchKTV"); }
  void Show_UIShipindg() override { calls.push_back("Show_UIShipindg"); }
};

TEST(UIManager, TheSpaceBarAndTheKaraokeNamesGoToTheKaraokeAreaOrAreLoggedWithoutOne) {
  for (bool withArea : {true, false}) {
    SCOPED_TRACE(withArea);
    ShellStack s;
    RecordingKtv ktv;
    // In the other round no area is set at all, and the same calls must end in a log entry instead
    // of a call through a null pointer.
    if (withArea) s.manager->SetAreaOperations({.ktv = &ktv});
    s.Push({s.AddPanel("Home")});
    LogCapture log;
    ScriptPlayer player(s.engine);
    // The space bar is played before the direct calls, which is why ShowSearchKTV comes first in
    // the expected list.
    ASSERT_TRUE(player.LoadText("key Space\n", "space.txt"));
    player.Play();
    s.manager->Show_UIShipindg();
    s.manager->OnKtvIconClick(nullptr);
    s.manager->RecodeKTVHistory(nullptr);
    EXPECT_EQ(ktv.calls, withArea ? (Names{"ShowSearchKTV", "Show_UIShipindg", "OnKtvIconClick", "RecodeKTVHistory"})
                                  : Names{});
    EXPECT_EQ(log.Contains(LogLevel::Error, "no karaoke area for ShowSearchKTV"), !withArea);
    EXPECT_EQ(s.StackNames(), (Names{"Home"})) << "the stack opens nothing itself";
  }
}

TEST(UIManager, ShowTouchPadShowsThePadInPortraitAndAgainAFifthOfASecondLater) {
  ShellStack s;
  s.manager->ShowTouchPad();
  EXPECT_TRUE(s.pad->GetNode().ActiveSelf());
  EXPECT_EQ(s.host.portraits, 1);
  // Hiding the pad by hand makes the delayed second show visible: at 0.15 s it is still hidden, at
  // 0.25 s the 0.2 s have passed and it is back.
  s.pad->GetNode().SetActive(false);
  s.Run(0.15f);
  EXPECT_FALSE(s.pad->GetNode().ActiveSelf());
  s.Run(0.1f);
  EXPECT_TRUE(s.pad->GetNode().ActiveSelf());
}

TEST(UIManager, TheHomeRecordsFillAndPushTheHomePanelOnceAcrossLogins) {
  ShellStack s;
  UI_BasePanel* home = s.loader.Load(kPageHome, s.manager);  // the table's home row
  ASSERT_NE(home, nullptr);
  // Hidden beforehand, so that the check at the end proves that ShowMainAssets turns the bar on.
  s.statusBar->SetActive(false);
  int fills = 0;
  auto fill = [&](UI_BasePanel& page) {
    EXPECT_EQ(&page, home);
    ++fills;
  };
  s.manager->ShowMainAssets(fill);
  // The scale has to reach 1 before the second login; a repeated enter would put it back to 0 and
  // fail the last check.
  s.Run(0.6f);  // the opening zoom ends
  s.manager->ShowMainAssets(fill);  // a second login refills the shown home panel
  EXPECT_EQ(fills, 2);
  EXPECT_EQ(s.StackNames(), (Names{home->PanelName()}));
  EXPECT_TRUE(s.statusBar->ActiveSelf());
  EXPECT_TRUE(home->IsEnter);
  EXPECT_EQ(home->GetNode().localScale.x, 1.0f) << "entered once: no second zoom from nothing";
}

TEST(UIManager, WithoutAHomeRowTheHomeRecordsShowNothing) {
  ShellStack s;
  auto* notOnTheTable = s.AddPanel("Home");
  s.manager->mainPanel = notOnTheTable;  // a field alone does not make a page
  int fills = 0;
  s.manager->ShowMainAssets([&](UI_BasePanel&) { ++fills; });
  EXPECT_EQ(fills, 0);
  EXPECT_TRUE(s.StackNames().empty());
}

TEST(UIManager, ASecondLoginRefillsAHiddenHomePanelInPlaceAndReturnStillLeadsHome) {
  ShellStack s;
  UI_BasePanel* home = s.loader.Load(kPageHome, s.manager);
  ASSERT_NE(home, nullptr);
  auto* a = s.AddPanel("A");
  s.Push({home, a});
  // Drops whatever the setup recorded, so an empty journal below means that the refill made no
  // panel enter or leave.
  s.journal.clear();
  int fills = 0;
  s.manager->ShowMainAssets([&](UI_BasePanel&) { ++fills; });
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(s.StackNames(), (Names{home->PanelName(), "A"})) << "never [Home, A, Home]";
  EXPECT_TRUE(s.journal.empty()) << "A stays shown";
  EXPECT_FALSE(home->IsEnter) << "the home page stays hidden";
  // One pop from [Home, A] has to leave the home page alone; a second Home entry on top would
  // leave two names.
  s.manager->PopPanel();
  EXPECT_EQ(s.StackNames(), (Names{home->PanelName()}));
}

}  // namespace
}  // namespace mirel::testing
