// The home page loaded from its layout on a small portal: records sorted into the carousel and
// the rows, entering and leaving with LockReturn and the panel events, the exit confirmation,
// the module buttons and the focus grid, stepped on a manual clock.

#include "film/AssetListFocus.h"
#include "home/HomeRequest.h"
#include "home/UI_MainPanel.h"

#include <gtest/gtest.h>

#include "core/CallBackMgr.h"
#include "shell/ContentRoute.h"
#include "core/GameManager.h"
#include "support/AreaIn.h"
#include "core/PortalContext.h"
#include "user/UserArea.h"
#include "core/MsgKey.h"
#include "focus/TouchMove.h"
#include "platform/log/Log.h"
#include "home/UI_LoopIcon.h"
#include "ShellStack.h"
#include "TempPreferences.h"
#include "support/TouchpadSteps.h"
#include "platform/time/WallClock.h"

namespace mirel::testing {
namespace {

using Names = std::vector<std::string>;

// Name and content id are derived from the id, so record 5 is titled with a 5 and has content id
// "105". The tests recognise a tile's record by that title.
BaseAsset_HomePtr Record(int id, int plate, int location, AssetType type = AssetType::MOVIE) {
  auto r = std::make_shared<BaseAsset_Home>();
  r->id = id;
  r->plateLocation = plate;
  r->location = location;
  r->type = type;
  r->name = "推荐" + std::to_string(id);
  r->contentId = std::to_string(100 + id);
  r->contentType = "1";
  return r;
}

std::vector<int> Ids(const BaseAssetList& list) {
  std::vector<int> ids;
  for (const auto& r : list) ids.push_back(r->id);
  return ids;
}

// The GameManager owns its hooks, so the count lives in the fixture and is reached by pointer.
struct QuitHooks : GameManagerHooks {
  int* quits;
  explicit QuitHooks(int* q) : quits(q) {}
  void QuitApplication() override { ++*quits; }
};

// Notes only that an area was opened, and which. Opening a single record is seen through the
// CallBackMgr callback of the fixture instead.
struct AreaRoute : ContentRoute {
  std::vector<int>* areas;
  int kind;
  AreaRoute(std::vector<int>* a, int k) : areas(a), kind(k) {}
  void OpenArea() override { areas->push_back(kind); }
  void OpenCategory(const std::string&) override {}
  void OpenContent(const std::shared_ptr<BaseAsset>&) override {}
};

// Loads the real home layout into a ShellStack and replaces what the page reaches outside itself
// with recorders: quits counts application exits, clicks and events take the reports, areas the
// content routes and opened the records. Arrive fills and shows the page, and most tests start
// with it. Swipe, Tap and Focused then work through the page's own TouchMove.
class HomePage : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<GameManager>(*prefs_.store, std::make_unique<QuitHooks>(&quits));
    // The portal gets a plain pointer while the fixture owns the manager, so TearDown clears the
    // pointer before it destroys the object.
    PortalOf(s.engine.Services()).game = game_.get();

    UI_BasePanel* page = s.loader.Load("home", s.manager);
    home = page ? page->GetNode().GetComponent<UI_MainPanel>() : nullptr;
    ASSERT_NE(home, nullptr) << "the home layout loads";
    // Loading the layout also has to register the page with the stack, because Arrive reaches it
    // through the manager and not through home.
    ASSERT_EQ(s.manager->mainPanel.Get(), home);
    home_->reports.homeItemClick = [this](const std::string& m) { clicks.push_back(m); };
    home_->reports.panelEvent = [this](const std::string& m, const std::string& start, const std::string& remark,
                                       UsageAction a) {
      // Each event becomes one string such as "HomePanel|homePanel|in". The start times go to a
      // list of their own, at the same index, since their text depends on the clock.
      events.push_back(m + "|" + remark + "|" + (a == UsageAction::In ? "in" : "out"));
      starts.push_back(start);
    };
    // One route per content kind, recording which area was opened.
    for (AssetType kind : {AssetType::MOVIE, AssetType::READ, AssetType::KTV, AssetType::APP}) {
      // The manager is given raw pointers. Each route has its own allocation, so growth of the
      // vector does not move it.
      routes_.push_back(std::make_unique<AreaRoute>(&areas, static_cast<int>(kind)));
      s.manager->SetContentRoute(kind, routes_.back().get());
    }
    CallBackMgr::ShowAssetContentPanel = [this](std::shared_ptr<BaseAsset> a) { opened.push_back(a ? a->id : -1); };
  }
  void TearDown() override {
    CallBackMgr::ClearAll();
    PortalOf(s.engine.Services()).game = nullptr;
    game_.reset();
  }

