// The karaoke home opened from the home page's K歌 button, with its real page row and layout,
// filled by content routing from the reference server.

#include <gtest/gtest.h>

#include <atomic>

#include "app/RoutingStage.h"
#include "search/SearchArea.h"
#include "controls/Mirel_Button.h"
#include "controls/Mirel_TypeButton.h"
#include "film/UI_AssetLine.h"
#include "focus/TouchMove.h"
#include "ktv/UI_AssetListPanelKtv.h"
#include "ktv/UI_Shipindg.h"
#include "ktv/UI_SingerContents.h"
#include "search/UI_SelectPanel.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel::testing {
namespace {

// Drives the karaoke home page and checks what it shows, where focus starts and which page each
// button opens. Each test begins with Open(), which presses the karaoke type, waits for the loaded
// page to reach the top of the stack and keeps its TouchMove in touch. The tests then call click
// handlers or the manager directly and let the stage run through Settle, Pass or StepUntil. They
// read the outcome from the top page, the journal or the page's own fields.
class KtvHome : public RoutingStage {
 protected:
  // The player and filter pages are not among these names; the tests read those through
  // KtvPlayerShows and the journal.
  std::vector<std::string> RealRows() const override { return {kPageKtvList, kPageKtvSearch, kPageKtvDesk, kPageKtvSinger}; }

  UI_AssetListPanelKtv* Open() {
    manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::KTV));
    // Loaded is tested first because a null top page would otherwise equal a page that has not
    // loaded yet.
    EXPECT_TRUE(StepUntil([&] { return loader->Loaded(kPageKtvList) && manager->Top() == loader->Loaded(kPageKtvList); }));
    Settle();
    // The EXPECT above does not stop a failed opening, so null can come back and callers must
    // assert the result before using it.
    auto* page = dynamic_cast<UI_AssetListPanelKtv*>(loader->Loaded(kPageKtvList));
    if (page) {
      touch = page->root_AssetLine.Get()->GetComponent<TouchMove>();
      // The result of this wait is dropped; a test that relies on touch has to check it itself.
      StepUntil([&] { return touch && touch->isInitSucceed; });
    }
    return page;
  }
  template <typename T>
  static int Shown(const std::vector<Ref<T>>& slots) {
    int n = 0;
    // The && binds before the ?:, so an empty slot adds 0 without being dereferenced.
    for (const auto& s : slots) n += s && s->GetNode().ActiveSelf() ? 1 : 0;
    return n;
  }

  // Null until Open() has found the page; it belongs to the page's content node.
  TouchMove* touch = nullptr;
};

TEST_F(KtvHome, TheKgeButtonOpensThePageWithHotSingersCategoriesSongsAndZones) {
  UI_AssetListPanelKtv* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->M_Type, AssetType::KTV);
  EXPECT_EQ(page->GetPanelName(), "RecommendPanel_Ktv");
  EXPECT_TRUE(page->m_TypeBtns.empty()) << "no category bar on the karaoke page";
  ASSERT_TRUE(page->currentTypeId.has_value());
  // The hot row: six singers with their names.
  EXPECT_EQ(Shown(page->Items), 6);
  for (const auto& item : page->Items) EXPECT_FALSE(item->singerName->text.empty());
  // Up to five singer-category buttons, recommended songs and filled zone lines.
  EXPECT_GT(page->TypeTowBtn.size(), 0u);
  EXPECT_LE(page->TypeTowBtn.size(), 5u);
  EXPECT_GT(Shown(page->m_Buttons), 0);
  for (const auto& tile : page->m_Buttons)
    if (tile->GetNode().ActiveSelf()) {
      // Only active tiles are examined, so a hidden slot's data is never read.
      EXPECT_NE(tile->M_Data->location, 1) << "banner records stay off the grid";
    }
  ASSERT_GT(page->m_Lines.size(), 0u);
  // The lines are held weakly, so each must still exist as well as be built.
  for (const auto& weak : page->m_Lines) EXPECT_TRUE(weak.Get() && weak.Get()->IsBuilt);
  EXPECT_FALSE(page->FailureShown());
  // The badge counts the waiting songs (none for a new member); focus starts on the first singer.
  EXPECT_EQ(page->orderListText->text, "0");
  ASSERT_NE(touch, nullptr);
  // Asserted rather than expected because rows 0 and 1 are indexed next.
  ASSERT_GE(touch->mirel_Button.size(), 4u);
  EXPECT_EQ(touch->mirel_Button[0].size(), 2u) << "the search button and the badge";
  EXPECT_EQ(touch->mirel_Button[1].size(), 6u) << "the hot singers on one row";
  EXPECT_EQ(touch->pos.row, 1);
  EXPECT_EQ(touch->pos.column, 0);
  // A singer-category button opens the karaoke filter page with that category chosen on its
  // first line, which lists the same singer categories.
  std::optional<AssetKindList> kinds;
  // The test asks for the same list itself, to learn the id that belongs to the second button;
  // kinds stays empty until the answer arrives.
  DataHeader_NewKTV::GetAssetsType(page->Owner(), [&](const AssetKindList& k) { kinds = k; }, "2", std::nullopt);
  ASSERT_TRUE(StepUntil([&] { return kinds.has_value(); }));
  ASSERT_GE(kinds->size(), 2u);
  // Cleared so that the exact comparison below sees only what this click causes.
  Journal().clear();
  // The second button is pressed, so a page that ignored the choice and took the first category
  // would fail.
  page->TypeTowBtn[1]->OnPointerClick({0, 0});
  Pass(0.1f);
  EXPECT_EQ(TopName(), "select_3");
  // The vector must hold exactly one entry: a category id of 42 would give "Init 3 42 ", trailing
  // space included.
  EXPECT_EQ(JournalOf("select_3"), std::vector<std::string>{"Init 3 " + (*kinds)[1]->M_TargetId + " "});
}

