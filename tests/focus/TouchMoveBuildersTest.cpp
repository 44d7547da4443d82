// The page builders of the grid focus manager over small scene fixtures: the recommendation
// page, the film and reading detail pages and the song request desk.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "focus/IContentLine.h"
#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;
using Calls = std::vector<std::string>;

// Sets up small pages, triggers a builder by a bus event or a direct call, and compares the
// manager's rows, focus position and recorded pointer calls with the expected ones. The nodes have
// to be in place before the trigger, because a builder reads the page as it stands then. The
// exception is a content line that reports its items as not made: the build then stays open and
// finishes during later engine steps. FakeLine lets a test decide when that happens. The derived
// fixtures add a ready-made detail page and a song request desk.
class FakeLine : public Behaviour, public IContentLine {
 public:
  bool made = false;
  bool ItemsMade() const override { return made; }
};

class TouchMoveBuilders : public FocusFixture {
 protected:
  // Shows a control that has since been destroyed as "-", so stale entries stand out in a
  // comparison instead of being followed.
  static Names RowNames(const TouchMove& m) {
    Names out;
    for (const FocusRow& row : m.mirel_Button) {
      out.emplace_back();
      for (const auto& c : row) out.back().push_back(c ? c->GetNode().Name() : "-");
    }
    return out;
  }
  // A child of `parent` holding one control per name.
  Node* Line(Node* parent, const std::string& name, const std::vector<std::string>& controls) {
    Node* line = AddNode(parent, name);
    for (const auto& c : controls) AddControl(line, c);
    return line;
  }
  static std::vector<std::string> ChildNames(const Node& n) {
    std::vector<std::string> out;
    for (int i = 0; i < n.ChildCount(); ++i) out.push_back(n.Child(i)->Name());
    return out;
  }
};

// ---- recommendation page ---------------------------------------------------------------------

TEST_F(TouchMoveBuilders, RecommendationRowsFollowTheChildrenAndTheirControlCounts) {
  // Control count alone doesn't decide how a child is split: Six and Type_tow both hold six
  // controls, yet the first gives two rows of three and the second a single row. Eight gives two
  // rows of four, Empty gives none, and Partly loses its hidden control.
  TouchMove* m = AddManager();
  Line(page, "Type", {"All", "Film", "Series"});
  Node* block = AddNode(page, "TuiJianWei");
  Line(block, "left", {"TypeName"});
  Node* right = Line(block, "right", {"4", "2", "3", "1"});
  // Added as the last child of the block on purpose. The build moves it to child 0 and puts it
  // ahead of the right-hand tiles in their row, so building changes the scene tree as well as the
  // rows.
  AddControl(block, "PhButton");
  Line(page, "Six", {"s1", "s2", "s3", "s4", "s5", "s6"});
  Line(page, "Type_tow", {"t1", "t2", "t3", "t4", "t5", "t6"});
  Line(page, "Eight", {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8"});
  Line(page, "Empty", {});
  Node* partly = Line(page, "Partly", {"p1", "p2"});
  partly->Child(1)->SetActive(false);

  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);

  EXPECT_EQ(RowNames(*m), (Names{{"All", "Film", "Series"},
                                 {"TypeName"},
                                 {"PhButton", "4", "2", "3", "1"},
                                 {"s1", "s2", "s3"},
                                 {"s4", "s5", "s6"},
                                 {"t1", "t2", "t3", "t4", "t5", "t6"},
                                 {"e1", "e2", "e3", "e4"},
                                 {"e5", "e6", "e7", "e8"},
                                 {"p1"}}));
  EXPECT_EQ(block->Child(0)->Name(), "PhButton");
  // The block keeps the order its layout gives; names are not read for numbers.
  EXPECT_EQ(ChildNames(*right), (std::vector<std::string>{"4", "2", "3", "1"}));
  EXPECT_EQ(m->tuiJianType, AssetType::MOVIE);
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(TouchMoveBuilders, RecommendationKeepsTheFocusOnThePickedKindAndMakesTheSelectedKindTheOrigin) {
  TouchMove* m = AddManager();
  Node* kinds = Line(page, "Type", {"All", "Film", "Series"});
  // The selected kind and the focused kind differ here: Series is on at (0,2) while the focus is
  // put on Film at (0,1). The build must keep the focus on Film and take the origin from Series.
  kinds->Child(2)->GetComponent<FakeControl>()->isOn = true;
  Line(page, "Tiles", {"T1", "T2"});
  m->pos = {0, 1};
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::READ);
  EXPECT_EQ(calls, (Calls{"enter Film"}));
  EXPECT_EQ(m->originPos, (FocusPos{0, 2}));

  m->pos = {1, 0};
  SwipeY(+1);  // up onto (0,0): the selected kind instead
  EXPECT_EQ(FocusedName(*m), "Series");
}

TEST_F(TouchMoveBuilders, KaraokeRecommendationStartsOnTheFirstTileOfRowOne) {
  TouchMove* m = AddManager();
  Line(page, "Type", {"All", "Songs"});
  Line(page, "Tiles", {"K1", "K2", "K3"});
  // Same preset as in the reading case above, but a karaoke build doesn't keep it: focus and
  // origin both go to (1,0).
  m->pos = {0, 1};
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::KTV);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_EQ(m->originPos, (FocusPos{1, 0}));
  EXPECT_EQ(calls, (Calls{"enter K1"}));
}