  // The home records arrive: the page is filled and pushed, as at start.
  void Arrive(const BaseAsset_HomeList& records) {
    // The cast holds because SetUp checked that the main panel is home. The records are captured
    // by reference; the caller's list lives until Arrive returns, which covers the two frames as
    // well.
    s.manager->ShowMainAssets([&](UI_BasePanel& page) { static_cast<UI_MainPanel&>(page).Init(records); });
    s.Frames(2);
  }
  std::string Title(const Ref<SubItemButton>& tile) { return tile->M_Name()->text; }
  Names Titles(const std::vector<Ref<SubItemButton>>& row) {
    Names names;
    for (const auto& t : row) names.push_back(Title(t));
    return names;
  }
  TouchMove& Touch() { return *home->touchMove.Get(); }
  // TouchMove keeps a row and column, and ControlAt looks them up in its rows, so this follows
  // whichever rows are active, the page's or the exit confirmation's.
  BasePointerHandler* Focused() { return ControlAt(Touch().mirel_Button, Touch().pos); }
  // A dx of 1 moves right and -1 left; a dy of -1 moves down a row and 1 moves up.
  void Swipe(int dx, int dy) { SwipeStep(s, dx, dy); }
  void Tap() { TapStep(s); }

  ShellStack s;
  AreaIn<HomeArea> home_{s.engine.Services()};
  TempPreferences prefs_;
  std::unique_ptr<GameManager> game_;
  UI_MainPanel* home = nullptr;
  int quits = 0;
  Names clicks, events, starts;
  std::vector<int> areas, opened;
  std::vector<std::unique_ptr<AreaRoute>> routes_;
};

TEST_F(HomePage, EveryTextIsReadableOnTheGlassesAndEveryPictureLoaded) {
  // Inactive nodes are included, so the hidden exit confirmation is checked as well.
  for (Text* text : home->GetNode().GetComponentsInChildren<Text>(Inactive::Include))
    EXPECT_GE(text->fontSize, 28) << text->GetNode().Path();
  for (Image* image : home->GetNode().GetComponentsInChildren<Image>(Inactive::Include)) {
    // An image may have no sprite name, as a plain colour or a picture set later; only a named one
    // must have loaded.
    if (!image->spriteName.empty()) {
      EXPECT_NE(image->sprite, nullptr) << image->spriteName;
    }
  }
}

// Plate 1 is split by location: exactly 1 goes to the carousel and any other value here, 0
// included, to row 1. Plates 2 to 4 go to the row of their number whatever the location, and other
// plates are dropped.
TEST_F(HomePage, SortsRecordsIntoTheCarouselAndTheRowsByPlateAndLocation) {
  struct Case {
    int plate, location;
    int place;  // 0 carousel, 1-4 row, -1 not shown
  } cases[] = {{1, 1, 0}, {1, 2, 1}, {1, 0, 1}, {1, 9, 1}, {2, 1, 2}, {2, 7, 2}, {3, 1, 3},
               {4, 4, 4}, {0, 1, -1}, {5, 1, -1}, {-1, 1, -1}};
  BaseAsset_HomeList records;
  // The index of the case serves as the record's id, which is how the checks below find it again.
  for (int i = 0; i < int(std::size(cases)); ++i) records.push_back(Record(i, cases[i].plate, cases[i].location));
  HomeAreas areas = UI_MainPanel::Distribute(records);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    auto has = [i](const BaseAssetList& l) {
      return std::any_of(l.begin(), l.end(), [i](const BaseAssetPtr& r) { return r->id == i; });
    };
    EXPECT_EQ(has(areas.carousel), c.place == 0) << "plate " << c.plate << " location " << c.location;
    // Rows are numbered from 1 in the cases but stored from 0. The inner check also shows that a
    // record is in no second row.
    for (int row = 1; row <= 4; ++row)
      EXPECT_EQ(has(areas.rows[row - 1]), c.place == row) << "plate " << c.plate << " location " << c.location;
  }
  // These are the cases with locations 2, 0 and 9, so the row is not sorted by location.
  EXPECT_EQ(Ids(areas.rows[0]), (std::vector<int>{1, 2, 3})) << "in the server's order";
}

