// The app detail page loaded through the page table: what Init fills, the screenshot viewer's ring
// (the picture in front after each slide, the spacing kept, a slide during a slide ignored), and
// "return" closing the viewer before the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/PortalPages.h"
#include "apps/UI_AppContentPanel.h"
#include "platform/engine/Engine.h"
#include "shell/PageLoader.h"
#include "support/Highlights.h"

namespace mirel {
namespace {

constexpr float kFrame = 1.0f / 60;

class AppContentPanelTest : public ::testing::Test {
 protected:
  AppContentPanelTest() {
    Node* pages = Node::Create("Pages", &engine_.GetScene().Root(Canvas::Glasses));
    loader_ = std::make_unique<PageLoader>(PortalPages(), MIREL_ASSETS_DIR "/layouts");
    loader_->SetParents(pages, pages);
  }
  ~AppContentPanelTest() override {
    if (page_) page_->GetNode().Destroy();
    engine_.GetScene().FlushDestroyed();
  }

  static Data_APPPtr App(int screenshots) {
    auto app = std::make_shared<Data_APP>();
    app->id = 7;
    app->name = "星光影院";
    app->introduce = "简单好用的影音应用";
    app->lableNames = "独播,热门";
    app->categoryNames = "影音,";
    for (int i = 0; i < screenshots; ++i) app->publicityImgs.push_back("shots/s" + std::to_string(i) + ".jpg");
    return app;
  }

  UI_AppContentPanel* Open(const Data_APPPtr& app) {
    UI_BasePanel* loaded = loader_->Load(kPageAppDetail, nullptr);
    page_ = loaded ? loaded->GetNode().GetComponent<UI_AppContentPanel>() : nullptr;
    if (!page_) {
      ADD_FAILURE() << "app_detail did not load";
      return nullptr;
    }
    page_->Init(app, [this](const Data_APPPtr& a) { started_.push_back(a->name); });
    page_->GetNode().SetActive(true);
    engine_.Step(kFrame);
    return page_;
  }
  // One slide to its end (the slide takes a second of the engine's time).
  void Slide(bool previous) {
    page_->MoveImage(previous);
    for (int i = 0; i < 70; ++i) engine_.Step(kFrame);
  }

  Engine engine_;
  std::unique_ptr<PageLoader> loader_;
  UI_AppContentPanel* page_ = nullptr;
  std::vector<std::string> started_;
};

TEST_F(AppContentPanelTest, InitFillsTheTextsAndShowsOneSlotPerScreenshotUpToTheSlots) {
  struct Case {
    int screenshots, slots, strip;
  } cases[] = {{0, 0, 0}, {3, 3, 3}, {7, 5, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenshots);
    ASSERT_TRUE(Open(App(c.screenshots)));
    EXPECT_EQ(page_->tex_Name->text, "星光影院");
    EXPECT_EQ(page_->tex_Count->text, "类型:独播  影音   使用量：>1000 次");
    EXPECT_EQ(page_->ShownSlots(), c.slots);
    EXPECT_EQ(static_cast<int>(page_->TestList.size()), c.strip);
    page_->GetNode().Destroy();
    engine_.GetScene().FlushDestroyed();
    page_ = nullptr;
  }
}

TEST_F(AppContentPanelTest, AnAppWithoutLabelsKeepsTheLayoutsFactsLineAndEmptyAddressesHideTheirSlot) {
  auto app = App(3);
  app->lableNames.clear();
  app->publicityImgs[1].clear();
  ASSERT_TRUE(Open(app));
  EXPECT_EQ(page_->tex_Count->text, "类型：应用");
  EXPECT_EQ(page_->ShownSlots(), 2);
  EXPECT_EQ(page_->TestList.size(), 2u);
}

TEST_F(AppContentPanelTest, TheViewerSlidesThroughEveryScreenshotInARing) {
  // `slides`: '>' the next picture (the strip moves left), '<' the previous one.
  struct Case {
    int screenshots, opened;
    const char* slides;
    std::vector<int> fronts;  // the picture in front after each slide
  } cases[] = {
      {1, 0, "><", {0, 0}},
      {2, 1, ">><", {0, 1, 0}},
      {7, 5, ">>><<<<", {6, 0, 1, 0, 6, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenshots);
    ASSERT_TRUE(Open(App(c.screenshots)));
    page_->OnClickImge(c.opened);
    EXPECT_TRUE(page_->ViewerShown());
    EXPECT_TRUE(page_->LockReturn);
    EXPECT_EQ(page_->FrontImage(), c.opened);
    for (size_t i = 0; i < c.fronts.size(); ++i) {
      Slide(c.slides[i] == '<');
      EXPECT_EQ(page_->FrontImage(), c.fronts[i]) << "after slide " << i;
      // The ring keeps its places: one picture on each of 317, 961, ... .
      std::vector<float> at = page_->StripPositions();
      std::sort(at.begin(), at.end());
      for (size_t k = 0; k < at.size(); ++k)
        EXPECT_FLOAT_EQ(at[k], UI_AppContentPanel::kFirstX + UI_AppContentPanel::kStep * static_cast<float>(k));
    }
    page_->OnReturnClick();
    EXPECT_FALSE(page_->ViewerShown());
    EXPECT_FALSE(page_->LockReturn);
    page_->GetNode().Destroy();
    engine_.GetScene().FlushDestroyed();
    page_ = nullptr;
  }
}

TEST_F(AppContentPanelTest, ASlideAskedForDuringASlideIsIgnored) {
  ASSERT_TRUE(Open(App(5)));
  page_->OnClickImge(2);
  page_->MoveImage(false);
  for (int i = 0; i < 30; ++i) engine_.Step(kFrame);  // half of the slide
  page_->MoveImage(false);
  for (int i = 0; i < 70; ++i) engine_.Step(kFrame);
  EXPECT_EQ(page_->FrontImage(), 3);
  // An image at the front sliding towards the previous end goes once round to the last place.
  Slide(false);
  EXPECT_EQ(page_->StripPositions()[3], UI_AppContentPanel::kFirstX + 4 * UI_AppContentPanel::kStep);
}

TEST_F(AppContentPanelTest, TheFocusStartsOnStartAndTheViewerTakesItWhileOpen) {
  ASSERT_TRUE(Open(App(2)));
  EXPECT_TRUE(ShownHighlights(engine_.GetScene()).empty());  // not at once: a second tap finds nothing
  for (int i = 0; i < 10; ++i) engine_.Step(kFrame);
  const std::string root = page_->GetNode().Path();
  EXPECT_EQ(ShownHighlights(engine_.GetScene()), std::vector<std::string>{root + "/Panel/Actions/Start"});
  page_->OnClickImge(1);
  engine_.Step(kFrame);
  EXPECT_EQ(ShownHighlights(engine_.GetScene()), std::vector<std::string>{root + "/Viewer/Arrows/Right_Btn"});
  page_->OnClickComplete();
  engine_.Step(kFrame);
  EXPECT_EQ(ShownHighlights(engine_.GetScene()), std::vector<std::string>{root + "/Panel/Actions/Start"});
}

TEST_F(AppContentPanelTest, StartHandsTheAppToTheStartAction) {
  ASSERT_TRUE(Open(App(2)));
  page_->startBtn->OnPointerClick({0, 0});
  EXPECT_EQ(started_, std::vector<std::string>{"星光影院"});
}

}  // namespace
}  // namespace mirel
