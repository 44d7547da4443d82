// The song request desk's focus: its rows (the buttons, the tabs, the shown songs of the view
// shown) and its jump table, played through the grid manager's moves.

#include <string>
#include <vector>

#include "focus/FocusFixture.h"
#include "ktv/RequestDeskFocus.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;
using Calls = std::vector<std::string>;

// Adds no members; the type only gives these tests a suite name of their own.
class RequestDeskJumps : public JumpTableFixture {};

// With songs present, row 4 is the first song. Down from either button and right from a tab lead
// there, while down from the last tab stays put. Left from a song's first column returns to the
// tab of the view shown, which is row 1 plus the view index, here 2.
TEST_F(RequestDeskJumps, RequestDeskWithSongsGoesFromTheButtonsAndTabsToTheFirstSong) {
  TouchMove* m = NumberedGrid(7, 4);  // rows 0 to 3 as the desk's, songs on rows 4 to 6
  Take(*m, RequestDeskRules(1));  // the sung tab, row 2
  // Each entry is a start, a swipe and the position expected after it; the entries are separate
  // moves, not one path.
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

// Four rows mean that there is no row 4 to jump to. Down from the buttons then falls back to the
// tab of the view shown, 1 + 2 = row 3, and right on a tab stays where it is.
TEST_F(RequestDeskJumps, RequestDeskWithoutSongsKeepsTheFocusOnTheTabs) {
  TouchMove* m = NumberedGrid(4, 2);
  Take(*m, RequestDeskRules(2));  // the liked tab, row 3
  Play(*m, {
               {{0, 0}, Swipe::Down, {3, 0}},
               {{0, 1}, Swipe::Down, {3, 0}},
               {{1, 0}, Swipe::Right, {1, 0}},
               {{2, 0}, Swipe::Right, {2, 0}},
               {{3, 0}, Swipe::Right, {3, 0}},
           });
}

TEST_F(RequestDeskJumps, RequestDeskScrollsOnlyWhileTheFocusIsOnASong) {
  // Six rows put songs on rows 4 and 5, so the swipe right from the requested tab has a song to
  // land on.
  TouchMove* m = NumberedGrid(6, 2);
  m->pos = {1, 0};
  Take(*m, RequestDeskRules(0));
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{4, 0}));
  EXPECT_TRUE(m->isSlideRect);
  SwipeX(-1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_FALSE(m->isSlideRect);
}

// The jump targets depend on whether song rows exist, so the same swipe is played before and after
// a rebuild that adds one.
TEST_F(RequestDeskJumps, RequestDeskTableIsMadeForTheRowsOfTheLastBuild) {
  TouchMove* m = NumberedGrid(4, 2);
  m->pos = {0, 0};
  Take(*m, RequestDeskRules(0));
  // A negative y is a swipe down.
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));  // no songs: to the requested tab

  // The desk's songList is left unset below, so the build has to find this list in the page
  // itself.
  Node* list = AddNode(page, "SongList");
  Node* view = AddNode(list, "clickView");
  AddControl(AddNode(view, "song1"), "sing1");
  ShipindgControls desk;
  // The controls are read from the grid as it stands before the rebuild; only column 0 of the tab
  // rows is handed on.
  desk.playAll = ControlAt(m->mirel_Button, {0, 0});
  desk.delAll = ControlAt(m->mirel_Button, {0, 1});
  desk.clickNum = ControlAt(m->mirel_Button, {1, 0});
  desk.overNum = ControlAt(m->mirel_Button, {2, 0});
  desk.likeNum = ControlAt(m->mirel_Button, {3, 0});
  BuildRequestDeskFocus(*m, desk);
  m->pos = {0, 0};
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{4, 0}));  // a song now: to the first song
}

// ---- request desk --------------------------------------------------------------------------------