TEST_F(HomePage, FillsEachRowFromItsLastRecordAndNeverTheLastTileOfRowThree) {
  ASSERT_EQ(home->Btns_03.size(), 4u);
  // Read before any record arrives, so it is the title from the layout that must survive both
  // fills.
  const std::string fixed = Title(home->Btns_03[3]);
  BaseAsset_HomeList records;
  // Five records meet three free tiles. Filling starts from the end of the list, so 5, 4 and 3 are
  // shown, and 1 and 2 find no place.
  for (int id = 1; id <= 5; ++id) records.push_back(Record(id, 3, id));
  records.push_back(Record(11, 1, 2));
  records.push_back(Record(12, 1, 3));
  Arrive(records);
  EXPECT_EQ(Titles(home->Btns_03), (Names{"推荐5", "推荐4", "推荐3", fixed}));
  EXPECT_EQ(Titles(home->Btns_01).at(0), "推荐12");
  EXPECT_EQ(Titles(home->Btns_01).at(1), "推荐11");
  EXPECT_EQ(home->Btns_03[0]->M_Type, AssetType::MOVIE);
  EXPECT_EQ(home->Btns_03[0]->M_Data->id, 5);

  // Fewer records later: the tiles beyond them keep what they showed.
  Arrive({Record(21, 3, 1), Record(31, 1, 2, AssetType::READ)});
  EXPECT_EQ(Titles(home->Btns_03), (Names{"推荐21", "推荐4", "推荐3", fixed}));
  EXPECT_EQ(Titles(home->Btns_01).at(0), "推荐31");
  EXPECT_EQ(Titles(home->Btns_01).at(1), "推荐11");
  EXPECT_EQ(home->Btns_01[0]->M_Type, AssetType::READ) << "the tile opens the record's own kind";
}

TEST_F(HomePage, TheCarouselTakesThePlateOneLocationOneRecordsAndATileOpensItsRecord) {
  BaseAsset_HomeList records;
  for (int id = 1; id <= 12; ++id) records.push_back(Record(id, 1, 1));
  // The only record of plate 2, so it lands on the first tile of row 2 and must stay out of the
  // carousel's twelve.
  records.push_back(Record(40, 2, 1));
  Arrive(records);
  UI_LoopIcon& loop = *home->M_LoopPanel.Get();
  EXPECT_EQ(loop.PosterCount(), 8);
  EXPECT_EQ(loop.points.size(), 8u);
  EXPECT_EQ(loop.m_Assets.size(), 12u);
  EXPECT_TRUE(loop.LoopRunning()) << "entering the page starts the carousel";
  // The tile's inner button is clicked directly, without the focus or the cursor.
  home->Btns_02[0]->M_Btn()->OnPointerClick({0, 0});
  EXPECT_EQ(opened, std::vector<int>{40});
}

