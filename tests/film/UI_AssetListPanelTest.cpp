// The category list page of films, fiction and apps, loaded through the portal's own page rows,
// filled by content routing from the reference server and moved across with touchpad steps.

#include <gtest/gtest.h>

#include "app/RoutingStage.h"
#include "controls/Mirel_TypeButton.h"
#include "core/MsgKey.h"
#include "film/UI_AssetLine.h"
#include "film/UI_AssetListPanel.h"
#include "film/UI_ItemTypeBtn.h"
#include "focus/TouchMove.h"
#include "home/UI_LoopIcon.h"
#include "services/DataHandler_Film.h"
#include "support/Highlights.h"

namespace mirel::testing {
namespace {

// Runs the three list pages for real inside the routing stage. Filter pages such as select_4 are
// checked through the journal of calls they received, not through their content.
class AssetListPage : public RoutingStage {
 protected:
  std::vector<std::string> RealRows() const override { return {kPageFilmList, kPageReadList, kPageAppList}; }

  // Opens the area of `kind` from the home page and waits until its page is on top and every
  // load has come back.
  UI_AssetListPanel* Open(AssetType kind, const char* id) {
    // Goes through the same entry as a press on the home page, so routing, loading and the push
    // are all part of what is tested.
    manager->OnAssetTypeButtonClick(static_cast<int>(kind));
    EXPECT_TRUE(StepUntil([&] { return loader->Loaded(id) && manager->Top() == loader->Loaded(id); })) << id;
    Settle();
    auto* page = dynamic_cast<UI_AssetListPanel*>(loader->Loaded(id));
    // The focus manager sits on the scrolled content node, not on the page itself. It is replaced
    // on each Open and is null when the page isn't the expected type.
    touch = page ? page->root_AssetLine.Get()->GetComponent<TouchMove>() : nullptr;
    // The outcome of this wait isn't returned; a test that depends on built rows checks
    // isInitSucceed or the row count itself.
    if (touch) StepUntil([&] { return touch->isInitSucceed; });
    return page;
  }
  // A negative step moves the highlight down the page and a positive one up. The pause lets the
  // move take effect before the test reads the position.
  void Swipe(int dy) {
    MsgKey::Send(*manager->Services().bus, MsgKey::TouchY, dy);
    Pass(0.15f);
  }
  void SwipeX(int dx) {
    MsgKey::Send(*manager->Services().bus, MsgKey::TouchX, dx);
    Pass(0.15f);
  }
  // Counts tiles by their own active flag, not by whether their parents show; empty references
  // count as hidden.
  static int Shown(const std::vector<Ref<SubItemButton>>& tiles) {
    int n = 0;
    for (const auto& t : tiles) n += t && t->GetNode().ActiveSelf() ? 1 : 0;
    return n;
  }

