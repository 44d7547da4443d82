// The hot list page against the reference server: the category bar and the first page of a
// category, paging to the end of the list and back up to the selected category, choosing the
// selected category again, and a list request that fails or does not decode.

#include "FilmPortalFixture.h"
#include "film/UI_HotMoviePanel.h"
#include "services/DataHandler_Film.h"
#include "shell/RouteTargets.h"

namespace mirel {
namespace {

class HotPage : public FilmPortalFixture {
 protected:
  UI_HotMoviePanel* page = nullptr;
  Touch_Full* touch = nullptr;

  void Open() {
    // Without routing the page asks for its lists itself.
    CallBackMgr::OnHotMovieActiveTypeClick = nullptr;
    UI_BasePanel* panel = Manager().OpenPage(kPageHotList);
    page = dynamic_cast<UI_HotMoviePanel*>(panel);
    ASSERT_NE(page, nullptr);
    touch = page->touch_Full.Get();
    ASSERT_NE(touch, nullptr);
    HotListTarget& target = *page;
    target.SetOrdering(ActiveType::HOT);
    target.SetTitle(UI_HotMoviePanel::kHotTitle);
    target.SetTypes(Kinds());
  }
  static AssetKindList Kinds() {
    AssetKindList kinds;
    for (auto [id, name] : {std::pair{"1", "电影"}, {"6", "电视剧"}}) {
      auto kind = std::make_shared<Data_AssetKind>();
      kind->M_TargetId = id;
      kind->M_Name = name;
      kinds.push_back(kind);
    }
    return kinds;
  }
  std::string StatusLine() const { return StatusOf(*page, page->status.Get()); }
};

TEST_F(HotPage, ShowsTheFirstCategoryPagesToTheEndAndComesBackToTheSelectedCategory) {
  Open();
  ASSERT_TRUE(Settle(*touch));
  ASSERT_EQ(page->rightContentButtons.size(), 24u);
  ASSERT_EQ(touch->mirel_Button.size(), 7u) << "the category bar and six rows of four";
  EXPECT_EQ(touch->contentLine, 1);
  EXPECT_TRUE(page->m_TypeBtns[0]->isOn) << "the first category is selected";
  EXPECT_EQ(Focused(*touch), "1");

  Swipe(0, -1);  // into the tiles
  EXPECT_EQ(touch->pos, (FocusPos{1, 0}));
  for (int i = 0; i < 5; ++i) Swipe(0, -1);
  EXPECT_EQ(touch->pos, (FocusPos{6, 0}));
  Swipe(0, -1);  // past the last row: the next page, which is the end of this list
  ASSERT_TRUE(Settle(*touch));
  EXPECT_TRUE(page->List().AtEnd());
  EXPECT_EQ(page->rightContentButtons.size(), 24u);
  EXPECT_EQ(touch->pos, (FocusPos{6, 0})) << "the focus stays on the last row";
  Swipe(0, -1);  // at the end nothing more is asked for
  EXPECT_FALSE(page->List().Loading());

  Node* content = page->root_RightContent.Get();
  EXPECT_GT(content->anchoredPosition.y, 0) << "the grid scrolled to keep the focus in view";
  for (int i = 0; i < 6; ++i) Swipe(0, +1);
  Frames(20);
  EXPECT_EQ(Focused(*touch), "1") << "up from the first row lands on the selected category";
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "the grid is back at its top";
  EXPECT_EQ(StatusLine(), "");
}

TEST_F(HotPage, AnotherCategoryReplacesTheTilesAndTheSelectedOneAsksNothing) {
  Open();
  ASSERT_TRUE(Settle(*touch));
  const std::string firstTitle = page->rightContentButtons[0]->M_Name()->text;
  page->OnAssetTypeBtnClick("1");  // already selected
  EXPECT_FALSE(page->List().Loading());
  EXPECT_EQ(page->rightContentButtons[0]->M_Name()->text, firstTitle);

  Swipe(+1, 0);
  MsgKey::Send(engine_.Bus(), MsgKey::TouchClick);
  ASSERT_TRUE(Until([&] { return page->rightContentButtons.size() == 24 && page->rightContentButtons[0]->M_Name()->text != firstTitle; }));
  EXPECT_TRUE(page->m_TypeBtns[1]->isOn);
  EXPECT_FALSE(page->m_TypeBtns[0]->isOn);
}

TEST_F(HotPage, AListThatFailsOrDoesNotDecodeShowsTheFailureOnThePage) {
  for (const char* fault : {"500", "malformed"}) {
    SCOPED_TRACE(fault);
    Fault(DataHandler_Film::URL_GetTeleplayList, fault);
    Open();
    Frames(1);
    EXPECT_EQ(StatusLine(), "") << "a new request clears the last failure";
    ASSERT_TRUE(Until([&] { return StatusLine() == ReplyWatch::kFailed; }));
    EXPECT_TRUE(page->rightContentButtons.empty());
    auto res = Client().Delete("/test/faults");
    ASSERT_TRUE(res && res->status == 200);
    if (std::string(fault) == "malformed") {  // the last case: the kept page's tiles stay after it
      // The failure line's retry asks for the category again.
      page->Wait().RetryControl()->OnPointerClick({0, 0});
      ASSERT_TRUE(Until([&] { return !page->rightContentButtons.empty(); }));
      Frames(2);
      EXPECT_EQ(StatusLine(), "");
    }
    Manager().PopPanel();
    Frames(2);
  }
}

TEST_F(HotPage, WhenRoutingsAnswerForACategoryNeverComesThePageSaysSo) {
  Fault(DataHandler_Film::URL_GetTeleplayList, "500");
  Open();
  CallBackMgr::OnHotMovieActiveTypeClick = [](ActiveType, const std::string&) {};  // asked, never answered
  page->OnAssetTypeBtnClick("6");
  Frames(40);
  EXPECT_EQ(StatusLine(), kSpinner);
  Frames(static_cast<int>(UI_HotMoviePanel::kRoutingAnswerBound * 60));
  EXPECT_EQ(StatusLine(), ReplyWatch::kFailed);
  page->ResetContent({});
  Frames(2);
  EXPECT_EQ(StatusLine(), "暂无内容") << "an empty answer says so";
}

TEST_F(HotPage, ASlowListShowsTheLoadingLineUntilItsTilesCome) {
  Fault(DataHandler_Film::URL_GetTeleplayList, "delay", 2500);
  Open();
  ASSERT_TRUE(Until([&] { return StatusLine() == kSpinner; })) << "after half a second";
  EXPECT_TRUE(page->rightContentButtons.empty());
  ASSERT_TRUE(Until([&] { return page->rightContentButtons.size() == 24; }));
  Frames(2);
  EXPECT_EQ(StatusLine(), "");
}

}  // namespace
}  // namespace mirel
