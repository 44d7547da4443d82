// The panel focus manager's moves: content cut into rows, asking for more at the end of the
// rows, the title rows' vertical rules, hidden controls skipped, the life cycle.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "focus/FocusScope.h"
#include "focus/Touch_Full.h"
#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;
using Calls = std::vector<std::string>;

class FullFixture : public FocusFixture {
 protected:
  Touch_Full* m = nullptr;
  int refreshes = 0;

  FullFixture() {
    m = page->AddComponent<Touch_Full>();
    MsgKey::Listen(engine.Bus(), MsgKey::RefreshData, this, [this] { ++refreshes; });
  }
  ~FullFixture() override { engine.Bus().RemoveAllListeners(this); }

  Node* Line(Node* parent, const std::string& name, const std::vector<std::string>& controls) {
    Node* line = AddNode(parent, name);
    for (const auto& c : controls) AddControl(line, c);
    return line;
  }
  // A list page as its layout names it: each line of the title area is a title row, then the
  // content area's tiles cut into rows.
  static constexpr const char* kTitle = "Panel/Content/Items";
  static constexpr const char* kContent = "Panel/Content/content";
  // The title area with one tab line, and `count` tiles "t0".."tN" in the content area.
  void CategoryPage(const std::vector<std::string>& tabs, int count) {
    Line(Path(kTitle), "Tabs", tabs);
    Node* content = Path(kContent);
    for (int i = 0; i < count; ++i) AddControl(content, "t" + std::to_string(i));
  }
  Names RowNames() const { return NamesOf(m->mirel_Button); }
  std::string Focused() const {
    BasePointerHandler* c = ControlAt(m->mirel_Button, m->pos);
    return c ? c->GetNode().Name() : "-";
  }
  // What the page does after placing its tiles (UI_BasePanel::ApplyPageFocus).
  void Build() {
    std::vector<NodeRef> rows;
    if (Node* title = page->FindChild(kTitle))
      for (int i = 0; i < title->ChildCount(); ++i) rows.emplace_back(title->Child(i));
    const int titles = static_cast<int>(rows.size());
    rows.emplace_back(page->FindChild(kContent));
    m->Rebuild(FocusLayoutFrom(rows, nullptr, "", titles, m->columnCount), true);
  }
  FakeControl* Control(const std::string& name) {
    for (const FocusRow& row : m->mirel_Button)
      for (const auto& c : row)
        if (c && c->GetNode().Name() == name) return static_cast<FakeControl*>(c.Get());
    return nullptr;
  }
};

TEST_F(FullFixture, TwelveTilesInFiveColumnsAskForMoreAtTheEndAndTheNextBuildKeepsTheFocus) {
  CategoryPage({"All", "Film"}, 12);
  Build();
  EXPECT_EQ(RowNames(), (Names{{"All", "Film"},
                               {"t0", "t1", "t2", "t3", "t4"},
                               {"t5", "t6", "t7", "t8", "t9"},
                               {"t10", "t11"}}));
  EXPECT_EQ(m->contentLine, 1);
  EXPECT_EQ(m->mirel_Title.size(), 1u);

  m->pos = {3, 1};
  calls.clear();
  SwipeY(-1);  // down from the last row
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(m->isRefreshData);
  EXPECT_EQ(m->pos, (FocusPos{3, 1}));
  EXPECT_TRUE(calls.empty()) << "the focus stays";

  SwipeX(+1);  // right from the very last control: asks again, the same control is entered again
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(calls, (Calls{"exit t11", "enter t11"}));

  // The page appends the next results; the build keeps the position and enters it.
  Node* content = page->FindChild(kContent);
  for (int i = 12; i < 15; ++i) AddControl(content, "t" + std::to_string(i));
  calls.clear();
  Build();
  EXPECT_EQ(m->pos, (FocusPos{3, 1}));
  EXPECT_EQ(calls, (Calls{"enter t11"}));
  EXPECT_FALSE(m->isRefreshData);
  SwipeX(+1);
  EXPECT_EQ(Focused(), "t12");
}

TEST_F(FullFixture, MovesFollowReadingOrderAndStopAtTheFirstRowAndColumn) {
  CategoryPage({"All"}, 7);
  Build();  // [All] [t0..t4] [t5 t6]
  struct Case {
    FocusPos from;
    int x, y;
    std::string to;
  } cases[] = {
      {{1, 4}, +1, 0, "t5"},   // end of a row: start of the next
      {{2, 0}, -1, 0, "t4"},   // start of a row: end of the previous
      {{1, 0}, -1, 0, "All"},  // into the title row by reading order
      {{0, 0}, -1, 0, "All"},  // nothing before the first control
      {{1, 3}, 0, -1, "t6"},   // down keeps the column, clamped
      {{2, 1}, 0, +1, "t1"},   // up keeps the column
      {{0, 0}, 0, +1, "All"},  // nothing above the first row
  };
  for (const Case& c : cases) {
    m->pos = c.from;
    if (c.x) SwipeX(c.x);
    if (c.y) SwipeY(c.y);
    EXPECT_EQ(Focused(), c.to) << FocusPosText(c.from) << " x " << c.x << " y " << c.y;
  }
  EXPECT_EQ(refreshes, 0);
}