TEST_F(TouchMoveBuilders, ARebuildTakesTheHighlightOffTheControlTheOldRowsHadFocused) {
  // The karaoke home announces its loads more than once; a move between two builds must not
  // leave the control moved to lit beside the new start.
  TouchMove* m = AddManager();
  Line(page, "Type", {"All"});
  Line(page, "Tiles", {"K1", "K2", "K3"});
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::KTV);
  m->OnTouchX(1);
  ASSERT_EQ(m->pos, (FocusPos{1, 1}));
  calls.clear();
  // The second build has to take the highlight off K2 using the old rows and position, before they
  // are replaced. Otherwise K2 would stay lit together with K1.
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::KTV);
  EXPECT_EQ(calls, (Calls{"exit K2", "enter K1"}));
}

TEST_F(TouchMoveBuilders, RecommendationWaitsForAContentLineWhoseItemsAreNotMadeYet) {
  TouchMove* m = AddManager();
  Line(page, "Type", {"All"});
  Node* line = AddNode(page, "Line");
  auto* state = line->AddComponent<FakeLine>();
  LogCapture log;
  // The line has no controls and says its items aren't made, so the build can't finish inside this
  // call. The manager is left building, with isInitSucceed still false.
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);
  EXPECT_FALSE(m->isInitSucceed);
  EXPECT_TRUE(m->IsBuilding());
  Step(5);
  EXPECT_TRUE(log.Contains("等待资源索引>1"));
  SwipeX(+1);  // ignored while building
  EXPECT_TRUE(calls.empty());

  AddControl(line, "L1");
  AddControl(line, "L2");
  // Changing the flag finishes nothing by itself; the waiting build notices it during the steps
  // that follow. The controls and the flag change between two steps, so the build sees them
  // together.
  state->made = true;
  Step(5);
  EXPECT_FALSE(m->IsBuilding());
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(RowNames(*m), (Names{{"All"}, {"L1", "L2"}}));
}

TEST_F(TouchMoveBuilders, AnEmptyLineWhoseItemsAreMadeGivesNoRowAndNoWait) {
  TouchMove* m = AddManager();
  Line(page, "Type", {"All"});
  // Made but empty is different from not made yet. The flag is set before the event, so the build
  // completes within the Send, without an engine step.
  AddNode(page, "Line")->AddComponent<FakeLine>()->made = true;
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(RowNames(*m), (Names{{"All"}}));
}

TEST_F(TouchMoveBuilders, ARebuildDuringAWaitReplacesTheWaitingBuild) {
  TouchMove* m = AddManager();
  Line(page, "Type", {"All"});
  Node* line = AddNode(page, "Line");
  auto* state = line->AddComponent<FakeLine>();
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);
  Step(2);
  // Arrives while the first build still waits. If both went on, the kind could fall back to MOVIE
  // or the rows could appear twice; ten steps leave time for a leftover build to show itself.
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::READ);
  AddControl(line, "L1");
  state->made = true;
  Step(10);
  EXPECT_EQ(m->tuiJianType, AssetType::READ);
  EXPECT_EQ(RowNames(*m), (Names{{"All"}, {"L1"}}));
}

// ---- detail pages ------------------------------------------------------------------------------

class TouchMoveDetails : public TouchMoveBuilders {
 protected:
  TouchMove* m = nullptr;
  // Similarity: S1, S2 and a hidden S3; Contents: [Play, Collect], an empty child, [E1, E2 and a
  // hidden E3], [More].
  void SetUp() override {
    // The empty Contents child and the hidden controls are there to be left out. A normal build
    // gives four rows: the title at 0, Play at 1, the episodes at 2 and More at 3.
    m = AddManager();
    Node* title = Line(page, "Similarity", {"S1", "S2", "S3"});
    title->Child(2)->SetActive(false);
    Node* contents = AddNode(page, "Contents");
    Line(contents, "Buttons", {"Play", "Collect"});
    Line(contents, "Nothing", {});
    Node* episodes = Line(contents, "Episodes", {"E1", "E2", "E3"});
    episodes->Child(2)->SetActive(false);
    Line(contents, "MoreLine", {"More"});
  }
};