TEST_F(HomePage, EnteringLocksReturnAndReportsThePageLeavingUnlocksAndReportsTheSameStart) {
  // A fixed clock makes the start time reproducible. The scope object is declared after the clock,
  // so it is gone before the clock it refers to.
  const ManualWallClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  const WallClock::Scoped fixedClock(clock);
  // Cleared first, so that the true found below can only come from showing the page.
  s.manager->isClickFilm = false;
  Arrive({Record(1, 1, 1)});
  EXPECT_TRUE(home->IsEnter);
  EXPECT_TRUE(home->LockReturn);
  EXPECT_TRUE(s.manager->isClickFilm);
  ASSERT_EQ(events, Names{"HomePanel|homePanel|in"});
  EXPECT_EQ(starts[0], home->M_StartTime);
  EXPECT_FALSE(starts[0].empty());

  // Showing another panel is what makes the home page leave; its second event must carry the start
  // time of the first.
  RecordingPanel* page = s.AddPanel("Page");
  s.manager->ShowPanel(page);
  EXPECT_FALSE(home->IsEnter);
  EXPECT_FALSE(home->LockReturn);
  EXPECT_FALSE(home->M_LoopPanel->LoopRunning()) << "a hidden carousel does not loop";
  EXPECT_EQ(events, (Names{"HomePanel|homePanel|in", "HomePanel|homePanel|out"}));
  EXPECT_EQ(starts[1], starts[0]);
  // The start time is emptied only after the leaving report has used it.
  EXPECT_TRUE(home->M_StartTime.empty());

  // Return on the other page goes back to home, which enters again and takes the return lock once
  // more.
  s.manager->OnReturnClick();
  EXPECT_TRUE(home->IsEnter);
  EXPECT_TRUE(home->LockReturn);
  EXPECT_TRUE(home->M_LoopPanel->LoopRunning());
}

TEST_F(HomePage, ReturnAtHomeTogglesTheExitConfirmationAndItsButtonsQuitOrHideIt) {
  Arrive({Record(1, 1, 1)});
  // Taken before the confirmation opens, as a baseline for the later comparison.
  const uint64_t changes = s.raycaster->UiChangeCount();
  s.manager->OnReturnClick();
  EXPECT_TRUE(home->ExitShown());
  EXPECT_EQ(s.StackNames(), Names{"MainPanel"}) << "return at home never pops it";
  EXPECT_EQ(Focused(), home->exitCancel.Get()) << "the focus goes to the harmless choice";
  s.manager->OnReturnClick();
  EXPECT_FALSE(home->ExitShown());
  EXPECT_GT(s.raycaster->UiChangeCount(), changes) << "the cursor is told the elements changed";
  EXPECT_EQ(Focused(), home->M_LoopPanel.Get()) << "the page gets its focus back";

  // Called on the page itself this time, which toggles the confirmation just as the manager's
  // return does. The focus begins on cancel, so left reaches confirm and right comes back before
  // the tap.
  home->OnReturnClick();
  Swipe(-1, 0);
  EXPECT_EQ(Focused(), home->exitConfirm.Get());
  Swipe(1, 0);
  Tap();
  EXPECT_FALSE(home->ExitShown()) << "cancel hides it";
  EXPECT_EQ(quits, 0);
  // Cancel only hid the confirmation, so it opens again with cancel focused, and one swipe left is
  // enough to reach confirm.
  home->OnReturnClick();
  Swipe(-1, 0);
  Tap();
  EXPECT_EQ(quits, 1) << "confirm ends the application";
}

TEST_F(HomePage, ModuleButtonsReportTheClickAndOpenTheirArea) {
  Arrive({Record(1, 1, 1)});
  // Names and buttons are parallel lists: the position of a name is used below as the index of its
  // button, so their lengths have to agree.
  ASSERT_EQ(home->ModuleButtons.size(), home->ModuleNames.size());
  struct Case {
    const char* module;
    // The numbers are the AssetType values under which SetUp registered the routes, so "Film" must
    // reach the route for MOVIE.
    int kind;  // -1: not a content area
  } cases[] = {{"Film", 1}, {"KTV", 3}, {"Read", 2}, {"APP", 4}, {"Search", -1}, {"User", -1}};
  // The search area counts its openings; the user area is the portal's own.
  struct Searches : SearchOperations {
    int shown = 0;
    void ShowSelectPanel(int, const std::string&, const std::string&) override {}
    void ShowSearchPanel() override { ++shown; }
  } search;
  UserArea user(PortalOf(s.engine.Services()));
  // Set before the clicks, as the Search and User buttons go to these operations and not to a
  // content route.
  s.manager->SetAreaOperations({.search = &search, .user = &user});
  for (const Case& c : cases) {
    auto at = std::find(home->ModuleNames.begin(), home->ModuleNames.end(), c.module);
    ASSERT_NE(at, home->ModuleNames.end()) << c.module;
    // Emptied for each case, so a module without a content area must leave the list empty and one
    // with an area must add exactly one entry.
    areas.clear();
    home->ModuleButtons[size_t(at - home->ModuleNames.begin())]->OnPointerClick({0, 0});
    EXPECT_EQ(clicks.back(), c.module);
    EXPECT_EQ(areas, c.kind < 0 ? std::vector<int>{} : std::vector<int>{c.kind}) << c.module;
  }
  EXPECT_EQ(search.shown, 1);
  EXPECT_TRUE(s.manager->LoginPromptShown()) << "the user page asks for a login first";
  areas.clear();
  home->Btns_03[3]->M_Btn()->OnPointerClick({0, 0});
  EXPECT_EQ(areas, std::vector<int>{1}) << "the fixed tile of row 3 opens the film area";
}

