// Every jump table of the grid focus manager, as (start, direction) -> expected position, played
// through the manager's own moves on a grid large enough for every target.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "focus/FocusJumpTables.h"

namespace mirel::focus_test {
namespace {

// The order of these values is also the index order of the names array in Describe, so a value
// that is added or moved needs the same change there.
enum class Swipe { Left, Right, Up, Down };

// One step of a jump table. The cases of a list do not build on each other's position, because
// Play puts the focus on `from` before each swipe.
struct JumpCase {
  FocusPos from;
  Swipe swipe;
  FocusPos to;
};

std::string Describe(const JumpCase& c) {
  static const char* names[] = {"left", "right", "up", "down"};
  return FocusPosText(c.from) + " " + names[static_cast<int>(c.swipe)] + " -> " + FocusPosText(c.to);
}

class TouchMoveJumpTables : public FocusFixture {
 protected:
  // Writes the position straight into the manager, sends one swipe and compares. Only the position
  // is set anew for each case; the manager's other state carries over to the next. EXPECT rather
  // than ASSERT lets the remaining cases run after a failure, and Describe tells which one it was.
  void Play(TouchMove& m, const std::vector<JumpCase>& cases) {
    for (const JumpCase& c : cases) {
      m.pos = c.from;
      switch (c.swipe) {
        case Swipe::Left: SwipeX(-1); break;
        case Swipe::Right: SwipeX(+1); break;
        // The vertical sign runs against the row index: +1 leads to a lower row and -1 to a higher
        // one. In the desk table, Down from (4,2) sends -1 and ends on (5,2).
        case Swipe::Up: SwipeY(+1); break;
        case Swipe::Down: SwipeY(-1); break;
      }
      EXPECT_EQ(m.pos, c.to) << Describe(c) << " but went to " << FocusPosText(m.pos);
    }
  }
};

TEST_F(TouchMoveJumpTables, FilmRecommendationBlockMovesWithinItsTwoByTwoTiles) {
  TouchMove* m = NumberedGrid(4, 6);
  m->tuiJianType = AssetType::MOVIE;
  // A column other than 0 makes the replacement visible: up from (1,1) has no rule, so it would
  // give (0,0), and the origin turns that into (0,2).
  m->originPos = {0, 2};  // the selected kind
  Play(*m, {
               {{1, 1}, Swipe::Down, {1, 3}},
               {{1, 2}, Swipe::Down, {1, 4}},
               {{1, 3}, Swipe::Left, {1, 0}},
               {{1, 3}, Swipe::Up, {1, 1}},
               {{1, 4}, Swipe::Up, {1, 2}},
               // no rule for the direction: the default of an entry is column 0 of the next row
               {{1, 3}, Swipe::Down, {2, 0}},
               {{1, 1}, Swipe::Up, {0, 2}},  // (0,0) becomes the selected kind
               {{1, 4}, Swipe::Left, {1, 3}},
               {{1, 2}, Swipe::Right, {1, 3}},
           });
}

// These are the film jumps moved down by one row. The last case tells the two tables apart: down
// from (1,1) gives (1,3) with the film table, but here it takes the default, column 0 of row 2.
TEST_F(TouchMoveJumpTables, OtherRecommendationKindsUseTheSameBlockOnRowTwo) {
  TouchMove* m = NumberedGrid(4, 6);
  m->tuiJianType = AssetType::READ;
  Play(*m, {
               {{2, 1}, Swipe::Down, {2, 3}},
               {{2, 2}, Swipe::Down, {2, 4}},
               {{2, 3}, Swipe::Left, {2, 0}},
               {{2, 3}, Swipe::Up, {2, 1}},
               {{2, 4}, Swipe::Up, {2, 2}},
               {{1, 1}, Swipe::Down, {2, 0}},  // row 1 has no entries here
           });
}

// The entries reach column 6, hence seven columns. Jumps up and down need not undo each other:
// (2,2) and (2,3) both go up to (1,5), whose jump down leads only to (2,2).
TEST_F(TouchMoveJumpTables, KaraokeRecommendationBlockFollowsItsLayout) {
  TouchMove* m = NumberedGrid(4, 7);
  m->tuiJianType = AssetType::KTV;
  // Set away from column 0 so that the cases ending on (0,0) prove the origin is not put in its
  // place; otherwise they would end on (0,3).
  m->originPos = {0, 3};
  Play(*m, {
               {{1, 0}, Swipe::Left, {1, 0}},
               {{1, 0}, Swipe::Down, {1, 3}},
               {{1, 1}, Swipe::Down, {1, 5}},
               {{1, 2}, Swipe::Up, {0, 0}},  // the karaoke page keeps (0,0)
               {{1, 2}, Swipe::Down, {1, 6}},
               {{1, 3}, Swipe::Up, {1, 0}},
               {{1, 4}, Swipe::Up, {1, 0}},
               {{1, 4}, Swipe::Down, {2, 1}},
               {{1, 5}, Swipe::Up, {1, 1}},
               {{1, 5}, Swipe::Down, {2, 2}},
               {{1, 6}, Swipe::Up, {1, 2}},
               {{1, 6}, Swipe::Down, {2, 4}},
               {{2, 0}, Swipe::Up, {1, 3}},
               {{2, 1}, Swipe::Up, {1, 4}},
               {{2, 2}, Swipe::Up, {1, 5}},
               {{2, 3}, Swipe::Up, {1, 5}},
               {{2, 4}, Swipe::Up, {1, 6}},
               {{2, 5}, Swipe::Up, {1, 6}},
               {{1, 1}, Swipe::Up, {0, 0}},  // no rule: column 0 of row 0, not the origin
           });
}

// The two side buttons are (1,0) and (2,0): left leads from the first to the second and right
// leads back, although they lie in different rows. Up from either skips to the end of row 0. The
// fifth row is there so that the default move down from (3,1) has a target.
TEST_F(TouchMoveJumpTables, FilmDetailPageJumpsBetweenItsSideButtonsAndRows) {
  TouchMove* m = NumberedGrid(5, 4);  // L = 4: row 0's last column is 3
  m->isAssetDetails = true;
  m->Details_mType = AssetType::MOVIE;
  m->pos = {1, 0};
  Play(*m, {
               {{1, 0}, Swipe::Left, {2, 0}},
               {{1, 0}, Swipe::Right, {1, 0}},
               {{1, 0}, Swipe::Up, {0, 3}},
               {{1, 0}, Swipe::Down, {3, 1}},
               {{2, 0}, Swipe::Left, {2, 0}},
               {{2, 0}, Swipe::Right, {1, 0}},
               {{2, 0}, Swipe::Up, {0, 3}},
               {{2, 0}, Swipe::Down, {3, 1}},
               {{3, 1}, Swipe::Right, {1, 0}},
               {{3, 1}, Swipe::Down, {4, 0}},  // no rule for down: column 0 of the next row
           });
}

// With three columns the end of row 0 is (0,2), and the jump up passes over row 1. Left ends on
// (1,1), not on (1,2), where the plain step back to the end of the previous row would lead.
TEST_F(TouchMoveJumpTables, ReadingDetailPageJumpsFromItsChapterButton) {
  TouchMove* m = NumberedGrid(4, 3);
  m->isAssetDetails = true;
  m->Details_mType = AssetType::READ;
  m->pos = {2, 0};
  Play(*m, {
               {{2, 0}, Swipe::Up, {0, 2}},
               {{2, 0}, Swipe::Left, {1, 1}},
               {{2, 0}, Swipe::Down, {3, 0}},
           });
}

TEST_F(TouchMoveJumpTables, RequestDeskWithSongsGoesFromTheButtonsAndTabsToTheFirstSong) {
  TouchMove* m = NumberedGrid(7, 4);  // rows 0 to 3 as the desk's, songs on rows 4 to 6
  m->isNewKTV_Shipingdg = true;
  // The row of the open tab is shipindgView + 1, so 1 gives row 2. A swipe left from column 0 of a
  // song row returns to that row, while from (5,2) it is a plain step to (5,1).
  m->shipindgView = 1;  // the sung tab, row 2
  Play(*m, {
               {{0, 0}, Swipe::Left, {0, 0}},
               {{0, 0}, Swipe::Down, {4, 0}},
               {{0, 1}, Swipe::Right, {0, 1}},
               {{0, 1}, Swipe::Down, {4, 0}},
               {{1, 0}, Swipe::Left, {1, 0}},
               {{1, 0}, Swipe::Right, {4, 0}},
               {{1, 0}, Swipe::Up, {1, 0}},
               {{2, 0}, Swipe::Left, {2, 0}},
               {{2, 0}, Swipe::Right, {4, 0}},
               {{2, 0}, Swipe::Down, {3, 0}},
               {{3, 0}, Swipe::Left, {3, 0}},
               {{3, 0}, Swipe::Right, {4, 0}},
               {{3, 0}, Swipe::Down, {3, 0}},
               {{4, 0}, Swipe::Left, {2, 0}},
               {{4, 0}, Swipe::Up, {0, 0}},
               {{5, 0}, Swipe::Left, {2, 0}},
               {{5, 0}, Swipe::Up, {4, 0}},
               {{4, 2}, Swipe::Up, {0, 0}},
               {{4, 2}, Swipe::Down, {5, 2}},
               {{5, 2}, Swipe::Up, {4, 2}},  // no entry: the desk keeps the column
               {{5, 2}, Swipe::Left, {5, 1}},
           });
}

// Four rows mean there is no row 4 to jump to. Down from the two buttons then leads to the open
// tab, row 2 + 1 = 3, and right on a tab stays on it.
TEST_F(TouchMoveJumpTables, RequestDeskWithoutSongsKeepsTheFocusOnTheTabs) {
  TouchMove* m = NumberedGrid(4, 2);
  m->isNewKTV_Shipingdg = true;
  m->shipindgView = 2;  // the liked tab, row 3
  Play(*m, {
               {{0, 0}, Swipe::Down, {3, 0}},
               {{0, 1}, Swipe::Down, {3, 0}},
               {{1, 0}, Swipe::Right, {1, 0}},
               {{2, 0}, Swipe::Right, {2, 0}},
               {{3, 0}, Swipe::Right, {3, 0}},
           });
}

// The moves themselves switch isSlideRect: entering song row 4 turns it on, and going back to the
// tab in row 1 turns it off.
TEST_F(TouchMoveJumpTables, RequestDeskScrollsOnlyWhileTheFocusIsOnASong) {
  TouchMove* m = NumberedGrid(6, 2);
  m->isNewKTV_Shipingdg = true;
  m->pos = {1, 0};
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{4, 0}));
  EXPECT_TRUE(m->isSlideRect);
  SwipeX(-1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_FALSE(m->isSlideRect);
}

TEST_F(TouchMoveJumpTables, RequestDeskTableIsMadeForTheRowsOfTheLastBuild) {
  TouchMove* m = NumberedGrid(4, 2);
  m->isNewKTV_Shipingdg = true;
  m->pos = {0, 0};
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));  // no songs: to the requested tab

  Node* list = AddNode(page, "SongList");
  Node* view = AddNode(list, "clickView");
  AddControl(AddNode(view, "song1"), "sing1");
  ShipindgControls desk;
  // The five controls are taken from the current rows before Shipindg builds new ones. The first
  // two share row 0 and the others have a row each, so the song comes to stand on row 4.
  desk.playAll = ControlAt(m->mirel_Button, {0, 0});
  desk.delAll = ControlAt(m->mirel_Button, {0, 1});
  desk.clickNum = ControlAt(m->mirel_Button, {1, 0});
  desk.overNum = ControlAt(m->mirel_Button, {2, 0});
  desk.likeNum = ControlAt(m->mirel_Button, {3, 0});
  m->Shipindg(desk);
  // Set again so that the second swipe starts where the first did, whatever the build did to the
  // focus.
  m->pos = {0, 0};
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{4, 0}));  // a song now: to the first song
}

// There are two ways to have no jump: a position without an entry gives a null pointer, and an
// entry without a rule for the direction gives None with -1, -1. Callers have to check for both.
TEST(FocusJumpTables, AnEntryWithoutARuleForADirectionAnswersNone) {
  const auto table = MoviePosHelpers();
  const PosHelper* entry = FindPosHelper(table, {1, 4});
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetDirPos(PosDir::Down), (DirPos{PosDir::None, -1, -1}));
  EXPECT_EQ(entry->GetDirPos(PosDir::Up), (DirPos{PosDir::Up, 1, 2}));
  EXPECT_EQ(FindPosHelper(table, {0, 0}), nullptr);
}

}  // namespace
}  // namespace mirel::focus_test
