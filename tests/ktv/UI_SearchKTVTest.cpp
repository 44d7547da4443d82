// The KTV search page and the singer pages against the reference server: songs found by pinyin
// initials and by title, each text asked for once, rows reused and renumbered, singers by
// initials, the highlight moving from the keyboard to the results, a song requested from its row,
// and singer pages that are each their own page.
#include "ktv/UI_SearchKTV.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "KtvPagesFixture.h"
#include "core/MsgKey.h"
#include "focus/Touch_FullMgrKTVSearch.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "ktv/UI_SingerContents.h"

namespace mirel::testing {
namespace {

class Search : public KtvPagesFixture {
 protected:
  UI_SearchKTV* Open() {
    UI_BasePanel* page = stack_->loader.Loaded(kPageKtvSearch);
    if (!page) page = stack_->loader.Load(kPageKtvSearch, stack_->manager);
    stack_->manager->ShowSearchKTV();
    auto* search = dynamic_cast<UI_SearchKTV*>(page);
    EXPECT_NE(search, nullptr);
    Settle();
    stack_->Frames(2);  // the focus rows follow a frame after the list
    return search;
  }
  static std::vector<int> Shown(UI_SearchKTV* page) {
    std::vector<int> ids;
    for (auto& w : page->lastSongItems)
      if (SongItem* row = w.Get()) ids.push_back(row->ID());
    return ids;
  }
  static std::vector<std::string> ShownSingers(UI_SearchKTV* page) {
    std::vector<std::string> names;
    for (auto& w : page->lastSingerItems)
      if (SingerItem* tile = w.Get()) names.push_back(tile->singerName->text);
    return names;
  }
  // What the server finds for a text, in its order (the page must show exactly these).
  std::vector<int> Found(const std::string& spell) {
    auto reply = PostJson(DataHeader_NewKTV::URL_songPage, DataHeader_NewKTV::SongPageBody(spell));
    std::vector<int> ids;
    if (reply["data"].is_object())
      for (auto& s : reply["data"]["data"]) ids.push_back(s["id"].get<int>());
    return ids;
  }
  std::vector<std::string> FoundSingers(const std::string& spell) {
    auto reply = PostJson(DataHeader_NewKTV::URL_singerProtalPage, DataHeader_NewKTV::SingerProtalPageBody(spell, "", 0));
    std::vector<std::string> names;
    if (reply["data"].is_object())
      for (auto& s : reply["data"]["data"]) names.push_back(s["name"].get<std::string>());
    return names;
  }
  void Type(UI_SearchKTV* page, const std::string& key) {
    page->OnClick_KeyBoard(key);
    Settle();
    stack_->Frames(2);
  }
  void Swipe(int dx, int dy) {
    if (dx) MsgKey::Send(stack_->engine.Bus(), MsgKey::TouchX, dx);
    if (dy) MsgKey::Send(stack_->engine.Bus(), MsgKey::TouchY, dy);
    stack_->Frames(1);
  }
  void Tap() {
    MsgKey::Send(stack_->engine.Bus(), MsgKey::TouchClick);
    stack_->Frames(1);
  }
};

TEST_F(Search, SongsAreFoundByInitialsAndByTitleAndEachTextIsAskedForOnce) {
  UI_SearchKTV* page = Open();
  ASSERT_NE(page, nullptr);
  const std::vector<int> all = Found("");
  ASSERT_GT(all.size(), 24u);
  EXPECT_EQ(Shown(page), all) << "the unfiltered list first";
  EXPECT_TRUE(page->tipsText->GetNode().ActiveSelf());

  Type(page, "X");  // by their initials: 星河 (XH) and 夏至 (XZ) among them
  const std::vector<int> x = Found("X");
  ASSERT_LT(x.size(), all.size());
  EXPECT_NE(std::find(x.begin(), x.end(), 57), x.end());
  EXPECT_EQ(Shown(page), x);
  EXPECT_FALSE(page->tipsText->GetNode().ActiveSelf());
  EXPECT_EQ(page->inputText->text, "X");
  Type(page, "Y");
  const std::vector<int> xy = Found("XY");
  ASSERT_FALSE(xy.empty());
  EXPECT_EQ(Shown(page), xy);
  // The rows are the ones built before, renumbered in the new order.
  EXPECT_EQ(page->lastSongItems[0].Get()->songNum->text, "1");
  EXPECT_EQ(page->dicSongItems.size(), all.size());

  const int asked = page->ListRequests();
  page->OnClick_DelLast();
  Settle();
  EXPECT_EQ(Shown(page), x);
  Type(page, "Y");
  EXPECT_EQ(Shown(page), xy);
  page->OnClick_DelAll();
  Settle();
  EXPECT_EQ(Shown(page), all);
  EXPECT_TRUE(page->tipsText->GetNode().ActiveSelf());
  EXPECT_EQ(page->ListRequests(), asked) << "typed again: shown from what came before";

  Type(page, "风");  // by title: 风筝线, 海边的风
  const std::vector<int> wind = Found("风");
  EXPECT_NE(std::find(wind.begin(), wind.end(), 52), wind.end());
  EXPECT_EQ(Shown(page), wind);
  page->OnClick_DelAll();
  Type(page, "9");
  Type(page, "9");  // nothing is called "99": the unfiltered list
  ASSERT_TRUE(Found("99").empty());
  EXPECT_EQ(Shown(page), all);
  EXPECT_EQ(page->ListRequests(), asked + 3);
}

TEST_F(Search, ASlowReplyForATextNoLongerTypedIsKeptButNotShown) {
  UI_SearchKTV* page = Open();
  ASSERT_NE(page, nullptr);
  const std::vector<int> all = Found("");
  DelayOnce(DataHeader_NewKTV::URL_songPage, 600);
  page->OnClick_KeyBoard("X");  // its reply comes late
  stack_->Frames(2);
  page->OnClick_DelAll();       // meanwhile the text is cleared: the unfiltered list
  Settle();
  stack_->Frames(2);
  EXPECT_EQ(Shown(page), all) << "the late reply for X does not replace what the empty text shows";
  const int asked = page->ListRequests();
  Type(page, "X");
  EXPECT_EQ(Shown(page), Found("X"));
  EXPECT_EQ(page->ListRequests(), asked) << "the late reply was kept for X";
}

TEST_F(Search, SingersAreFoundByInitialsAndNoTextShowsNone) {
  UI_SearchKTV* page = Open();
  ASSERT_NE(page, nullptr);
  page->OnClick_Singer();
  Settle();
  EXPECT_FALSE(page->isSongName);
  EXPECT_TRUE(page->singerItemParent->ActiveSelf());
  EXPECT_FALSE(page->songItemParent->ActiveSelf());
  EXPECT_TRUE(ShownSingers(page).empty());
  Type(page, "H");
  const auto h = FoundSingers("H");
  EXPECT_NE(std::find(h.begin(), h.end(), "何书言"), h.end());
  EXPECT_EQ(ShownSingers(page), h);
  Type(page, "S");
  EXPECT_EQ(ShownSingers(page), FoundSingers("HS"));
  EXPECT_LT(FoundSingers("HS").size(), h.size());
  page->OnClick_SongName();
  Settle();
  EXPECT_TRUE(page->isSongName);
  EXPECT_TRUE(page->songItem->GetNode().Parent()->ActiveSelf());
  EXPECT_TRUE(Shown(page).empty() == false);
}

TEST_F(Search, SwipesGoFromTheKeyboardToTheResultsAndATapRequestsTheSong) {
  UI_SearchKTV* page = Open();
  ASSERT_NE(page, nullptr);
  Touch_FullMgrKTVSearch* focus = page->full_Content.Get();
  ASSERT_EQ(focus->Focused()->GetNode().Name(), "A");
  Swipe(0, -1);
  Swipe(0, -1);
  Swipe(0, -1);  // A G M S
  Swipe(+1, 0);
  Swipe(+1, 0);
  Swipe(+1, 0);
  Swipe(+1, 0);
  Swipe(+1, 0);  // S T U V W X
  ASSERT_EQ(focus->Focused()->GetNode().Name(), "X");
  Tap();
  Settle();
  stack_->Frames(2);
  const std::vector<int> x = Found("X");
  ASSERT_GE(x.size(), 2u);
  ASSERT_EQ(Shown(page), x);
  Swipe(+1, 0);  // past the keyboard: the first song's title
  EXPECT_EQ(focus->touchFull_Index, 1);
  Swipe(+1, 0);
  Swipe(+1, 0);  // its add button
  EXPECT_EQ(focus->Focused(), page->lastSongItems[0].Get()->addToList.Get());
  Tap();
  Settle();
  EXPECT_EQ(ServerSongs(0), std::vector<int>{x[0]});
  stack_->Run(KtvArea::kFlySeconds + 0.2f);
  EXPECT_EQ(page->orderListText->text, "1") << "the marker reached the badge";
  Swipe(0, -1);
  Tap();  // the second song's add button
  Settle();
  EXPECT_EQ(ServerSongs(0), (std::vector<int>{x[0], x[1]}));
  // Back to its title: a tap sings it.
  Swipe(-1, 0);
  Swipe(-1, 0);
  Tap();
  TakeSung();
  EXPECT_EQ(opened, std::vector<int>{x[1]});
}

TEST_F(Search, ASingerPageOpenedTwiceGivesTwoIndependentPages) {
  Request({60});  // waiting since before
  auto singer = [&](const std::string& code) {
    JsonDataDecode::SingerContentsPtr got;
    DataHeader_NewKTV::SingerContent(life_, [&](JsonDataDecode::SingerContentsPtr s) { got = s; }, code);
    Until([&] { return got != nullptr; });
    return got;
  };
  Area().OpenSinger(singer("SG013"));
  auto* first = dynamic_cast<UI_SingerContents*>(stack_->manager->Top());
  Area().OpenSinger(singer("SG014"));
  auto* second = dynamic_cast<UI_SingerContents*>(stack_->manager->Top());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  Settle();
  EXPECT_EQ(first->singerName->text, "何书言");
  EXPECT_EQ(second->singerName->text, "郑晴川");
  EXPECT_EQ(first->Rows().size(), 3u);
  EXPECT_EQ(second->Rows().size(), 3u);
  EXPECT_EQ(first->singerDescription->text.find(' '), std::string::npos) << "no plain spaces in the biography";
  EXPECT_EQ(second->orderListText->text, "1");
  Weak<UI_SingerContents> second_(second);
  stack_->manager->OnReturnClick();
  stack_->Frames(2);
  EXPECT_EQ(second_.Get(), nullptr) << "the second page is gone";
  EXPECT_EQ(first->singerName->text, "何书言");
  ASSERT_EQ(first->Rows().size(), 3u);
  // Sing all of the first singer: the first waiting song plays, which is the one requested before.
  first->OnClick_PlayAll();
  TakeSung();
  EXPECT_EQ(ServerSongs(0), (std::vector<int>{60, 51, 59, 67}));
  EXPECT_EQ(opened, std::vector<int>{60});
}

}  // namespace
}  // namespace mirel::testing
