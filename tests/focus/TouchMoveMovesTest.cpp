// The default moves of the grid focus manager over rows of different lengths, its edges, the
// order of the pointer calls it sends and its click.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "platform/log/Log.h"

namespace mirel::focus_test {
namespace {

using Calls = std::vector<std::string>;

class TouchMoveMoves : public FocusFixture {
 protected:
  // Gives `m` its own rows again with one jump entry, the focus on the entry's position.
  void WithJump(TouchMove& m, PosHelper entry) {
    FocusLayout layout;
    layout.rows = m.mirel_Button;
    layout.start = entry.pos;
    layout.jumps = {std::move(entry)};
    m.SetLayout(layout);
    calls.clear();
  }
};

TEST_F(TouchMoveMoves, RightFromTheEndOfARowGoesToTheStartOfTheNext) {
  TouchMove* m = Grid({{"A", "B", "C"}, {"D", "E"}});
  LogCapture log;
  m->pos = {0, 2};
  SwipeX(+1);
  EXPECT_EQ(FocusedName(*m), "D");
  EXPECT_EQ(calls, (Calls{"exit C", "enter D"}));
  EXPECT_TRUE(log.Contains("切换到下一行, 第0个!"));
}

TEST_F(TouchMoveMoves, LeftFromTheStartOfARowGoesToTheEndOfThePrevious) {
  TouchMove* m = Grid({{"A", "B", "C"}, {"D", "E"}});
  LogCapture log;
  m->pos = {1, 0};
  SwipeX(-1);
  EXPECT_EQ(FocusedName(*m), "C");
  EXPECT_EQ(calls, (Calls{"exit D", "enter C"}));
  EXPECT_TRUE(log.Contains("换行!"));
}

TEST_F(TouchMoveMoves, RightFromTheLastControlLeavesItAndEntersItAgain) {
  TouchMove* m = Grid({{"A", "B", "C"}, {"D", "E"}});
  LogCapture log;
  m->pos = {1, 1};
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{1, 1}));
  EXPECT_EQ(calls, (Calls{"exit E", "enter E"}));
  EXPECT_TRUE(log.Contains("移动到最后一个了, 没有可切换的对象了"));
}

TEST_F(TouchMoveMoves, LeftFromTheFirstControlDoesNothing) {
  TouchMove* m = Grid({{"A", "B", "C"}, {"D", "E"}});
  SwipeX(-1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchMoveMoves, StepsWithinARowInBothDirections) {
  TouchMove* m = Grid({{"A", "B", "C"}});
  SwipeX(+1);
  SwipeX(+1);
  SwipeX(-1);
  EXPECT_EQ(FocusedName(*m), "B");
  EXPECT_EQ(calls, (Calls{"exit A", "enter B", "exit B", "enter C", "exit C", "enter B"}));
}

TEST_F(TouchMoveMoves, VerticalMovesInTheFirstRowsLandOnColumnZero) {
  TouchMove* m = Grid({{"A", "B", "C"}, {"D", "E"}});
  m->pos = {0, 1};
  SwipeY(-1);  // a swipe down goes to the next row
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  m->pos = {1, 1};
  SwipeY(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
}

TEST_F(TouchMoveMoves, VerticalMovesPastTheThirdRowKeepTheColumnClampedToTheRow) {
  TouchMove* m = Grid({{"a"}, {"b"}, {"c"}, {"P", "Q", "R"}, {"S", "T"}, {"U", "V", "W"}});
  m->pos = {3, 2};
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{4, 1}));
  m->pos = {4, 1};
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{5, 1}));
  m->pos = {3, 2};
  SwipeY(+1);  // from row 3 to row 2: row 2 is one of the first three, so column 0
  EXPECT_EQ(m->pos, (FocusPos{2, 0}));
}

TEST_F(TouchMoveMoves, VerticalMovesDoNotWrapPastTheFirstOrLastRow) {
  TouchMove* m = Grid({{"A", "B"}, {"C"}});
  SwipeY(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  m->pos = {1, 0};
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchMoveMoves, AMoveOntoTheFirstControlLandsOnTheOriginInstead) {
  TouchMove* m = Grid({{"All", "Film", "Series"}, {"T1", "T2"}});
  m->originPos = {0, 2};
  m->pos = {1, 0};
  SwipeY(+1);
  EXPECT_EQ(FocusedName(*m), "Series");
  EXPECT_EQ(calls, (Calls{"exit T1", "enter Series"}));
}

TEST_F(TouchMoveMoves, MovesAndClicksAreIgnoredUntilTheRowsAreBuilt) {
  TouchMove* m = Grid({{"A", "B"}, {"C"}});
  m->isInitSucceed = false;
  SwipeX(+1);
  SwipeY(-1);
  Tap();
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchMoveMoves, ATapClicksTheFocusedControlAtTheOrigin) {
  TouchMove* m = Grid({{"A", "B"}});
  m->pos = {0, 1};
  Tap();
  EXPECT_EQ(calls, (Calls{"click B"}));
  auto* b = static_cast<FakeControl*>(ControlAt(m->mirel_Button, {0, 1}));
  EXPECT_EQ(b->lastClick, (Vec2{0, 0}));
}

TEST_F(TouchMoveMoves, EnterGivesTheControlItsDisplayPosition) {
  TouchMove* m = Grid({{"A", "B"}});
  auto* b = static_cast<FakeControl*>(ControlAt(m->mirel_Button, {0, 1}));
  b->GetNode().SetPosition({400, 250});
  SwipeX(+1);
  EXPECT_EQ(b->lastEnter, (Vec2{400, 250}));
}

TEST_F(TouchMoveMoves, PanelsMovingThePositionThemselvesEnterAndExitIt) {
  TouchMove* m = Grid({{"A", "B"}});
  m->pos = {0, 1};
  m->OnPointerEnter();
  m->OnPointerExit();
  m->pos = {3, 3};  // outside: nothing
  m->OnPointerEnter();
  EXPECT_EQ(calls, (Calls{"enter B", "exit B"}));
}

TEST_F(TouchMoveMoves, ADestroyedControlIsSkippedWithoutACall) {
  TouchMove* m = Grid({{"A", "B"}});
  ControlAt(m->mirel_Button, {0, 1})->GetNode().Destroy();
  Step();  // the end-of-frame flush removes it
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 1}));
  EXPECT_EQ(calls, (Calls{"exit A"}));
  Tap();  // nothing to click
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TouchMoveMoves, AJumpTargetOutsideTheRowsLeavesTheFocusWhereItIs) {
  // A page of three rows whose jump down from (1,0) goes to (3,1): there is no row to go to.
  TouchMove* m = Grid({{"A", "B"}, {"Play"}, {"Collect"}});
  WithJump(*m, {{1, 0}, {DirPos{PosDir::Down, 3, 1}}});
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchMoveMoves, AJumpTargetPastTheEndOfItsRowGoesToTheRowsLastControl) {
  // The jump up goes to (0,2) (the film detail page's (0, L-1), L being the focused row's length,
  // 3 here), but row 0 has two controls.
  TouchMove* m = Grid({{"A", "B"}, {"Play", "x", "y"}, {"Collect"}});
  WithJump(*m, {{1, 0}, {DirPos{PosDir::Up, 0, 2}}});
  SwipeY(+1);
  EXPECT_EQ(FocusedName(*m), "B");
}

}  // namespace
}  // namespace mirel::focus_test
