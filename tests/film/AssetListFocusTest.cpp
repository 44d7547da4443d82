// The focus rows of a category page, made from its blocks when its loads have finished, over
// small scene fixtures: the children and their control counts, the recommendation block, the
// kind picked and selected, the karaoke home, and the wait for a content line.

#include <string>
#include <vector>

#include "film/AssetListFocus.h"
#include "film/IContentLine.h"
#include "focus/FocusFixture.h"
#include "platform/log/Log.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;
using Calls = std::vector<std::string>;

// A content line whose state the test sets by hand. It is a component as well as an IContentLine,
// so it can sit on a page child where the build looks for lines.
class FakeLine : public Behaviour, public IContentLine {
 public:
  // Starts false, so a line is still waiting for its items unless the test says otherwise.
  bool made = false;
  bool ItemsMade() const override { return made; }
};

// Adds page-building helpers to FocusFixture. The tests lay out children under `page`, announce a
// finished load on the engine's bus, then compare the rows of the TouchMove and the enter and exit
// entries in `calls`.
class AssetListFocusBuild : public FocusFixture {
 protected:
  AssetListFocus* AddFocus() { return page->AddComponent<AssetListFocus>(); }
  static Names RowNames(const TouchMove& m) { return NamesOf(m.mirel_Button); }
  // A child of `parent` holding one control per name.
  Node* Line(Node* parent, const std::string& name, const std::vector<std::string>& controls) {
    // Controls are added in the order given, which is the order the expected rows are read in.
    Node* line = AddNode(parent, name);
    for (const auto& c : controls) AddControl(line, c);
    return line;
  }
  // Direct children in their present order, inactive ones included, so a reordering made by the
  // build shows up.
  static std::vector<std::string> ChildNames(const Node& n) {
    std::vector<std::string> out;
    for (int i = 0; i < n.ChildCount(); ++i) out.push_back(n.Child(i)->Name());
    return out;
  }
};

// ---- recommendation page ---------------------------------------------------------------------

TEST_F(AssetListFocusBuild, RecommendationRowsFollowTheChildrenAndTheirControlCounts) {
  TouchMove* m = AddManager();
  AssetListFocus* focus = AddFocus();
  Line(page, "Type", {"All", "Film", "Series"});
  Node* block = AddNode(page, "TuiJianWei");
  Line(block, "left", {"TypeName"});
  Node* right = Line(block, "right", {"4", "2", "3", "1"});
  AddControl(block, "PhButton");
  Line(page, "Six", {"s1", "s2", "s3", "s4", "s5", "s6"});
  Line(page, "Type_tow", {"t1", "t2", "t3", "t4", "t5", "t6"});
  Line(page, "Eight", {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8"});
  Line(page, "Empty", {});
  Node* partly = Line(page, "Partly", {"p1", "p2"});
  // An inactive control gets no place in a row, so Partly ends up with p1 alone.
  partly->Child(1)->SetActive(false);

  // The message starts the build, so the whole page has to be laid out before it is sent.
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);

  // Six is split 3 + 3 and Eight 4 + 4, while Type_tow stays whole with the same six controls as
  // Six, so the count alone does not decide. Empty adds no row. In the recommendation block, left
  // gives a row of its own, and PhButton leads the row made from right.
  EXPECT_EQ(RowNames(*m), (Names{{"All", "Film", "Series"},
                                 {"TypeName"},
                                 {"PhButton", "4", "2", "3", "1"},
                                 {"s1", "s2", "s3"},
                                 {"s4", "s5", "s6"},
                                 {"t1", "t2", "t3", "t4", "t5", "t6"},
                                 {"e1", "e2", "e3", "e4"},
                                 {"e5", "e6", "e7", "e8"},
                                 {"p1"}}));
  // PhButton was added last, after left and right; the build moves it to the front of the block.
  EXPECT_EQ(block->Child(0)->Name(), "PhButton");
  // The block keeps the order its layout gives; names are not read for numbers.
  EXPECT_EQ(ChildNames(*right), (std::vector<std::string>{"4", "2", "3", "1"}));
  EXPECT_EQ(focus->kind, AssetType::MOVIE);
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(AssetListFocusBuild, RecommendationKeepsTheFocusOnThePickedKindAndMakesTheSelectedKindTheOrigin) {
  TouchMove* m = AddManager();
  AddFocus();
  Node* kinds = Line(page, "Type", {"All", "Film", "Series"});
  // Marks Series, column 2, as the selected kind, while the focus below is put on Film. The two
  // differ so that the test can tell the picked kind from the selected one.
  kinds->Child(2)->GetComponent<FakeControl>()->isOn = true;
  Line(page, "Tiles", {"T1", "T2"});
  // Row first, then column: {0, 1} is Film. The position is set before the load and has to survive
  // the build.
  m->pos = {0, 1};
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::READ);
  EXPECT_EQ(calls, (Calls{"enter Film"}));
  EXPECT_EQ(m->originPos, (FocusPos{0, 2}));

  m->pos = {1, 0};
  SwipeY(+1);  // up onto (0,0): the selected kind instead
  EXPECT_EQ(FocusedName(*m), "Series");
}

TEST_F(AssetListFocusBuild, KaraokeRecommendationStartsOnTheFirstTileOfRowOne) {
  TouchMove* m = AddManager();
  AddFocus();
  Line(page, "Type", {"All", "Songs"});
  Line(page, "Tiles", {"K1", "K2", "K3"});
  // The focus waits on a kind, as in the test above, but for KTV the build moves it to {1, 0} and
  // makes that the origin too.
  m->pos = {0, 1};
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::KTV);
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_EQ(m->originPos, (FocusPos{1, 0}));
  EXPECT_EQ(calls, (Calls{"enter K1"}));
}

