// The panel focus manager's builders over small fixture scenes named by the pages' child paths:
// the history page and its focus repair after deleting, the hot and topic pages, the detail
// pages' pickers and score dialog, the singer page and the app page.

#include <functional>
#include <string>
#include <vector>

#include "FocusFixture.h"
#include "core/StrPath.h"
#include "focus/Touch_Full.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;

// Puts a Touch_Full on the page. A test adds controls under the child paths a builder looks for,
// starts the build by a message or a direct call, and reads the result through RowNames and
// Focused. The helpers are made public because the lambdas of the case table reach them through a
// FullBuilders reference, which protected access from a derived test class does not allow.
class FullBuilders : public FocusFixture {
 public:  // the scene helpers, for the case tables' lambdas
  using FocusFixture::AddControl;
  using FocusFixture::AddNode;
  using FocusFixture::page;
  using FocusFixture::Path;
  Touch_Full* m = nullptr;
  FullBuilders() { m = page->AddComponent<Touch_Full>(); }

  void Controls(Node* parent, const std::vector<std::string>& names) {
    for (const auto& n : names) AddControl(parent, n);
  }
  Names RowNames() const { return NamesOf(m->mirel_Button); }
  // Gives "-" when the position holds no control, so a lost focus shows up as a failed comparison
  // and not as a null access.
  std::string Focused() const {
    BasePointerHandler* c = ControlAt(m->mirel_Button, m->pos);
    return c ? c->GetNode().Name() : "-";
  }
};

// ---- history ---------------------------------------------------------------------------------

class HistoryPage : public FullBuilders {
 protected:
  // Set by Page and used by Delete, so Page has to run first.
  Node* items = nullptr;
  // Three type tabs, the two delete buttons, and `records` records in rows of five.
  void Page(int records) {
    Controls(Path(StrPath::userRecordTitlePath), {"Film", "Read", "Song"});
    AddControl(Path("Panel"), "DeleteAll");
    AddControl(Path("Panel"), "DeleteActive");
    items = Path(StrPath::userRecordContentPath);
    for (int i = 0; i < records; ++i) AddControl(items, "r" + std::to_string(i));
    MsgKey::Send(engine.Bus(), MsgKey::UserRecord);
  }
  // `record` is an index among the records present now. The step has to come before the message,
  // or the repair would still count the destroyed record. The message carries false for a single
  // record and true when all were deleted.
  void Delete(int record) {
    items->Child(record)->Destroy();
    Step();  // the list drops it at the end of the frame
    MsgKey::Send(engine.Bus(), MsgKey::DeleteRecord, false);
  }
};