TEST_F(KtvHome, TheSecondOpeningPushesTheKeptPageAskingOnlyForTheBadge) {
  UI_AssetListPanelKtv* page = Open();
  ASSERT_NE(page, nullptr);
  manager->OnReturnClick();
  Settle();
  ASSERT_EQ(TopName(), "home");
  // httplib calls the logger on its worker threads while the test thread reads the totals, hence
  // the atomics.
  std::atomic<int> content{0}, counts{0};
  // Installed after the first opening has settled, so the requests that filled the page are not
  // counted.
  Application().Http().set_logger([&](const httplib::Request& req, const httplib::Response&) {
    if (req.path.rfind("/test/", 0) == 0) return;
    // Any path other than the song count's goes to content, so one stray request of any kind
    // breaks the zero expected below.
    ++(req.path == DataHeader_NewKTV::URL_GetSingNum ? counts : content);
  });
  const size_t lines = page->m_Lines.size();
  manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::KTV));
  // Checked before any further step, so the page must be pushed within the click call itself.
  EXPECT_EQ(manager->Top(), page) << "pushed at once";
  Settle();
  EXPECT_EQ(content.load(), 0);
  EXPECT_EQ(counts.load(), 1) << "the badge is refreshed on every showing";
  EXPECT_EQ(page->m_Lines.size(), lines);
  EXPECT_EQ(Shown(page->Items), 6);
}

TEST_F(KtvHome, ASongTileOpensTheKaraokePlayer) {
  UI_AssetListPanelKtv* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_GT(Shown(page->m_Buttons), 0);
  SubItemButton* tile = page->m_Buttons[0].Get();
  const std::string name = tile->M_Data->name;
  Journal().clear();
  tile->GetNode().GetComponent<BasePointerHandler>()->OnPointerClick({0, 0});
  ASSERT_TRUE(StepUntil([&] { return TopName() == kPageKtvPlayer; }));
  const std::string player = KtvPlayerShows();
  // A prefix test: for a song named Moon the text must start with "Init Moon ", and the closing
  // space keeps Moonlight from matching.
  EXPECT_EQ(player.rfind("Init " + name + " ", 0), 0u) << player;
}

TEST_F(KtvHome, TheSearchButtonOpensTheSearchPageAndTheBadgeAFreshDeskEachTime) {
  UI_AssetListPanelKtv* page = Open();
  ASSERT_NE(page, nullptr);
  page->searchButton->OnPointerClick({0, 0});
  Settle();
  EXPECT_EQ(manager->Top(), loader->Loaded(kPageKtvSearch));
  manager->OnReturnClick();
  Settle();
  // The loop below presses the badge of this same page, so it has to be back on top first.
  ASSERT_EQ(manager->Top(), page);
  std::vector<UI_BasePanel*> desks;
  for (int i = 0; i < 2; ++i) {
    page->orderList->OnPointerClick({0, 0});
    Settle();
    desks.push_back(manager->Top());
    ASSERT_NE(dynamic_cast<UI_Shipindg*>(desks.back()), nullptr);
    manager->OnReturnClick();
    Settle();
  }
  EXPECT_NE(desks[0], desks[1]) << "a new desk for every opening";
  EXPECT_EQ(manager->Top(), page);
}