TEST_F(TouchMoveDetails, AFilmDetailPageHasTheTitleRowThenOneRowPerContentChild) {
  MsgKey::Send(engine.Bus(), MsgKey::AssetDetails, AssetType::MOVIE);
  EXPECT_EQ(RowNames(*m), (Names{{"S1", "S2"}, {"Play", "Collect"}, {"E1", "E2"}, {"More"}}));
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_EQ(calls, (Calls{"enter Play"}));
  EXPECT_TRUE(m->isAssetDetails);
  EXPECT_EQ(m->Details_mType, AssetType::MOVIE);
  EXPECT_TRUE(m->isInitSucceed);
}

// The reading page first enters the first content row as a film page does, then moves on to the
// last row. Hence Play gets an enter and an exit before More is entered at (3,0).
TEST_F(TouchMoveDetails, AReadingDetailPageStartsOnTheFirstControlOfTheLastRow) {
  MsgKey::Send(engine.Bus(), MsgKey::AssetDetails, AssetType::READ);
  EXPECT_EQ(m->pos, (FocusPos{3, 0}));
  EXPECT_EQ(calls, (Calls{"enter Play", "exit Play", "enter More"}));
}

// The event still marks the page as a detail page, though no rows are built and no control is
// entered.
TEST_F(TouchMoveDetails, OtherKindsBuildNothing) {
  MsgKey::Send(engine.Bus(), MsgKey::AssetDetails, AssetType::KTV);
  EXPECT_TRUE(m->mirel_Button.empty());
  EXPECT_TRUE(m->isAssetDetails);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchMoveDetails, TitleRowsPerChildAndHiddenTitleControlsWhenAskedFor) {
  Node* tabs = AddNode(page, "Tabs");
  Node* first = Line(tabs, "First", {"A", "B"});
  first->Child(1)->SetActive(false);
  Line(tabs, "Second", {"C"});
  Line(tabs, "None", {});
  // False for the third argument gives a row per title child instead of one row for the whole
  // title node. True for the fourth keeps the hidden B, but affects the title part alone, as E3 is
  // still left out. Two title rows put the first content row at 2.
  m->LoadDetailsPanel("Tabs", "Contents", false, true);
  EXPECT_EQ(RowNames(*m), (Names{{"A", "B"}, {"C"}, {"Play", "Collect"}, {"E1", "E2"}, {"More"}}));
  EXPECT_EQ(m->pos, (FocusPos{2, 0}));
}

TEST_F(TouchMoveDetails, WithoutContentRowsTheFocusGoesToTheStartUnentered) {
  AddNode(page, "NoContents");
  // A position outside the rows about to be built, so the test shows that it is reset to (0,0)
  // rather than kept.
  m->pos = {2, 1};
  m->LoadDetailsPanel("Similarity", "NoContents", true, false);
  EXPECT_EQ(RowNames(*m), (Names{{"S1", "S2"}}));
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(m->isInitSucceed);
}

// A missing title node doesn't stop the build: the error names it, and the content rows follow
// from row 0.
TEST_F(TouchMoveDetails, AMissingChildIsLoggedAndGivesNoRows) {
  LogCapture log;
  m->LoadDetailsPanel("Nowhere", "Contents", true, false);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
  EXPECT_EQ(RowNames(*m), (Names{{"Play", "Collect"}, {"E1", "E2"}, {"More"}}));
}

TEST_F(TouchMoveBuilders, ALayoutGivesTheManagerItsPathsBandAndScrollContent) {
  LayoutResult layout = LoadLayoutFromString(R"({"root": {"name": "Detail",
      "components": [{"type": "TouchMove", "movieTitlePath": "Panel/Like", "movieContentPath": "Panel/Rows",
                      "minY": 270, "maxY": 500, "scrollContent": "Panel", "isSlideRect": false}],
      "children": [{"name": "Panel", "children": [
          {"name": "Like", "children": [{"name": "L1", "components": [{"type": "BasePointerHandler"}]}]},
          {"name": "Rows", "children": [{"name": "Row", "children": [
              {"name": "Play", "components": [{"type": "BasePointerHandler"}]}]}]}]}]}})",
                                             "detail.json", page);
  // Must stop the test on failure, since layout.root is used right after it.
  ASSERT_TRUE(layout) << layout.error.Text();
  auto* m = layout.root->GetComponent<TouchMove>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->minY, 270);
  EXPECT_FLOAT_EQ(m->maxY, 500);
  EXPECT_FALSE(m->isSlideRect);
  EXPECT_EQ(m->scrollContent.Get(), layout.root->FindChild("Panel"));
  // The rows come from the nested paths given in the layout, which shows that the title and
  // content nodes needn't be direct children of the manager's node.
  MsgKey::Send(engine.Bus(), MsgKey::AssetDetails, AssetType::MOVIE);
  EXPECT_EQ(RowNames(*m), (Names{{"L1"}, {"Play"}}));
}