TEST_F(FullFixture, UpIntoATitleRowLandsOnItsSelectedControl) {
  CategoryPage({"All", "Film", "Series", "Show"}, 10);
  Build();
  Control("Series")->isOn = true;
  m->pos = {1, 3};
  SwipeY(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 2})) << "the selected tab, not the column kept";

  Control("Series")->isOn = false;  // no selected tab: the default rule keeps the column
  m->pos = {1, 3};
  SwipeY(+1);
  EXPECT_EQ(m->pos, (FocusPos{0, 3}));
}

TEST_F(FullFixture, TitleRowsHaveTheirOwnVerticalRules) {
  // Two title lines (kinds, then categories), each a visible child of the title area.
  Node* title = Path(kTitle);
  Line(title, "Kinds", {"Film", "Read", "Song"});
  Line(title, "Types", {"All", "War", "Love", "Comedy"});
  Line(title, "Hidden", {"H"})->SetActive(false);  // a hidden child gives no title row
  Node* content = Path(kContent);
  for (int i = 0; i < 6; ++i) AddControl(content, "t" + std::to_string(i));
  Build();
  ASSERT_EQ(m->contentLine, 2);
  Control("Love")->isOn = true;
  Control("Read")->isOn = true;

  struct Case {
    FocusPos from;
    int y;
    FocusPos to;
  } cases[] = {
      {{1, 3}, -1, {2, 0}},  // leaving the last title row: the first content control
      {{0, 0}, -1, {1, 2}},  // down to the other title row: its selected control
      {{2, 4}, +1, {1, 2}},  // up from the content: the selected control
      {{1, 0}, +1, {0, 1}},  // up between title rows: the selected control
      {{3, 0}, +1, {2, 0}},  // content to content: the column kept
  };
  for (const Case& c : cases) {
    m->pos = c.from;
    SwipeY(c.y);
    EXPECT_EQ(m->pos, c.to) << FocusPosText(c.from) << " y " << c.y;
  }

  // Title rows and no content: down from the last title row does nothing.
  content->DestroyChildren();
  Step();
  Build();
  m->pos = {1, 1};
  calls.clear();
  SwipeY(-1);
  EXPECT_EQ(m->pos, (FocusPos{1, 1}));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(refreshes, 0);
}

TEST_F(FullFixture, HiddenControlsAreSkippedAndTheFocusTurnsBackWhenNothingVisibleIsLeft) {
  // Hidden content controls never make it into the rows; controls hidden after the build (and
  // hidden title controls, which are kept) are passed over by the moves.
  CategoryPage({"A", "B", "C"}, 8);
  page->FindChild(kTitle)->FindChild("Tabs/B")->SetActive(false);
  Build();  // [A B C] [t0..t4] [t5 t6 t7]
  Control("t1")->GetNode().SetActive(false);
  Control("t7")->GetNode().SetActive(false);
  Control("t2")->GetNode().SetActive(false);

  struct Case {
    FocusPos from;
    int x, y;
    std::string to;
    int refreshes;
  } cases[] = {
      {{0, 0}, +1, 0, "C", 0},   // over the hidden tab
      {{0, 2}, -1, 0, "A", 0},
      {{1, 0}, +1, 0, "t3", 0},  // over two hidden tiles
      {{1, 3}, -1, 0, "t0", 0},
      {{2, 1}, +1, 0, "t6", 1},  // the last one is hidden: asks for more, the focus stays
      {{2, 2}, 0, +1, "t0", 0},  // up to a hidden control: the nearest visible one before it
      {{1, 4}, 0, -1, "t6", 0},  // clamped to a hidden control: the nearest visible one before
  };
  for (const Case& c : cases) {
    refreshes = 0;
    m->pos = c.from;
    if (c.x) SwipeX(c.x);
    if (c.y) SwipeY(c.y);
    EXPECT_EQ(Focused(), c.to) << FocusPosText(c.from) << " x " << c.x << " y " << c.y;
    EXPECT_EQ(refreshes, c.refreshes) << FocusPosText(c.from);
  }
}