  TouchMove* touch = nullptr;
};

TEST_F(AssetListPage, TheFilmPageShowsItsCategoriesBannerGridSecondLevelRowAndZoneLines) {
  UI_AssetListPanel* page = Open(AssetType::MOVIE, kPageFilmList);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->M_Type, AssetType::MOVIE);
  // The film categories of the demo catalogue, the first one chosen.
  std::vector<std::string> names;
  for (const auto& b : page->m_TypeBtns) names.push_back(b->M_TargetName);
  EXPECT_EQ(names, (std::vector<std::string>{"电影", "电视剧", "动漫", "纪录片"}));
  EXPECT_TRUE(page->m_TypeBtns[0]->inFocus);
  EXPECT_FALSE(page->m_TypeBtns[1]->inFocus);
  // The second category, "电视剧", has three characters, so its button must be 180 wide.
  EXPECT_EQ(page->m_TypeBtns[1].Get()->GetNode().sizeDelta.x, UI_ItemTypeBtn::WidthFor(3));
  EXPECT_EQ(page->currentTypeId, "1");
  // Banner records (location 1) rotate, the others fill the grid; the film page hides "全部分类".
  EXPECT_TRUE(page->m_Loops->GetNode().ActiveSelf());
  EXPECT_GT(page->m_Loops->m_Assets.size(), 0u);
  EXPECT_GT(Shown(page->m_Buttons), 0);
  EXPECT_FALSE(page->TotalButton.Get()->ActiveSelf());
  EXPECT_GT(page->TypeTowBtn.size(), 0u);
  EXPECT_LE(page->TypeTowBtn.size(), 5u);
  // Every zone line is filled; film lines of 5 or more records are two rows high.
  ASSERT_GT(page->m_Lines.size(), 0u);
  for (const auto& weak : page->m_Lines) {
    UI_AssetLine* line = weak.Get();
    ASSERT_TRUE(line && line->IsBuilt);
    EXPECT_FALSE(line->m_NameTex->text.empty());
    const int tiles = Shown(line->M_Btns);
    // The height follows the tiles actually shown: 4 tiles give one row, 5 give two.
    EXPECT_EQ(line->GetNode().sizeDelta.y, tiles >= 5 ? UI_AssetLine::kTwoRows : UI_AssetLine::kOneRow);
  }
  EXPECT_FALSE(page->LoadingShown());
  EXPECT_FALSE(page->FailureShown());
  EXPECT_TRUE(manager->isClickFilm);
}

TEST_F(AssetListPage, FictionPutsEveryRecommendationInTheGridAndOtherKindsDropTheSecondLevelRow) {
  UI_AssetListPanel* read = Open(AssetType::READ, kPageReadList);
  ASSERT_NE(read, nullptr);
  // Either form passes: the page may have no banner at all, or have one that is switched off.
  EXPECT_TRUE(!read->m_Loops || !read->m_Loops->GetNode().ActiveSelf()) << "no banner on the fiction page";
  EXPECT_GT(Shown(read->m_Buttons), 4) << "every recommendation in the grid, whatever its location";
  EXPECT_EQ(read->Type_tow.Get(), nullptr) << "the second-level row is removed";
  // Back to the home page first, since the next area is opened from there.
  manager->OnReturnClick();
  Settle();
  UI_AssetListPanel* apps = Open(AssetType::APP, kPageAppList);
  ASSERT_NE(apps, nullptr);
  EXPECT_NE(apps, read) << "one page per kind";
  EXPECT_EQ(apps->M_Type, AssetType::APP);
  EXPECT_EQ(apps->GetPanelName(), "RecommendPanel_App");
  EXPECT_TRUE(apps->TotalButton.Get()->ActiveSelf());
  // "全部分类" opens the app filter page on the chosen category and preselects its position.
  std::vector<int> selected;
  // The listener writes to a local vector by reference, so it has to be removed before the test
  // ends; `this` is the key for that removal.
  MsgKey::Listen(*manager->Services().bus, MsgKey::SelectOtherTitleType, this, [&](int i) { selected.push_back(i); });
  // Drops the entries made while the pages opened, so that the comparison below sees just the call
  // caused by the click.
  Journal().clear();
  apps->TotalButton.Get()->GetComponent<BasePointerHandler>()->OnPointerClick({0, 0});
  Pass(0.1f);
  EXPECT_EQ(TopName(), "select_4");
  // The last field is empty here, hence the trailing space; a second-level button fills it, as in
  // "Init 1 1 2".
  EXPECT_EQ(JournalOf("select_4"), std::vector<std::string>{"Init 4 " + apps->currentTypeId.value_or("?") + " "});
  // No other category was clicked, so the chosen one is still the first, at position 0.
  EXPECT_EQ(selected, std::vector<int>{0});
  manager->Services().bus->RemoveAllListeners(this);
}

TEST_F(AssetListPage, SwipingDownReachesTheLastZoneLineAndSwipingUpComesBackToTheTop) {
  UI_AssetListPanel* page = Open(AssetType::MOVIE, kPageFilmList);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(touch, nullptr);
  const int rows = static_cast<int>(touch->mirel_Button.size());
  ASSERT_GE(rows, 4) << "category bar, banner and grid, second-level row, zone lines";
  Node* content = page->root_AssetLine.Get();
  // Taken before the first swipe, as the reference for both the scroll down and the return.
  const float top = content->anchoredPosition.y;
  // Every step keeps the highlight on the glasses, inside the page's area below its header.
  auto inView = [&] {
    BasePointerHandler* focused = touch->mirel_Button[touch->pos.row][touch->pos.column].Get();
    const float y = focused->GetNode().Position().y;
    return y > 60 && y < 930;
  };
  // Reaching the last row takes rows - 1 swipes, so four are left over. With 4 rows that is 7
  // swipes for 3 moves, and the extra ones must neither wrap round nor leave the list.
  for (int i = 0; i < rows + 3; ++i) {
    Swipe(-1);
    EXPECT_TRUE(inView()) << "row " << touch->pos.row;
  }
  EXPECT_EQ(touch->pos.row, rows - 1) << "the last row, and no further";
  // The content's y grows as the page scrolls down; a highlight that moved without scrolling would
  // fail here.
  EXPECT_GT(content->anchoredPosition.y, top + 200) << "the page scrolled to show it";
  for (int i = 0; i < rows + 3; ++i) {
    Swipe(+1);
    EXPECT_TRUE(inView()) << "row " << touch->pos.row;
  }
  EXPECT_EQ(touch->pos.row, 0);
  // Gives the scroll time to come to rest before its position is compared within one unit.
  Pass(0.3f);
  EXPECT_NEAR(content->anchoredPosition.y, top, 1.0f) << "back at the top";
}

TEST_F(AssetListPage, TheHighlightIsBuiltAlsoWhenTheRecommendationsComeAfterEveryOtherLoad) {
  // The zones and second-level categories come while the page is still hidden; its focus
  // manager, which listens only while the page is shown, still gets its rows.
  Fault(DataHandler_Film::URL_GetTeleplayRecommend, "delay", 800);
  // The delay is set before opening, so it applies to the page's first recommendations and lets
  // the other loads finish ahead of them.
  UI_AssetListPanel* page = Open(AssetType::MOVIE, kPageFilmList);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->isInitSucceed);
  EXPECT_GE(touch->mirel_Button.size(), 4u);
}