TEST_F(TouchMoveBuilders, WithoutAScrollContentTheManagersOwnElementScrolls) {
  TouchMove* m = AddManager();
  EXPECT_EQ(m->scrollContent.Get(), page);
}

// ---- request desk --------------------------------------------------------------------------------

class TouchMoveDesk : public TouchMoveBuilders {
 protected:
  TouchMove* m = nullptr;
  // Kept as a member so that a test can change a field, such as viewIndex or songList, and pass it
  // to Shipindg again for a rebuild. SetUp leaves songList unset, and the songs are then found
  // under the page's SongList.
  ShipindgControls desk;
  // The position here matches the desk's viewIndex: index 1 is the view whose songs are read when
  // viewIndex is 1.
  Node* views[3] = {};
  void SetUp() override {
    m = AddManager();
    Node* top = Line(page, "Top", {"PlayAll", "DelAll"});
    Node* tabs = Line(page, "Tabs", {"Requested", "Sung", "Liked"});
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
  // Makes one child of the view with two controls, which the builder turns into one row of two.
  void Song(int view, const std::string& name) { Line(views[view], name, {name + ".sing", name + ".like"}); }
};

// The buttons share row 0, but the tabs get a row apiece, 1 to 3, so songs begin at row 4. The
// hidden song, the template without controls and the song of another view give no rows.
TEST_F(TouchMoveDesk, RowsAreTheButtonsTheTabsAndTheShownSongsOfTheCurrentView) {
  Song(0, "a");
  Song(0, "b");
  Song(0, "hidden");
  views[0]->Child(2)->SetActive(false);
  AddNode(views[0], "template");  // no controls
  Song(1, "sung");
  m->Shipindg(desk);
  EXPECT_EQ(RowNames(*m), (Names{{"PlayAll", "DelAll"},
                                 {"Requested"},
                                 {"Sung"},
                                 {"Liked"},
                                 {"a.sing", "a.like"},
                                 {"b.sing", "b.like"}}));
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_EQ(calls, (Calls{"enter Requested"}));
  EXPECT_TRUE(m->isNewKTV_Shipingdg);
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(TouchMoveDesk, ARebuildKeepsTheFocusAndReadsTheViewShown) {
  Song(0, "a");
  Song(1, "sung");
  m->Shipindg(desk);
  m->pos = {0, 1};
  calls.clear();
  desk.viewIndex = 1;
  m->Shipindg(desk);
  EXPECT_EQ(m->pos, (FocusPos{0, 1}));
  // The focused control is left and entered again even though the position doesn't change, so a
  // rebuild isn't silent for the control that keeps the focus.
  EXPECT_EQ(calls, (Calls{"exit DelAll", "enter DelAll"}));
  EXPECT_EQ(RowNames(*m).back(), (std::vector<std::string>{"sung.sing", "sung.like"}));
  EXPECT_EQ(m->shipindgView, 1);
}

TEST_F(TouchMoveDesk, TheSongListCanBeGivenByTheDesk) {
  Node* other = AddNode(page, "OtherList");
  // The view is called view0 rather than clickView, and its song is still found, so the builder
  // doesn't depend on the view names used in SetUp.
  Line(AddNode(other, "view0"), "x", {"x.sing"});
  desk.songList = other;
  m->Shipindg(desk);
  EXPECT_EQ(RowNames(*m).back(), (std::vector<std::string>{"x.sing"}));
}

TEST_F(TouchMoveDesk, SwipingRightOnATabGoesToTheFirstSongRowOnlyWhenThereAreSongs) {
  m->Shipindg(desk);
  SwipeX(+1);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  Song(0, "a");
  // The new song becomes reachable through this rebuild, which keeps the focus on the tab at
  // (1,0). The tab is alone in its row, so the swipe right has no neighbour to go to and jumps to
  // the first song row, (4,0).
  m->Shipindg(desk);
  SwipeX(+1);
  EXPECT_EQ(FocusedName(*m), "a.sing");
}

}  // namespace
}  // namespace mirel::focus_test