class TouchMoveDesk : public FocusFixture {
 protected:
  TouchMove* m = nullptr;
  // Its viewIndex keeps its default unless a test sets it, and the default shows the first view.
  ShipindgControls desk;
  // Indexed like viewIndex: requested, sung, liked.
  Node* views[3] = {};
  void SetUp() override {
    m = AddManager();
    Node* top = Line(page, "Top", {"PlayAll", "DelAll"});
    // The three tabs share one line in the scene, yet the build gives each a focus row of its own.
    Node* tabs = Line(page, "Tabs", {"Requested", "Sung", "Liked"});
    // Controls are picked by child index, so the order of the names given to Line above matters.
    desk.playAll = top->Child(0)->GetComponent<FakeControl>();
    desk.delAll = top->Child(1)->GetComponent<FakeControl>();
    desk.clickNum = tabs->Child(0)->GetComponent<FakeControl>();
    desk.overNum = tabs->Child(1)->GetComponent<FakeControl>();
    desk.likeNum = tabs->Child(2)->GetComponent<FakeControl>();
    Node* list = AddNode(page, "SongList");
    views[0] = AddNode(list, "clickView");
    views[1] = AddNode(list, "overView");
    views[2] = AddNode(list, "likeView");
  }
  // Two controls a song, so its focus row has two columns.
  void Song(int view, const std::string& name) { Line(views[view], name, {name + ".sing", name + ".like"}); }
  Node* Line(Node* parent, const std::string& name, const std::vector<std::string>& controls) {
    Node* line = AddNode(parent, name);
    for (const auto& c : controls) AddControl(line, c);
    return line;
  }
};

TEST_F(TouchMoveDesk, RowsAreTheButtonsTheTabsAndTheShownSongsOfTheCurrentView) {
  Song(0, "a");
  Song(0, "b");
  Song(0, "hidden");
  // Child 2 is the song named hidden, the third one added; an inactive song must give no row.
  views[0]->Child(2)->SetActive(false);
  AddNode(views[0], "template");  // no controls
  // This song belongs to a view that is not shown, so it must not appear in the rows either.
  Song(1, "sung");
  BuildRequestDeskFocus(*m, desk);
  EXPECT_EQ(NamesOf(m->mirel_Button), (Names{{"PlayAll", "DelAll"},
                                 {"Requested"},
                                 {"Sung"},
                                 {"Liked"},
                                 {"a.sing", "a.like"},
                                 {"b.sing", "b.like"}}));
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  // The first build enters the focused control once and exits none.
  EXPECT_EQ(calls, (Calls{"enter Requested"}));
  EXPECT_TRUE(m->LayoutGiven());
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(TouchMoveDesk, ARebuildKeepsTheFocusAndReadsTheViewShown) {
  Song(0, "a");
  Song(1, "sung");
  BuildRequestDeskFocus(*m, desk);
  m->pos = {0, 1};
  calls.clear();
  desk.viewIndex = 1;
  BuildRequestDeskFocus(*m, desk);
  EXPECT_EQ(m->pos, (FocusPos{0, 1}));
  // The position is kept, but the control under it is left and entered again by the rebuild.
  EXPECT_EQ(calls, (Calls{"exit DelAll", "enter DelAll"}));
  EXPECT_EQ(NamesOf(m->mirel_Button).back(), (std::vector<std::string>{"sung.sing", "sung.like"}));
  m->pos = {4, 0};
  SwipeX(-1);
  // Row 1 plus view index 1 is the sung tab.
  EXPECT_EQ(m->pos, (FocusPos{2, 0})) << "left from a song: the tab of the view shown";
}

TEST_F(TouchMoveDesk, TheSongListCanBeGivenByTheDesk) {
  Node* other = AddNode(page, "OtherList");
  // The view's name differs from those in SetUp, so a list given by the desk does not depend on
  // them.
  Line(AddNode(other, "view0"), "x", {"x.sing"});
  desk.songList = other;
  BuildRequestDeskFocus(*m, desk);
  EXPECT_EQ(NamesOf(m->mirel_Button).back(), (std::vector<std::string>{"x.sing"}));
}

TEST_F(TouchMoveDesk, SwipingRightOnATabGoesToTheFirstSongRowOnlyWhenThereAreSongs) {
  BuildRequestDeskFocus(*m, desk);
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  Song(0, "a");
  // The song counts only after this second build, which remakes the rows and the jump table
  // together.
  BuildRequestDeskFocus(*m, desk);
  SwipeX(+1);
  EXPECT_EQ(FocusedName(*m), "a.sing");
}

}  // namespace
}  // namespace mirel::focus_test