TEST_F(AssetListFocusBuild, ARebuildTakesTheHighlightOffTheControlTheOldRowsHadFocused) {
  // The karaoke home announces its loads more than once; a move between two builds must not
  // leave the control moved to lit beside the new start.
  TouchMove* m = AddManager();
  AddFocus();
  Line(page, "Type", {"All"});
  Line(page, "Tiles", {"K1", "K2", "K3"});
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::KTV);
  // Moves from K1, where the first build started, to K2, so the highlight is no longer on the
  // start position.
  m->OnTouchX(1);
  ASSERT_EQ(m->pos, (FocusPos{1, 1}));
  // Drops the entries of the first build and of the move, leaving only what the second build does.
  calls.clear();
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::KTV);
  // The exit has to come first and name K2, the control focused under the old rows; entering K1
  // alone would leave two controls lit.
  EXPECT_EQ(calls, (Calls{"exit K2", "enter K1"}));
}

TEST_F(AssetListFocusBuild, RecommendationWaitsForAContentLineWhoseItemsAreNotMadeYet) {
  TouchMove* m = AddManager();
  AssetListFocus* focus = AddFocus();
  Line(page, "Type", {"All"});
  Node* line = AddNode(page, "Line");
  auto* state = line->AddComponent<FakeLine>();
  LogCapture log;
  // The line has no controls and reports its items as not made, so the build stays open after Send
  // returns.
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);
  EXPECT_FALSE(m->isInitSucceed);
  EXPECT_TRUE(focus->IsBuilding());
  Step(5);
  // The number matches the line's place on the page: Type is child 0 and Line is child 1.
  EXPECT_TRUE(log.Contains("等待资源索引>1"));
  SwipeX(+1);  // ignored while building
  EXPECT_TRUE(calls.empty());

  AddControl(line, "L1");
  AddControl(line, "L2");
  // Controls and flag are both set between two frames. Were a frame to run with the flag set and
  // no controls yet, the line would count as empty and get no row.
  state->made = true;
  Step(5);
  EXPECT_FALSE(focus->IsBuilding());
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(RowNames(*m), (Names{{"All"}, {"L1", "L2"}}));
}

// No controls can mean "not loaded yet" or "loaded and empty"; ItemsMade tells them apart. Here it
// is true, so the build finishes within Send, with no frame stepped.
TEST_F(AssetListFocusBuild, AnEmptyLineWhoseItemsAreMadeGivesNoRowAndNoWait) {
  TouchMove* m = AddManager();
  AddFocus();
  Line(page, "Type", {"All"});
  AddNode(page, "Line")->AddComponent<FakeLine>()->made = true;
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(RowNames(*m), (Names{{"All"}}));
}

TEST_F(AssetListFocusBuild, ARebuildDuringAWaitReplacesTheWaitingBuild) {
  TouchMove* m = AddManager();
  AssetListFocus* focus = AddFocus();
  Line(page, "Type", {"All"});
  Node* line = AddNode(page, "Line");
  auto* state = line->AddComponent<FakeLine>();
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::MOVIE);
  // Lets the first build spend two frames waiting, so the next message arrives in the middle of
  // its wait.
  Step(2);
  MsgKey::Send(engine.Bus(), MsgKey::AssetsLoadSucceed, AssetType::READ);
  AddControl(line, "L1");
  state->made = true;
  // Enough frames for a leftover first build to finish as well. Kind READ and a single set of rows
  // show that only the later build took effect.
  Step(10);
  EXPECT_EQ(focus->kind, AssetType::READ);
  EXPECT_EQ(RowNames(*m), (Names{{"All"}, {"L1"}}));
}

TEST_F(AssetListFocusBuild, TheKindsJumpTableUnlessTheLayoutNamesAnother) {
  struct Case {
    AssetType kind;
    // "kind" takes the jump table that belongs to the asset kind; an empty string turns the jumps
    // off.
    std::string focusJumps;
    FocusPos from, to;  // a swipe down
  } cases[] = {
      {AssetType::MOVIE, "kind", {1, 1}, {1, 3}},  // the film block on row 1
      {AssetType::READ, "kind", {1, 1}, {2, 0}},   // the other kinds' block is on row 2
      {AssetType::KTV, "kind", {1, 1}, {1, 5}},
      {AssetType::KTV, "", {1, 1}, {2, 0}},        // none: the default move
  };
  TouchMove* m = AddManager();
  AssetListFocus* focus = AddFocus();
  // Four rows of seven give each start and target position a control to land on.
  for (int r = 0; r < 4; ++r) Line(page, "Row" + std::to_string(r), {"a", "b", "c", "d", "e", "f", "g"});
  for (const Case& c : cases) {
    SCOPED_TRACE(AssetTypeName(c.kind) + " " + c.focusJumps);
    focus->focusJumps = c.focusJumps;
    // Called directly instead of through the bus. The same page and manager serve all cases, so
    // each build replaces the rows of the one before.
    focus->Build(c.kind);
    // Set after Build, because a build may place the focus itself: KTV starts on {1, 0}.
    m->pos = c.from;
    SwipeY(-1);
    EXPECT_EQ(m->pos, c.to);
  }
}

}  // namespace
}  // namespace mirel::focus_test
