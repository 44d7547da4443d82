// The request desk against the reference server: its three views built from the member's lists,
// every row action and view-wide action with the server state it leaves, the counters on the
// tabs, and a desk left before its replies arrive.
#include "ktv/UI_Shipindg.h"

#include <gtest/gtest.h>

#include "KtvPagesFixture.h"
#include "focus/TouchMove.h"
#include "shell/PageWait.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel::testing {
namespace {

class Desk : public KtvPagesFixture {
 protected:
  // Opens a fresh desk and waits for its three lists and counters.
  UI_Shipindg* Open() {
    auto* desk = dynamic_cast<UI_Shipindg*>(Area().OpenFresh(kPageKtvDesk));
    EXPECT_NE(desk, nullptr);
    Settle();
    return desk;
  }
  static std::vector<std::string> Titles(UI_Shipindg* desk, int view) {
    std::vector<std::string> titles;
    for (SongItem* row : desk->RowsOf(view)) titles.push_back(row->songName->text);
    return titles;
  }
  static std::vector<int> Songs(UI_Shipindg* desk, int view) {
    std::vector<int> ids;
    for (SongItem* row : desk->RowsOf(view)) ids.push_back(row->ID());
    return ids;
  }
  static std::vector<std::string> Numbers(UI_Shipindg* desk, int view) {
    std::vector<std::string> n;
    for (SongItem* row : desk->RowsOf(view)) n.push_back(row->songNum->text);
    return n;
  }
};

TEST_F(Desk, TheThreeViewsAndTheirCountersFollowTheMembersLists) {
  Request({51, 52, 53});
  RequestAgain(51);  // the same song waiting twice: two rows
  MarkSung(ServerList(0)[1].first);  // 52 is sung
  Like(53);
  UI_Shipindg* desk = Open();
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(Songs(desk, 0), (std::vector<int>{51, 53, 51}));
  EXPECT_EQ(Numbers(desk, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Songs(desk, 1), std::vector<int>{52});
  EXPECT_EQ(Songs(desk, 2), std::vector<int>{53});
  EXPECT_EQ(desk->clickText->text, "已点(3)");
  EXPECT_EQ(desk->overText->text, "已唱(1)");
  EXPECT_EQ(desk->likeText->text, "喜欢(1)");
  // The liked mark is the like button's first child, on every row of a liked song.
  for (SongItem* row : desk->RowsOf(0)) EXPECT_EQ(row->like->GetNode().Child(0)->ActiveSelf(), row->ID() == 53);
  // The first reply put the highlight on the first song row.
  TouchMove* touch = desk->touch_Full.Get();
  EXPECT_EQ(touch->pos, (FocusPos{4, 0}));
  // The sung view: its tab, its rows in the grid.
  desk->OnClick_OverNum();
  stack_->Frames(1);
  EXPECT_EQ(desk->viewIndex, 1);
  EXPECT_TRUE(desk->overView->ActiveSelf());
  EXPECT_FALSE(desk->clickView->ActiveSelf());
  EXPECT_EQ(touch->mirel_Button.size(), 5u);  // buttons, three tabs, one song
}

TEST_F(Desk, SetOnTopRemoveAndDeleteAllChangeTheServersListAndTheRows) {
  Request({51, 52, 53});
  RequestAgain(51);
  UI_Shipindg* desk = Open();
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(Songs(desk, 0), (std::vector<int>{51, 52, 53, 51}));

  // Set the second request of 51 on top: only that row moves, on the server too.
  const int secondOf51 = ServerList(0)[3].first;
  SongItem* row = desk->RowsOf(0)[3];
  ASSERT_TRUE(row->GetKTVID(secondOf51));
  row->OnClick_Top();
  Settle();
  EXPECT_EQ(ServerList(0).front().first, secondOf51);
  EXPECT_EQ(Songs(desk, 0), (std::vector<int>{51, 51, 52, 53}));
  EXPECT_TRUE(desk->RowsOf(0)[0]->GetKTVID(secondOf51));
  EXPECT_EQ(Numbers(desk, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

  // Remove that one: the other request of 51 stays.
  desk->RowsOf(0)[0]->OnClick_Remove();
  Settle();
  stack_->Frames(2);
  EXPECT_EQ(ServerSongs(0), (std::vector<int>{51, 52, 53}));
  EXPECT_EQ(Songs(desk, 0), (std::vector<int>{51, 52, 53}));
  EXPECT_EQ(Numbers(desk, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(desk->clickText->text, "已点(3)");

  // Delete all of the requested view.
  desk->OnClick_DelAll();
  Settle();
  stack_->Frames(2);
  EXPECT_TRUE(ServerSongs(0).empty());
  EXPECT_TRUE(desk->RowsOf(0).empty());
  EXPECT_EQ(desk->clickText->text, "已点(0)");
  // The highlight is on the requested tab.
  EXPECT_EQ(desk->touch_Full->pos, (FocusPos{1, 0}));
}

TEST_F(Desk, RemovingASungRowTakesItOffTheServersSungList) {
  Request({61, 62});
  MarkSung(ServerList(0)[0].first);
  MarkSung(ServerList(0)[0].first);  // both sung
  UI_Shipindg* desk = Open();
  ASSERT_NE(desk, nullptr);
  desk->OnClick_OverNum();
  stack_->Frames(1);
  ASSERT_EQ(Songs(desk, 1), (std::vector<int>{61, 62}));
  desk->RowsOf(1)[0]->OnClick_Remove();
  Settle();
  stack_->Frames(2);
  EXPECT_EQ(ServerSongs(1), std::vector<int>{62});
  EXPECT_EQ(Songs(desk, 1), std::vector<int>{62});
  EXPECT_EQ(Numbers(desk, 1), std::vector<std::string>{"1"});
  EXPECT_EQ(desk->overText->text, "已唱(1)");
}

TEST_F(Desk, PlayAllOpensTheFirstWaitingSongOfEachView) {
  Request({54, 55});
  MarkSung(ServerList(0)[0].first);  // 54 sung, 55 waiting
  Like(56);
  UI_Shipindg* desk = Open();
  ASSERT_NE(desk, nullptr);

  desk->OnClick_PlayAll();  // requested view: its first row
  TakeSung();
  EXPECT_EQ(opened, std::vector<int>{55});
  ASSERT_EQ(stack_->manager->Top(), desk) << "back from the player";

  desk->OnClick_OverNum();
  desk->OnClick_PlayAll();  // sung view: 54 goes onto the list again; the first waiting is 55
  TakeSung();
  EXPECT_EQ(opened, (std::vector<int>{55, 55}));
  EXPECT_EQ(ServerSongs(0), (std::vector<int>{55, 54}));

  desk->OnClick_LikeNum();
  desk->OnClick_PlayAll();  // liked view: 56 requested too
  TakeSung();
  EXPECT_EQ(opened, (std::vector<int>{55, 55, 55}));
  EXPECT_EQ(ServerSongs(0), (std::vector<int>{55, 54, 56}));
}

TEST_F(Desk, PlayAllAndDeleteAllOnAnEmptyDeskSendNothingThatChangesIt) {
  UI_Shipindg* desk = Open();
  ASSERT_NE(desk, nullptr);
  for (int view : {0, 1, 2}) {
    if (view == 1) desk->OnClick_OverNum();
    if (view == 2) desk->OnClick_LikeNum();
    desk->OnClick_PlayAll();
    TakeSung();
    EXPECT_TRUE(opened.empty()) << "view " << view;
    EXPECT_TRUE(ServerSongs(0).empty()) << "view " << view;
  }
  // With no rows the focus stays on the tabs.
  EXPECT_EQ(desk->touch_Full->mirel_Button.size(), 4u);
}

TEST_F(Desk, UnlikingASongHidesItsLikedRowAndClearsTheMarkOnAllItsRows) {
  Request({57});
  RequestAgain(57);
  Like(57);
  UI_Shipindg* desk = Open();
  ASSERT_NE(desk, nullptr);
  ASSERT_EQ(Songs(desk, 2), std::vector<int>{57});
  ASSERT_TRUE(desk->RowsOf(0)[0]->likeState);
  desk->RowsOf(0)[1]->OnClick_Like();  // unlike from a requested row
  Settle();
  EXPECT_TRUE(desk->RowsOf(2).empty());
  for (SongItem* row : desk->RowsOf(0)) {
    EXPECT_FALSE(row->likeState);
    EXPECT_FALSE(row->like->GetNode().Child(0)->ActiveSelf());
  }
  EXPECT_EQ(desk->likeText->text, "喜欢(0)");
  // Liking it again brings its liked row back from the server's list.
  desk->RowsOf(0)[0]->OnClick_Like();
  Settle();
  EXPECT_EQ(Songs(desk, 2), std::vector<int>{57});
  EXPECT_EQ(desk->likeText->text, "喜欢(1)");
}

TEST_F(Desk, ADeskLeftBeforeItsRepliesArriveDoesNothingWithThem) {
  Request({58});
  Area().musicCount.clickNum = -7;
  auto* desk = dynamic_cast<UI_Shipindg*>(Area().OpenFresh(kPageKtvDesk));
  ASSERT_NE(desk, nullptr);
  Weak<UI_Shipindg> left(desk);
  stack_->Frames(1);  // started: its requests are out
  stack_->manager->OnReturnClick();
  stack_->Frames(2);
  EXPECT_EQ(left.Get(), nullptr) << "popped and destroyed";
  Settle();
  EXPECT_EQ(Area().musicCount.clickNum, -7) << "the count reply reached nobody";
}

TEST_F(Desk, AListThatNeverArrivesIsShownAsFailedOnThePage) {
  Request({59});
  FailAll(DataHeader_NewKTV::URL_GetSing, "500");
  UI_Shipindg* desk = Open();
  ASSERT_NE(desk, nullptr);
  EXPECT_TRUE(desk->loadingObj->ActiveSelf()) << "still waiting for the two lists";
  EXPECT_FALSE(desk->failedText->GetNode().ActiveSelf());
  stack_->Run(UI_Shipindg::kReplyPatience + 0.5f);
  EXPECT_FALSE(desk->loadingObj->ActiveSelf());
  EXPECT_TRUE(desk->failedText->GetNode().ActiveSelf());
  // The line's retry holds the focus while it shows; a tap on it asks again and gives the desk
  // its rows back.
  BasePointerHandler* retry = desk->Wait().RetryControl();
  ASSERT_NE(retry, nullptr);
  ASSERT_EQ(desk->touch_Full->mirel_Button.size(), 1u);
  EXPECT_EQ(ControlAt(desk->touch_Full->mirel_Button, desk->touch_Full->pos), retry);
  EXPECT_TRUE(retry->HighlightShown());
  desk->touch_Full->OnTouchClick();
  stack_->Frames(2);
  EXPECT_FALSE(desk->failedText->GetNode().ActiveSelf());
  EXPECT_TRUE(desk->loadingObj->ActiveSelf()) << "asked again";
  EXPECT_FALSE(retry->HighlightShown());
  EXPECT_EQ(desk->touch_Full->mirel_Button.size(), 4u) << "the tabs keep the focus";
  Weak<UI_Shipindg> left(desk);
  stack_->manager->OnReturnClick();  // the way back
  stack_->Frames(2);
  EXPECT_EQ(left.Get(), nullptr);
}

TEST(SongTitle, LongTitlesAreCutByTheirDisplayWidth) {
  struct Case {
    std::string title, shown;
  };
  const std::vector<Case> cases = {
      {"一二三四五六七八九十十一", "一二三四五六七八九十..."},  // 12 wide characters: width 24
      {"一二三四五六七八九十十", "一二三四五六七八九十十"},     // width 22: shown in full
      {std::string(22, 'a'), std::string(22, 'a')},
      {std::string(23, 'a'), std::string(20, 'a') + "..."},
      {"abc一二三四五六七八九十", "abc一二三四五六七八九..."},  // 3 + 20 = 23: cut where 20 is first reached (21)
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SongItem::FitTitle(c.title), c.shown) << c.title;
  EXPECT_EQ(SongItem::CalculatePlaces("ab一é"), 5);
  EXPECT_EQ(SongItem::CalculatePlaces("ア"), 0);  // outside the CJK block and above U+00FF
}

}  // namespace
}  // namespace mirel::testing