TEST_F(HistoryPage, RowZeroHoldsTheTabsThenDeleteAllThenDeleteModeAndTheFirstBuildFocusesIt) {
  Page(7);
  EXPECT_EQ(RowNames(), (Names{{"Film", "Read", "Song", "DeleteAll", "DeleteActive"},
                               {"r0", "r1", "r2", "r3", "r4"},
                               {"r5", "r6"}}));
  // The index of the first content row: row 0 is the title row, so the records begin at 1.
  EXPECT_EQ(m->contentLine, 1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_EQ(calls.back(), "enter Film");
}

// With six records r5 stands alone at (2,0); once it is gone row 2 is gone too, and the focus goes
// back to r4 at (1,4). With seven, deleting r2 at (1,2) moves r3 into that place, so the position
// stays and only the control changes. Without records only row 0 is left, and its last control
// gets the focus.
TEST_F(HistoryPage, DeletingRepairsTheFocus) {
  struct Case {
    const char* what;
    int records;
    FocusPos focus;
    int deleted;  // -1: all
    std::string to;
  } cases[] = {
      {"the last record of a row: the record before it", 6, {2, 0}, 5, "r4"},
      {"a record in the middle: the one that moved into its place", 7, {1, 2}, 2, "r3"},
      {"the only record: the last control of row 0", 1, {1, 0}, 0, "DeleteActive"},
      {"all of them: from delete-all to delete mode", 4, {1, 1}, -1, "DeleteActive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one page and one manager. The old children must be gone, which takes the
    // step, before Page fills the same paths again.
    page->DestroyChildren();
    Step();
    Page(c.records);
    // Has to follow Page, because a build can set the focus itself.
    m->pos = c.focus;
    if (c.deleted >= 0) {
      Delete(c.deleted);
    } else {
      items->DestroyChildren();
      Step();
      MsgKey::Send(engine.Bus(), MsgKey::DeleteRecord, true);
    }
    EXPECT_EQ(Focused(), c.to);
    EXPECT_EQ(calls.back(), "enter " + c.to);
  }
}

// ---- pages with fixed child paths --------------------------------------------------------------

TEST_F(FullBuilders, TheHotPageBuildsOneTitleRowAndItsTilesOnHotMovie) {
  Controls(Path(StrPath::HOTchildTitlePath), {"War", "Love"});
  Node* tiles = Path(StrPath::HOTchildContentPath);
  for (int i = 0; i < 6; ++i) AddControl(tiles, "h" + std::to_string(i));
  // Set before the message, because the build cuts the tiles by it: six tiles give a row of four
  // and a row of two.
  m->columnCount = 4;
  MsgKey::Send(engine.Bus(), MsgKey::HotMovie, ActiveType::HOT);
  EXPECT_EQ(RowNames(), (Names{{"War", "Love"}, {"h0", "h1", "h2", "h3"}, {"h4", "h5"}}));
  EXPECT_EQ(m->contentLine, 1);
  EXPECT_EQ(Focused(), "War");
}

// The list is still empty when the message is sent. That f0 is found all the same shows that the
// children are read in the next step, and until then the manager does not count as built.
TEST_F(FullBuilders, FavouritesBuildOneFrameLater) {
  Controls(Path(StrPath::userCollectTitlePath), {"Film", "Read"});
  Node* items = Path(StrPath::userCollectContentPath);
  MsgKey::Send(engine.Bus(), MsgKey::UserCollect);
  AddControl(items, "f0");  // laid out in the same frame, before the build
  EXPECT_FALSE(m->isInitSucceed);
  Step();
  EXPECT_EQ(RowNames(), (Names{{"Film", "Read"}, {"f0"}}));
  EXPECT_TRUE(m->isInitSucceed);
}

// Only the first three tiles of a line are taken, so b3 is left out. The hidden b2 keeps its
// column, but a swipe right from b1 finds nothing to show beyond it. The second load leaves the
// rows as they are, without a3, and only enters the focused control again.
TEST_F(FullBuilders, TheTopicEntryPageTakesThreeAndThreeOnItsFirstShowingOnly) {
  Node* line1 = AddNode(page, "Line1");
  Controls(line1, {"a0", "a1", "a2"});
  Node* line2 = AddNode(page, "Line2");
  Controls(line2, {"b0", "b1", "b2", "b3"});
  line2->Child(2)->SetActive(false);  // hidden tiles count (they are filled later)
  m->LoadSpeciaContenPanel();
  EXPECT_EQ(RowNames(), (Names{{"a0", "a1", "a2"}, {"b0", "b1", "b2"}}));
  m->pos = {1, 1};
  SwipeX(+1);
  EXPECT_EQ(Focused(), "b1") << "the hidden tile is passed over: the end, and the focus stays";
  page->SetActive(false);
  page->SetActive(true);
  AddControl(line1, "a3");
  m->LoadSpeciaContenPanel();
  EXPECT_EQ(RowNames().size(), 2u);
  EXPECT_EQ(RowNames()[0].size(), 3u) << "not rebuilt";
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(calls.back(), "enter b1");
}

// Each case lays out a small scene, calls one builder directly and compares the rows, the focused
// control and the last pointer call. The expected focus is not always the first control.
TEST_F(FullBuilders, RowsOfTheOtherPages) {
  struct Case {
    const char* what;
    std::function<void(FullBuilders&)> scene;
    std::function<void(Touch_Full&)> build;
    Names rows;
    std::string focused;  // "-": nothing entered
  } cases[] = {
      {"topic window",
       [](FullBuilders& f) { f.Controls(f.Path("Panel/ContentPanel/itemRoot"), {"Prev", "i0", "i1", "Next"}); },
       [](Touch_Full& t) { t.LoadSpeciaContenDetails(); }, Names{{"Prev", "i0", "i1", "Next"}}, "Prev"},
      {"score dialog",
       [](FullBuilders& f) {
         Node* d = f.AddNode(f.page, "Dialog");
         f.Controls(f.AddNode(d, "Title"), {"Close"});
         f.Controls(f.AddNode(d, "Stars"), {"s1", "s2", "s3"});
         // An element without controls must not leave an empty row behind: two rows are expected
         // from three children. The focus starts on the second star, at (1,1).
         f.AddNode(d, "Empty");
       },
       [](Touch_Full& t) { t.LoadAssetDetails_Score(); }, Names{{"Close"}, {"s1", "s2", "s3"}}, "s2"},
      {"episode index",
       [](FullBuilders& f) {
         Node* d = f.AddNode(f.page, "List");
         f.Controls(f.AddNode(d, "Ranges"), {"1-20", "21-40"});
         f.Controls(f.AddNode(d, "Pager"), {"Last", "Next"});
       },
       [](Touch_Full& t) { t.LoadAssetDetails_TVListPanel_Index(); }, Names{{"1-20", "21-40"}, {"Last", "Next"}},
       "1-20"},
      {"chapter names: cut when at least columnCount, else one row each",
       [](FullBuilders& f) {
         // Six names are enough to be cut, into five and one. The pager has only two controls, so
         // Last and Next get a row each.
         Node* d = f.AddNode(f.page, "List");
         f.Controls(f.AddNode(d, "Names"), {"c1", "c2", "c3", "c4", "c5", "c6"});
         f.Controls(f.AddNode(d, "Pager"), {"Last", "Next"});
       },
       [](Touch_Full& t) { t.LoadAssetDetails_ReadListPanel(); },
       Names{{"c1", "c2", "c3", "c4", "c5"}, {"c6"}, {"Last"}, {"Next"}}, "c1"},
      {"singer page",
       [](FullBuilders& f) {
         // The two buttons stand directly on the page and form row 0, yet the focus starts on the
         // first song, at (1,0).
         f.Controls(f.page, {"PlayAll", "OrderList"});
         f.Controls(f.Path("SongList"), {"s1", "s2", "s3", "s4", "s5", "s6"});
       },
       [](Touch_Full& t) { t.OnSingerContents(); },
       Names{{"PlayAll", "OrderList"}, {"s1", "s2", "s3", "s4", "s5"}, {"s6"}}, "s1"},
      {"app page",
       [](FullBuilders& f) { f.Controls(f.Path("Contents"), {"Start", "shot1", "shot2"}); },
       [](Touch_Full& t) { t.LoadContentPanel_App(); }, Names{{"Start"}, {"shot1", "shot2"}}, "Start"},
      {"enlarged screenshots",
       [](FullBuilders& f) {
         // The rows do not follow the child order: Complete, the middle child, gets row 0, and the
         // two arrows share row 1, where the focus starts on the right one, at (1,1).
         Node* big = f.AddNode(f.page, "Big");
         f.Controls(big, {"Left_Btn", "Complete", "Right_Btn"});
       },
       [](Touch_Full& t) { t.LoadContentPanel_App_EnLargelmage(); }, Names{{"Complete"}, {"Left_Btn", "Right_Btn"}},
       "Right_Btn"},
      {"karaoke history",
       [](FullBuilders& f) {
         // Controls from two places make up the single title row: first the tabs, then the two
         // buttons of the song list. The songs follow as content.
         f.Controls(f.Path(StrPath::userRecordTitlePath), {"Sung", "Liked"});
         f.AddControl(f.Path("SongList"), "PlayAll");
         f.AddControl(f.Path("SongList"), "DelAll");
         f.Controls(f.Path("SongList/SongItems"), {"k1", "k2"});
       },
       [](Touch_Full& t) { t.GetKTVRecord(); }, Names{{"Sung", "Liked", "PlayAll", "DelAll"}, {"k1", "k2"}}, "Sung"},
      {"user page",
       [](FullBuilders& f) { f.Controls(f.Path("Panel"), {"History", "Favourites", "Logout"}); },
       [](Touch_Full& t) { t.LoadUserPanel(); }, Names{{"History", "Favourites", "Logout"}}, "History"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->DestroyChildren();
    Step();
    // The manager is kept from case to case, so the focus of the previous one, such as (1,1) after
    // the enlarged screenshots, must not reach the next build.
    m->pos = {0, 0};
    calls.clear();
    c.scene(*this);
    c.build(*m);
    EXPECT_EQ(RowNames(), c.rows);
    EXPECT_EQ(Focused(), c.focused);
    if (c.focused != "-") {
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back(), "enter " + c.focused);
    }
    EXPECT_TRUE(m->isInitSucceed);
  }
}

// The second argument of FocusLayoutFrom is the control to start on: g2, the last of its row, gets
// the focus as soon as the layout is set.
TEST_F(FullBuilders, APageMayHandOverItsOwnLayoutWithTitleRows) {
  Node* tabs = AddNode(page, "Tabs");
  Controls(tabs, {"A", "B"});
  Node* grid = AddNode(page, "Grid");
  Controls(grid, {"g0", "g1", "g2"});
  // Marks B as the selected tab. As it is not the first of its row, landing on it cannot be
  // mistaken for landing on column 0.
  tabs->Child(1)->GetComponent<FakeControl>()->isOn = true;
  FocusLayout layout = FocusLayoutFrom({NodeRef(tabs), NodeRef(grid)}, grid->Child(2), "");
  // Makes the row of tabs a title row, which is what the move up at the end relies on; it has to
  // be set before the layout is handed over.
  layout.titleRows = 1;
  m->SetLayout(layout);
  EXPECT_EQ(Focused(), "g2");
  SwipeY(+1);
  EXPECT_EQ(Focused(), "B") << "the title rule: the selected tab";
}

}  // namespace
}  // namespace mirel::focus_test
