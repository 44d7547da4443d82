// A home tile to the film detail page and its preview, in the whole portal against the
// reference server: the tile's selection reaches the film area's route, the detail page opens,
// and its preview asks the host for the episode's address through the playback area. The
// reference server has no stream for that episode, so the host's lookup fails: the page says so
// and stops waiting, instead of turning its spinner for ever.

#include "FilmPortalFixture.h"
#include "film/UI_FilmContentPanel.h"

namespace mirel {
namespace {

class FilmDetailInThePortal : public FilmPortalFixture {};

TEST_F(FilmDetailInThePortal, AHomeFilmTileOpensItsDetailPageWhosePreviewSaysSoWhenTheHostFindsNoAddress) {
  UI_MainPanel* home = app_->Parts().home;
  // A film of the first row whose episodes the host must look up (not a direct address).
  SubItemButton* tile = nullptr;
  for (const auto& button : home->Btns_01)
    if (button && button->M_Data && button->M_Data->contentId == "6") tile = button.Get();
  ASSERT_NE(tile, nullptr) << "the home page shows the film 6 in its first row";
  ASSERT_NE(tile->M_Btn(), nullptr);
  tile->M_Btn()->OnPointerClick({0, 0});  // what a tap on the tile does

  UI_FilmContentPanel* page = nullptr;
  ASSERT_TRUE(Until([&] {
    page = dynamic_cast<UI_FilmContentPanel*>(Manager().Top());
    return page != nullptr;
  })) << "the detail page is on top";
  EXPECT_EQ(page->m_Film->Name, "时间旅人");
  ASSERT_TRUE(Until([&] { return log_.Contains("GetVideoUrl TP0006 0"); })) << "the preview asks the host";
  ASSERT_TRUE(Until([&] { return !page->Notice().empty(); })) << "the failed lookup is said on the page";
  EXPECT_EQ(page->Notice(), UI_FilmContentPanel::kPreviewFailed);
  EXPECT_FALSE(page->Loading()) << "nothing is waited for any more";
  EXPECT_TRUE(page->PreviewUrl().empty());
}

}  // namespace
}  // namespace mirel