TEST_F(HomePage, SwipesMoveTheFocusOverModulesCarouselAndTheFourRows) {
  BaseAsset_HomeList records;
  for (int id = 1; id <= 4; ++id) records.push_back(Record(id, 2, id));
  Arrive(records);
  const FocusRows& rows = Touch().mirel_Button;
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].size(), 6u) << "the module buttons";
  EXPECT_EQ(rows[1].size(), 1u) << "the carousel";
  // Focus rows 0 and 1 are the modules and the carousel, so row 1 of the page is focus row 2.
  for (int r = 2; r < 6; ++r) EXPECT_EQ(rows[size_t(r)].size(), 4u) << "row " << r - 1;
  EXPECT_EQ(Focused(), home->M_LoopPanel.Get()) << "the focus starts on the carousel";
  EXPECT_TRUE(home->M_LoopPanel->mouseIsEnter);

  Swipe(0, -1);  // down: the first tile of row 1
  EXPECT_EQ(Focused(), home->Btns_01[0]->M_Btn());
  EXPECT_FALSE(home->M_LoopPanel->mouseIsEnter);
  Swipe(0, -1);  // row 2
  // One tile to the right in row 2. Its four records are shown as 4, 3, 2, 1, so the second tile
  // holds record 3.
  Swipe(1, 0);
  EXPECT_EQ(Focused(), home->Btns_02[1]->M_Btn());
  Tap();
  EXPECT_EQ(opened, std::vector<int>{3}) << "row 2 shows its records from the last one";
  // Three swipes up lead from row 2 to row 1, then the carousel, then the modules. The carousel
  // has a single column, so the column reached in row 2 is not kept and the first module gets the
  // focus.
  Swipe(0, 1);
  Swipe(0, 1);
  Swipe(0, 1);
  EXPECT_EQ(Focused(), home->ModuleButtons[0].Get()) << "up from the carousel: the modules";
  Swipe(1, 0);
  Tap();
  // The tap on the record tile made no module report, so this one click is the whole list.
  EXPECT_EQ(clicks, Names{"KTV"});
}

// The rows the page's layout names are the rows the category pages' recommendation build
// makes for this page from its children, so every move stays as it was.
TEST_F(HomePage, TheFocusRowsItsLayoutNamesAreTheOnesTheBuilderMadeFromItsChildren) {
  Arrive({Record(1, 1, 1)});
  // Without this check the comparison could pass by setting the builder's rows against themselves.
  ASSERT_TRUE(Touch().LayoutGiven());
  const FocusRows given = Touch().mirel_Button;
  const FocusPos start = Touch().pos;
  // Built from the children of the same node, so both results point at the same controls and can
  // be compared by address.
  const AssetListRows built = AssetListFocusRows(Touch().GetNode());
  // A value of -1 is required before the rows are compared.
  ASSERT_EQ(built.waiting, -1);
  ASSERT_EQ(given.size(), built.rows.size());
  for (size_t r = 0; r < given.size(); ++r) {
    // The lengths are asserted first because the inner loop indexes both rows with the same
    // column.
    ASSERT_EQ(given[r].size(), built.rows[r].size()) << "row " << r;
    for (size_t c = 0; c < given[r].size(); ++c)
      EXPECT_EQ(given[r][c].Get(), built.rows[r][c].Get()) << "row " << r << " column " << c;
  }
  EXPECT_EQ(start, (FocusPos{1, 0})) << "the carousel";
}

}  // namespace
}  // namespace mirel::testing