TEST_F(KtvHome, ASingerChosenOnTheFilterPageOpensTheSingersPage) {
  UI_AssetListPanelKtv* page = Open();
  ASSERT_NE(page, nullptr);
  SearchArea* search = PortalOf(engine.Services()).Area<SearchArea>();
  ASSERT_TRUE(search && search->openSinger) << "the search area points the filter page at the singer page";
  auto singer = std::make_shared<JsonDataDecode::Search_Singer>();
  singer->code = page->Items[0]->code;
  singer->name = page->Items[0]->singerName->text;
  // Calls the search area's handler directly with a record built from the first hot singer, so no
  // filter page has to be opened.
  search->openSinger(page->Owner(), singer);
  ASSERT_TRUE(StepUntil([&] { return dynamic_cast<UI_SingerContents*>(manager->Top()) != nullptr; }));
  EXPECT_NE(manager->Top(), page);
}

TEST_F(KtvHome, SwipesDownReachEveryZoneLineAndScrollThePageWithOneHighlight) {
  UI_AssetListPanelKtv* page = Open();
  ASSERT_NE(page, nullptr);
  Node* content = page->root_AssetLine.Get();
  const float top = content->anchoredPosition.y;
  UI_AssetLine* last = nullptr;
  // The bottom line is found by the greatest sibling index, so the order of m_Lines does not
  // matter.
  for (const auto& weak : page->m_Lines)
    if (UI_AssetLine* line = weak.Get(); line && (!last || line->GetNode().GetSiblingIndex() > last->GetNode().GetSiblingIndex()))
      last = line;
  ASSERT_NE(last, nullptr);
  const int rows = static_cast<int>(touch->mirel_Button.size());
  // Focus starts on row 1, so this swipes more often than needed: with 8 rows, six swipes reach
  // row 7 and the last two must leave it there rather than wrap round.
  for (int i = 0; i < rows; ++i) {
    touch->OnTouchY(-1);
    Pass(0.05f);
  }
  ASSERT_EQ(touch->pos.row, rows - 1) << "every row is reachable";
  BasePointerHandler* focused = touch->mirel_Button[touch->pos.row][touch->pos.column].Get();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(focused->GetNode().IsDescendantOf(last->GetNode())) << "the bottom row is the last zone line";
  Pass(1.0f);
  // The content's y grows as it moves up, so scrolling towards the bottom line raises it.
  EXPECT_GT(content->anchoredPosition.y, top + 200) << "the page scrolled up to show it";
  // Exactly one tile carries the highlight frame.
  int lit = 0;
  for (Mirel_Button* b : page->GetNode().GetComponentsInChildren<Mirel_Button>(Inactive::Exclude))
    if (Node* frame = b->m_Image.Get(); frame && frame->ActiveSelf()) ++lit;
  EXPECT_EQ(lit, 1);
}

TEST_F(KtvHome, AFilledZoneLineMovesTheLinesBelowItAtOnce) {
  UI_AssetListPanelKtv* page = Open();
  ASSERT_NE(page, nullptr);
  Node* content = page->root_AssetLine.Get();
  // A line whose songs fill two rows, and the node laid out under it.
  UI_AssetLine* line = nullptr;
  for (const auto& weak : page->m_Lines)
    if (UI_AssetLine* l = weak.Get(); l && l->GetNode().sizeDelta.y == UI_AssetLine::kTwoRows) line = l;
  ASSERT_NE(line, nullptr) << "the demo zones have lines of five songs or more";
  const int below = line->GetNode().GetSiblingIndex() + 1;
  // Fails if that line is the last child, since a node below it is needed to measure the shift.
  ASSERT_LT(below, content->ChildCount());
  Node* next = content->Child(below);
  const float before = next->anchoredPosition.y;
  auto zone = std::make_shared<Data_AssetKind>();
  zone->M_Name = "一首";
  zone->M_Assets = {page->m_Buttons[0]->M_Data};
  // One song needs only one row, so the line shrinks and its neighbour must be laid out again
  // inside this call.
  page->InitLine(line, zone);  // no frame passes in between
  // The neighbour moves up, which is a rise in y: if two rows were 600 high and one row 350, it
  // would go from -900 to -650, a difference of 250.
  EXPECT_FLOAT_EQ(next->anchoredPosition.y - before, UI_AssetLine::kTwoRows - UI_AssetLine::kOneRow);
}

}  // namespace
}  // namespace mirel::testing
