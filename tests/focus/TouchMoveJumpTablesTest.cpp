// The named jump tables of the grid focus manager, as (start, direction) -> expected position,
// played through the manager's own moves on a grid large enough for every target. (The detail
// pages' and the request desk's tables are tested beside their pages.)

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "focus/FocusJumpTables.h"

namespace mirel::focus_test {
namespace {

class TouchMoveJumpTables : public JumpTableFixture {
 protected:
  static FocusLayout Jumps(std::vector<PosHelper> table, bool originOnZero = true) {
    FocusLayout rules;
    rules.jumps = std::move(table);
    rules.originOnZero = originOnZero;
    return rules;
  }
};

TEST_F(TouchMoveJumpTables, FilmRecommendationBlockMovesWithinItsTwoByTwoTiles) {
  TouchMove* m = NumberedGrid(4, 6);
  Take(*m, Jumps(MoviePosHelpers()));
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

TEST_F(TouchMoveJumpTables, OtherRecommendationKindsUseTheSameBlockOnRowTwo) {
  TouchMove* m = NumberedGrid(4, 6);
  Take(*m, Jumps(OtherPosHelpers()));
  Play(*m, {
               {{2, 1}, Swipe::Down, {2, 3}},
               {{2, 2}, Swipe::Down, {2, 4}},
               {{2, 3}, Swipe::Left, {2, 0}},
               {{2, 3}, Swipe::Up, {2, 1}},
               {{2, 4}, Swipe::Up, {2, 2}},
               {{1, 1}, Swipe::Down, {2, 0}},  // row 1 has no entries here
           });
}

TEST_F(TouchMoveJumpTables, KaraokeRecommendationBlockFollowsItsLayout) {
  TouchMove* m = NumberedGrid(4, 7);
  Take(*m, Jumps(KTVPosHelpers(), false));  // the karaoke home keeps (0,0)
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
