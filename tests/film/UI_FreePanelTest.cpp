// The newest and free zone page against the reference server: the newest films page by page to
// the end and back, switching to fiction (seven columns of 225 × 300) and back to films without a
// request, a category, and a default list that fails or does not decode.

#include "FilmPortalFixture.h"
#include "controls/Mirel_Toggle.h"
#include "film/UI_FreePanel.h"
#include "services/DataHandler_Film.h"
#include "shell/RouteTargets.h"

namespace mirel {
namespace {

class FreePage : public FilmPortalFixture {
 protected:
  UI_FreePanel* page = nullptr;
  Touch_Full* touch = nullptr;

  void Open(ActiveType zone, const std::string& title) {
    UI_BasePanel* panel = Manager().OpenPage(kPageFreeZone);
    page = dynamic_cast<UI_FreePanel*>(panel);
    ASSERT_NE(page, nullptr);
    touch = page->touch_Full.Get();
    ASSERT_NE(touch, nullptr);
    FreeZoneTarget& target = *page;
    target.LoadDefault(AssetType::MOVIE, zone);
    target.SetTitle(title);
  }
  std::string StatusLine() const { return StatusOf(*page, page->status.Get()); }
  size_t Tiles() const { return page->rightContentButtons.size(); }
  // Clicks the focused control.
  void Tap() {
    MsgKey::Send(engine_.Bus(), MsgKey::TouchClick);
    Frames(2);
  }
};

TEST_F(FreePage, TheNewestFilmsPageToTheEndAndTheFocusComesBackUpThroughTheTitleLines) {
  Open(ActiveType::NEWEST, UI_FreePanel::kNewestTitle);
  ASSERT_TRUE(Settle(*touch));
  ASSERT_EQ(Tiles(), 24u);
  EXPECT_EQ(touch->contentLine, 3) << "kinds, categories, costs";
  EXPECT_EQ(page->Line2_Buttons.size(), 4u) << "the film categories";

  // Down through the title lines into the tiles, then to the last row, and on: the next pages.
  while (touch->pos.row < touch->contentLine) Swipe(0, -1);
  size_t pages = 1;
  while (!page->List().AtEnd()) {
    while (touch->pos.row + 1 < static_cast<int>(touch->mirel_Button.size())) Swipe(0, -1);
    Swipe(0, -1);
    ASSERT_TRUE(Settle(*touch));
    ASSERT_LT(++pages, 10u) << "the list ends";
  }
  EXPECT_EQ(Tiles(), 96u) << "every newest film, four pages of 24";
  EXPECT_EQ(page->List().PagesShown(), 4);
  const FocusPos last = touch->pos;
  EXPECT_EQ(last.row, 3 + 96 / 4 - 1) << "the focus stayed on the last row";

  // And back: up to the first row of tiles, then the cost line's selected toggle.
  for (int i = 0; i < last.row - touch->contentLine; ++i) Swipe(0, +1);
  EXPECT_EQ(touch->pos.row, touch->contentLine);
  Swipe(0, +1);
  EXPECT_EQ(Focused(*touch), "0") << "the selected cost filter, 全部";
  Frames(20);
  EXPECT_NEAR(page->root_RightContent->anchoredPosition.y, 0, 0.01) << "scrolled back to its top (to a float's rounding)";
  EXPECT_EQ(StatusLine(), "");
}

TEST_F(FreePage, FictionHasSevenColumnsAndFilmsComeBackWithoutARequest) {
  Open(ActiveType::FREE, UI_FreePanel::kFreeTitle);
  ASSERT_TRUE(Settle(*touch));
  const size_t films = Tiles();
  ASSERT_GT(films, 0u);
  EXPECT_FALSE(page->line3Root->ActiveSelf()) << "no cost line in the free zone";
  EXPECT_EQ(touch->contentLine, 2);

  page->OnAssetTypeClick("2");
  ASSERT_TRUE(Settle(*touch));
  EXPECT_EQ(page->CurrentAssetType, AssetType::READ);
  EXPECT_EQ(page->M_GridGroup->cellSize, (Vec2{225, 300}));
  EXPECT_EQ(page->M_GridGroup->constraintCount, 7);
  EXPECT_EQ(touch->columnCount, 7);
  EXPECT_EQ(page->Line2_Buttons.size(), 3u) << "the fiction categories";

  page->OnAssetTypeClick("1");
  EXPECT_EQ(Tiles(), films) << "the stored film list, at once";
  EXPECT_EQ(page->M_GridGroup->constraintCount, 4);

  page->OnAssetTypeClick("3");
  ASSERT_TRUE(Settle(*touch));
  EXPECT_EQ(page->CurrentAssetType, AssetType::KTV);
  EXPECT_GT(Tiles(), 0u) << "the free songs";
  EXPECT_EQ(page->M_GridGroup->constraintCount, 4);
}

TEST_F(FreePage, ACategoryShowsItsListAndAllShowsTheDefaultAgain) {
  Open(ActiveType::NEWEST, UI_FreePanel::kNewestTitle);
  ASSERT_TRUE(Settle(*touch));
  page->OnOneTypeClick(1);  // 电视剧
  ASSERT_TRUE(Settle(*touch));
  EXPECT_EQ(page->currentTypeId, "6");
  EXPECT_EQ(Tiles(), 24u);
  EXPECT_TRUE(page->Line2_Buttons[1]->isOn);
  EXPECT_FALSE(page->btn_All_2->isOn);
  page->OnOneTypeClick(-1);
  ASSERT_TRUE(Settle(*touch));
  EXPECT_FALSE(page->currentTypeId);
  EXPECT_TRUE(page->btn_All_2->isOn);

  page->OnCostClick("1");  // free titles only
  ASSERT_TRUE(Settle(*touch));
  EXPECT_EQ(Tiles(), 24u);
  for (const auto& tile : page->rightContentButtons) EXPECT_EQ(tile->M_Data->costTypes.rfind("1", 0), 0u) << tile->M_Data->name;
}

TEST_F(FreePage, ADefaultListThatFailsOrDoesNotDecodeShowsTheFailureOnThePage) {
  for (const char* fault : {"500", "malformed"}) {
    SCOPED_TRACE(fault);
    Fault(DataHandler_Film::URL_GetTeleplayList, fault);
    Open(ActiveType::NEWEST, UI_FreePanel::kNewestTitle);
    page->mDefaultAssets.clear();
    page->LoadDefault(AssetType::MOVIE, ActiveType::NEWEST);
    Frames(1);
    EXPECT_EQ(StatusLine(), "");
    ASSERT_TRUE(Until([&] { return StatusLine() == ReplyWatch::kFailed; }));
    auto res = Client().Delete("/test/faults");
    ASSERT_TRUE(res && res->status == 200);
    Manager().PopPanel();
    Frames(2);
  }
}

}  // namespace
}  // namespace mirel