TEST_F(AssetListPage, AnAreaWhoseRecommendationsFailedOpensWholeOnTheNextTry) {
  Fault(DataHandler_Film::URL_GetTeleplayRecommend, "500");
  // Pressed directly and not through Open, which would wait for a page that isn't going to appear.
  manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
  EXPECT_TRUE(StepUntil([&] { return manager->NoticeShown() == "影视分类加载失败，请稍后再试"; }));
  Settle();
  EXPECT_EQ(TopName(), "home");
  // Nothing lifts the fault in between, so the second try counts on the first one having used it
  // up.
  UI_AssetListPanel* page = Open(AssetType::MOVIE, kPageFilmList);
  ASSERT_NE(page, nullptr);
  // The catalogue has four film categories; buttons left over from the failed try would raise the
  // count.
  EXPECT_EQ(page->m_TypeBtns.size(), 4u) << "one bar, not two";
  EXPECT_TRUE(page->m_TypeBtns[0]->inFocus);
  EXPECT_GT(Shown(page->m_Buttons), 0);
}

TEST_F(AssetListPage, AnotherCategoryShowsLoadingWhileSlowAndTheFailureWhenItsReplyFailsOrDoesNotDecode) {
  UI_AssetListPanel* page = Open(AssetType::MOVIE, kPageFilmList);
  ASSERT_NE(page, nullptr);
  struct Case {
    const char* fault;
    int delayMs;
    bool fails;
  } cases[] = {{"delay", 1500, false}, {"500", 0, true}, {"malformed", 0, true}};
  int category = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Fault(DataHandler_Film::URL_GetTeleplayRecommend, c.fault, c.delayMs);
    category = (category + 1) % static_cast<int>(page->m_TypeBtns.size());
    page->m_TypeBtns[category]->mBtn->OnPointerClick({0, 0});
    if (c.delayMs > 0) {
      EXPECT_TRUE(StepUntil([&] { return page->LoadingShown(); }, 5));
      EXPECT_TRUE(StepUntil([&] { return !page->LoadingShown(); }));
      EXPECT_FALSE(page->FailureShown());
    } else {
      EXPECT_TRUE(StepUntil([&] { return page->FailureShown(); }));
      EXPECT_EQ(page->failureText->text, "内容加载失败");
      EXPECT_FALSE(page->LoadingShown());
      // The retry holds the focus; a tap on it, with the server mended, brings the category.
      ASSERT_NE(page->retryButton.Get(), nullptr);
      EXPECT_TRUE(page->retryButton->HighlightShown());
      ASSERT_TRUE(Client().Delete("/test/faults"));
      MsgKey::Send(*manager->Services().bus, MsgKey::TouchClick);
      EXPECT_TRUE(StepUntil([&] { return !page->FailureShown() && !page->LoadingShown() && Shown(page->m_Buttons) > 0; }));
      EXPECT_FALSE(page->retryButton->GetNode().ActiveInHierarchy());
    }
    EXPECT_EQ(manager->Top(), page) << "the page stays, with the way back";
    Settle();
  }
  // The way back: return leaves the page.
  manager->OnReturnClick();
  EXPECT_EQ(TopName(), "home");
}

TEST_F(AssetListPage, ASecondLevelButtonOpensTheFilterPageOfItsIndex) {
  UI_AssetListPanel* page = Open(AssetType::MOVIE, kPageFilmList);
  ASSERT_NE(page, nullptr);
  // Index 2 is clicked below, which needs at least three buttons.
  ASSERT_GE(page->TypeTowBtn.size(), 3u);
  std::vector<int> selected;
  MsgKey::Listen(*manager->Services().bus, MsgKey::SelectMovieType, this, [&](int i) { selected.push_back(i); });
  Journal().clear();
  page->TypeTowBtn[2]->OnPointerClick({0, 0});
  Pass(0.1f);
  EXPECT_EQ(TopName(), "select_1");
  // The filter page receives the current category "1" and then the button's index 2; the same
  // index also goes out in the SelectMovieType message.
  EXPECT_EQ(JournalOf("select_1"), std::vector<std::string>{"Init 1 1 2"});
  EXPECT_EQ(selected, std::vector<int>{2});
  manager->Services().bus->RemoveAllListeners(this);
}

}  // namespace
}  // namespace mirel::testing

namespace mirel::testing {
namespace {

// Below five characters the width is 30 + 50 per character: 1 gives 80 and 4 gives 230. From five
// on it stays at 280, so nine characters are no wider than five.
TEST(UI_ItemTypeBtnWidth, NamesOfFewerThanFiveCharactersGrowFiftyEachLongerOnesAreFixed) {
  struct Case {
    int characters;
    float width;
  } cases[] = {{1, 80}, {2, 130}, {3, 180}, {4, 230}, {5, 280}, {9, 280}};
  for (const Case& c : cases) EXPECT_EQ(UI_ItemTypeBtn::WidthFor(c.characters), c.width) << c.characters;
}

}  // namespace
}  // namespace mirel::testing