TEST_F(FullFixture, MovesAndClicksWaitForTheRowsAndHidingForgetsTheBuild) {
  CategoryPage({"All"}, 3);
  SwipeX(+1);
  Tap();
  EXPECT_TRUE(calls.empty()) << "nothing built yet";
  Build();
  m->pos = {1, 1};
  Tap();
  EXPECT_EQ(calls.back(), "click t1");
  SwipeY(-1);
  EXPECT_TRUE(m->isRefreshData);

  page->SetActive(false);
  EXPECT_FALSE(m->isInitSucceed);
  EXPECT_FALSE(m->isRefreshData);
  calls.clear();
  Build();  // nobody listens while hidden
  EXPECT_FALSE(m->isInitSucceed);
  page->SetActive(true);
  MsgKey::Send(engine.Bus(), MsgKey::ShowPanel, AssetType::MOVIE);
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(calls, (Calls{"enter t1"})) << "ShowPanel shows the focus again";
}

TEST_F(FullFixture, APageShownInCursorModeHasNoListeners) {
  CategoryPage({"All"}, 3);
  MirelRaycaster* raycaster = engine.GetScene().CreateNode("Raycaster")->AddComponent<MirelRaycaster>();
  raycaster->IsLockScreen = false;
  page->SetActive(false);
  page->SetActive(true);
  Build();
  EXPECT_FALSE(m->isInitSucceed);
  EXPECT_TRUE(m->mirel_Button.empty());
  FullLayout own;  // rows a page made itself are taken in either mode
  own.rows = {ControlsOf(*page->FindChild(kContent), Inactive::Exclude)};
  m->Apply(own);
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(FullFixture, ATypePickedElsewhereTakesTheFocusAfterTheNextBuild) {
  Node* title = Path(kTitle);
  Line(title, "Kinds", {"Film", "Read"});
  Line(title, "Types", {"All", "War", "Love"});
  AddControl(Path(kContent), "t0");
  MsgKey::Send(engine.Bus(), MsgKey::SelectMovieType, 1);
  Build();
  EXPECT_EQ(Focused(), "Love");
  MsgKey::Send(engine.Bus(), MsgKey::SelectOtherTitleType, 0);
  Build();
  EXPECT_EQ(Focused(), "Read");
  EXPECT_FALSE(m->callWaitAssetLoadSucceed);
  MsgKey::Send(engine.Bus(), MsgKey::SelectOtherTitleType, 7);  // no such button: the focus stays
  Build();
  EXPECT_EQ(Focused(), "Read");
}

TEST_F(FullFixture, SetLastAndNextBtnStepsAwayFromAPagerButtonJustHidden) {
  Node* pager = Line(page, "Pager", {"Last", "Page1", "Page2", "Next"});
  FullLayout rows;
  rows.rows = {ControlsOf(*pager, Inactive::Exclude)};
  rows.focus = FullFocus::EnterAt;
  m->Apply(rows);
  m->pos = {0, 2};
  m->SetLastAndNextBtn(true, true);
  EXPECT_EQ(Focused(), "Page2");
  m->SetLastAndNextBtn(true, false);
  EXPECT_EQ(Focused(), "Page1");
  m->SetLastAndNextBtn(false, true);
  EXPECT_EQ(Focused(), "Page2");
}

TEST_F(FullFixture, ScrollingKeepsTheFocusedRowInTheBandAndIsOffWithoutAContent) {
  CategoryPage({"All"}, 15);
  Node* content = page->FindChild(kContent);
  // Rows of tiles 200 px apart going down the display from y = 600.
  for (int i = 0; i < content->ChildCount(); ++i)
    content->Child(i)->SetPosition({300.0f + static_cast<float>(i % 5) * 300.0f, 600.0f - static_cast<float>(i / 5) * 200.0f});
  Build();
  m->pos = {3, 0};  // display height 200, below minY 270
  Step(2);
  EXPECT_EQ(content->anchoredPosition.y, 0) << "no scrollContent: no scrolling";

  m->scrollContent = content;
  Step(20);
  EXPECT_NEAR(content->anchoredPosition.y, 70, 0.5f);
  m->pos = {1, 0};
  Step(20);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f) << "back down, never past the top";
}

TEST_F(FullFixture, AScopeGivesThePagesRowsBackExactly) {
  CategoryPage({"All"}, 6);
  Build();
  m->pos = {2, 0};
  Node* dialog = Line(page, "Dialog", {"Yes", "No"});
  {
    FocusScope scope = FocusScope::Open(*m, FocusLayoutFrom({NodeRef(dialog)}, dialog->Child(1), ""));
    EXPECT_EQ(Focused(), "No");
    SwipeX(-1);
    EXPECT_EQ(Focused(), "Yes");
  }
  EXPECT_EQ(m->pos, (FocusPos{2, 0}));
  EXPECT_EQ(Focused(), "t5");
  EXPECT_EQ(m->contentLine, 1);
}

}  // namespace
}  // namespace mirel::focus_test
