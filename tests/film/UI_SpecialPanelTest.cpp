// The topic pages: the ring window over a topic's items, a topic that fits its tiles, the
// window controls, and the topics entry page with its two rows from the server (and a failure).

#include "FilmPortalFixture.h"
#include "film/UI_SpecialContentPanel.h"
#include "film/UI_SpecialPanel.h"
#include "services/DataHandler_Special.h"
#include "shell/RouteTargets.h"

namespace mirel {
namespace {

// Window is called statically, so no page or server is needed. With 7 items and 5 tiles, a start
// of 4 gives 4, 5, 6 and then wraps to 0, 1. The 5-of-5 row pins the boundary where the items just
// fit, and the 0-item row expects an empty window.
TEST(TopicWindow, TakesTheItemsInARingWhenTheyDoNotFit) {
  struct Case {
    int start, count, tiles;
    std::vector<int> shown;
  } cases[] = {
      {4, 7, 5, {4, 5, 6, 0, 1}},
      {0, 7, 5, {0, 1, 2, 3, 4}},
      {2, 7, 5, {2, 3, 4, 5, 6}},
      {6, 7, 5, {6, 0, 1, 2, 3}},
      {0, 3, 5, {0, 1, 2}},  // fits: every item once
      {0, 5, 5, {0, 1, 2, 3, 4}},
      {0, 0, 5, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UI_SpecialPanel::Window(c.start, c.count, c.tiles), c.shown) << c.start << " of " << c.count;
}

class TopicPages : public FilmPortalFixture {
 protected:
  // Kinds alternate from MOVIE at index 0, so item1 is READ; the check on the second tile's type
  // relies on this. Content ids start at 1, one above the number in the name.
  static Data_SpecialPtr Topic(int items) {
    auto topic = std::make_shared<Data_Special>();
    for (int i = 0; i < items; ++i) {
      auto item = std::make_shared<BaseAsset>();
      item->name = "item" + std::to_string(i);
      item->contentId = std::to_string(i + 1);
      item->type = i % 2 ? AssetType::READ : AssetType::MOVIE;
      topic->M_Contents.push_back(item);
    }
    return topic;
  }
  // Reads the active tiles in tile order and skips null or hidden ones, so the result's length is
  // also the number of tiles on show. A "-" marks an active tile that holds no data.
  static std::vector<std::string> Shown(const UI_SpecialPanel& page) {
    std::vector<std::string> out;
    for (const auto& tile : page.M_Btns)
      if (tile && tile->GetNode().ActiveSelf()) out.push_back(tile->M_Data ? tile->M_Data->name : "-");
    return out;
  }
};

TEST_F(TopicPages, SevenItemsTurnThroughFiveTilesAndThreeItemsHideTheWindowControls) {
  auto* page = dynamic_cast<UI_SpecialPanel*>(Manager().OpenPage(kPageTopic));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->AutoDestory) << "a topic page lives until it is popped";
  TopicTarget& target = *page;
  target.Init(Topic(7));
  Frames(3);
  EXPECT_EQ(Shown(*page), (std::vector<std::string>{"item0", "item1", "item2", "item3", "item4"}));
  Touch_Full* touch = page->touch_Full.Get();
  ASSERT_EQ(touch->mirel_Button.size(), 1u);
  EXPECT_EQ(touch->mirel_Button[0].size(), 7u) << "previous, five tiles, next";
  EXPECT_EQ(page->M_Btns[1]->M_Type, AssetType::READ) << "each item opens with its own kind";

  Swipe(-1, 0);  // onto "previous"
  EXPECT_EQ(Focused(*touch), "Prev");
  MsgKey::Send(engine_.Bus(), MsgKey::TouchClick);
  Frames(2);
  // One click moves the window by one item, not by a whole set of five: from 0 it wraps to 6, the
  // last of seven, and the tiles then show 6, 0, 1, 2, 3.
  EXPECT_EQ(page->c_StartIndex, 6);
  EXPECT_EQ(Shown(*page), (std::vector<std::string>{"item6", "item0", "item1", "item2", "item3"}));

  Manager().PopPanel();
  Frames(2);
  // The popped page is gone, so the pointer has to be taken again from the newly opened one; the
  // old touch pointer must not be used from here on.
  page = dynamic_cast<UI_SpecialPanel*>(Manager().OpenPage(kPageTopic));
  ASSERT_NE(page, nullptr);
  page->Init(Topic(3));
  Frames(3);
  EXPECT_EQ(Shown(*page), (std::vector<std::string>{"item0", "item1", "item2"}));
  EXPECT_FALSE(page->btns[0]->ActiveSelf());
  EXPECT_FALSE(page->btns[1]->ActiveSelf());
  EXPECT_EQ(page->touch_Full->mirel_Button[0].size(), 3u) << "only the shown tiles";

  // Fills the page that is still open, so the three earlier tiles must be hidden again.
  page->Init(Topic(0));
  Frames(3);
  EXPECT_TRUE(Shown(*page).empty());
  EXPECT_EQ(page->status->text, "暂无内容");
}

TEST_F(TopicPages, TheEntryPageFillsItsTwoRowsAndShowsAFailure) {
  auto* page = dynamic_cast<UI_SpecialContentPanel*>(Manager().OpenPage(kPageTopicEntry));
  ASSERT_NE(page, nullptr);
  TopicEntryTarget& target = *page;
  target.Init();
  ASSERT_TRUE(Settle(*page->touch_Full));
  for (const auto* line : {page->Line1.Get(), page->Line2.Get()})
    for (const auto& tile : line->M_Btns) {
      // Asserted first because the next line dereferences the data.
      ASSERT_TRUE(tile->M_Data);
      EXPECT_EQ(tile->M_Data->contentType, "2") << "each tile opens a topic";
    }
  EXPECT_EQ(page->touch_Full->mirel_Button.size(), 2u);
  EXPECT_EQ(Focused(*page->touch_Full), "T0");

  // Set only after the first load has settled, so the rows above come from a good reply and just
  // the second Init meets the malformed one.
  Fault(DataHandler_Special::URL_GetSpecialContentInfo, "malformed");
  page->Init();
  ASSERT_TRUE(Until([&] { return StatusOf(*page, page->status.Get()) == ReplyWatch::kFailed; }));
}

}  // namespace
}  // namespace mirel
