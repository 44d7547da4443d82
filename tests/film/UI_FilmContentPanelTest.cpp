// The film detail page loaded through the page table and stepped on a manual clock: its texts,
// the episode row by number and by name, the paged episode list, the favourite with its login
// check, the star dialog, "return" while a dialog is open, replies that arrive after the page
// was left, and its focus rows with the film-detail jump table.

#include <gtest/gtest.h>

#include <regex>

#include "FilmDetailFixture.h"
#include "platform/scene/Image.h"

namespace mirel::testing {
namespace {

using Labels = std::vector<std::string>;

Labels Range(int from, int to) {
  Labels labels;
  for (int i = from; i <= to; ++i) labels.push_back(std::to_string(i));
  return labels;
}
Labels Concat(Labels a, const Labels& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(FilmDetailTest, EveryTextIsReadableOnTheGlassesAndEveryPictureLoaded) {
  ASSERT_NE(Open(MakeFilm(3)), nullptr) << "the film_detail row loads its layout";
  EXPECT_TRUE(page->AutoDestory) << "a fresh page per film, destroyed on pop";
  for (Text* text : page->GetNode().GetComponentsInChildren<Text>(Inactive::Include))
    EXPECT_GE(text->fontSize, 28) << text->GetNode().Path();
  for (Image* image : page->GetNode().GetComponentsInChildren<Image>(Inactive::Include))
    if (!image->spriteName.empty()) {
      EXPECT_NE(image->sprite, nullptr) << image->spriteName;
    }
}

TEST_F(FilmDetailTest, FillsTheTextsFromTheFilm) {
  ASSERT_NE(Open(MakeFilm(3)), nullptr);
  EXPECT_EQ(page->tex_Name->text, "山海之间");
  EXPECT_EQ(page->tex_Line1->text, "类型：剧情    时间：2024    地区：内地    播放量：>1000 次")
      << "only the first of the labels, and the fixed play count";
  EXPECT_EQ(page->tex_Line2->text, "导演：李安然\u3000主演：王一 赵二 孙三");
  EXPECT_EQ(page->tex_Score->text, "8.5");
  EXPECT_EQ(page->tex_Introduce->text, "一段\u3000跨越\u3000山海的旅程");
  EXPECT_EQ(panelEvents, (Labels{"FilmContent|FilmContent_501|in"}));
}

TEST_F(FilmDetailTest, LaysOutTheEpisodeRowByNumberOrByName) {
  struct Case {
    int episodes;
    bool byName;
    Labels row;  // "…" is the "more" button
  } cases[] = {
      {15, false, Concat(Concat(Range(1, 7), {"…"}), Range(10, 15))},
      {40, false, Concat(Concat(Range(1, 7), {"…"}), Range(35, 40))},
      {14, false, Range(1, 14)},
      {2, false, Range(1, 2)},
      {1, false, {}},
      {0, false, {}},
      {3, true, {"第1集", "第2集", "第3集", "…"}},
      {9, true, {"第1集", "第2集", "第3集", "第4集", "第5集", "第6集", "…"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.episodes) + (c.byName ? " by name" : " by number"));
    ASSERT_NE(Open(MakeFilm(c.episodes, c.byName)), nullptr);
    EXPECT_EQ(page->RowLabels(), c.row);
    for (UI_FilmItemBtn* button : page->EpisodeButtons())
      EXPECT_EQ(button->GetNode().sizeDelta.x, c.byName ? 240 : 100);
    s.manager->OnReturnClick();
    s.Frames(2);
  }
}

TEST_F(FilmDetailTest, SimilarTitlesFillTheTilesTheyHaveAndOpenThroughRouting) {
  std::vector<int> opened;
  CallBackMgr::ShowAssetContentPanel = [&](std::shared_ptr<BaseAsset> a) { opened.push_back(a ? a->id : -1); };
  for (int count : {0, 2, 4, 6}) {
    SCOPED_TRACE(count);
    ASSERT_NE(Open(MakeFilm(2), 1, count), nullptr);
    int shown = 0;
    for (auto& tile : page->SimilarityBtns) shown += tile->GetNode().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, std::min(count, 4));
    EXPECT_EQ(page->listBtn.size(), 4u) << "every tile's button, hidden ones too";
    if (count > 1) {
      s.manager->isClickFilm = false;
      page->SimilarityBtns[1]->mBtn->OnPointerClick({0, 0});
      EXPECT_TRUE(s.manager->isClickFilm);
      EXPECT_EQ(opened.back(), 701);
    }
    s.manager->OnReturnClick();
    s.Frames(2);
  }
}

TEST_F(FilmDetailTest, AnEpisodeButtonPlaysThatEpisodeThroughRouting) {
  ASSERT_NE(Open(MakeFilm(20)), nullptr);
  std::vector<UI_FilmItemBtn*> buttons = page->EpisodeButtons();
  ASSERT_EQ(buttons.size(), 13u);
  buttons[8]->OnPointerClick({0, 0});  // the button of episode 16 (after 1-7 and "more")
  buttons[0]->OnPointerClick({0, 0});
  EXPECT_EQ(episodeClicks, (std::vector<int>{15, 0}));
}

TEST_F(FilmDetailTest, TheEpisodeListPagesToEpisode40AndBack) {
  ASSERT_NE(Open(MakeFilm(40)), nullptr);
  page->OnShowMoreClick();
  s.Frames(2);
  UI_TVItemListPanel* list = page->m_ListPanel;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list, page->m_ContentList_Index.Get());
  EXPECT_TRUE(page->ListShown());
  EXPECT_TRUE(page->LockReturn);
  auto shownLabels = [&] {
    Labels labels;
    for (auto& b : list->Buttons())
      if (b->GetNode().ActiveSelf()) labels.push_back(b->M_Index);
    return labels;
  };
  auto pagerShown = [&] {
    return std::pair{list->last->GetNode().ActiveSelf(), list->next->GetNode().ActiveSelf()};
  };
  EXPECT_EQ(list->indexTex->text, "1/4");
  EXPECT_EQ(shownLabels(), Range(1, 10));
  EXPECT_EQ(pagerShown(), std::pair(false, true));
  EXPECT_EQ(FocusedName(), "Item0") << "the current episode has the focus";

  // Down twice to the pager (only "next" on the first page), then next, next, next.
  Swipe(0, -1);
  Swipe(0, -1);
  EXPECT_EQ(FocusedName(), "Next");
  for (int i = 0; i < 3; ++i) Tap();
  EXPECT_EQ(list->indexTex->text, "4/4");
  EXPECT_EQ(shownLabels(), Range(31, 40));
  EXPECT_EQ(pagerShown(), std::pair(true, false));
  EXPECT_EQ(FocusedName(), "Last") << "the focus leaves the hidden next control";
  // Episode 40 is reachable and plays.
  Swipe(0, 1);
  Swipe(1, 0);
  Swipe(1, 0);
  Swipe(1, 0);
  Swipe(1, 0);
  EXPECT_EQ(FocusedName(), "Item9");
  // ... and back to the first page.
  Swipe(0, -1);
  EXPECT_EQ(FocusedName(), "Last");
  for (int i = 0; i < 3; ++i) Tap();
  EXPECT_EQ(list->indexTex->text, "1/4");
  EXPECT_EQ(shownLabels(), Range(1, 10));
  EXPECT_EQ(FocusedName(), "Next");
  Tap();
  Tap();
  Tap();
  Swipe(0, 1);
  Swipe(1, 0);
  Swipe(1, 0);
  Swipe(1, 0);
  Swipe(1, 0);
  Tap();
  EXPECT_EQ(episodeClicks, (std::vector<int>{39})) << "episode 40 plays on the movie screen";
  EXPECT_FALSE(page->ListShown()) << "choosing an episode closes the list";
  EXPECT_FALSE(page->LockReturn);
}

TEST_F(FilmDetailTest, TheListOpensOnThePageOfTheCurrentEpisode) {
  struct Case {
    int episodes, storedIndex;
    std::string page, focused;
    FocusPos at;
  } cases[] = {
      {40, 22, "3/4", "Item2", {0, 2}},  // episode 23: (23 - 1) mod 10 = 2
      {40, 36, "4/4", "Item6", {1, 1}},  // episode 37
      {30, 29, "3/3", "Item9", {1, 4}},  // the last one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedIndex);
    records["501"] = {c.storedIndex, "0"};
    ASSERT_NE(Open(MakeFilm(c.episodes)), nullptr);
    EXPECT_EQ(page->M_History, c.storedIndex + 1);
    page->OnShowMoreClick();
    s.Frames(2);
    EXPECT_EQ(page->m_ListPanel->indexTex->text, c.page);
    EXPECT_EQ(FocusedName(), c.focused);
    EXPECT_EQ(Pos(), c.at);
    s.manager->OnReturnClick();  // closes the list
    EXPECT_FALSE(page->ListShown());
    s.manager->OnReturnClick();  // leaves the page
    s.Frames(2);
  }
}

TEST_F(FilmDetailTest, AResumePointTheFilmCannotHonourStartsSafely) {
  struct Case {
    int storedIndex;
    std::string process;
    int history;
    float fraction;
  } cases[] = {
      {4, "0.5", 5, 0.5f},    // episode 5, half watched
      {0, "0", 1, 0.0f},      // the start
      {2, "abc", 3, 0.0f},    // not a number: the episode from its start
      {2, "1.5", 3, 0.0f},    // not a fraction
      {2, "", 3, 0.0f},
      {11, "0.4", 6, 0.0f},   // past the last of six episodes: the last, from its start
      {-3, "0.4", 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storedIndex) + " \"" + c.process + "\"");
    records["501"] = {c.storedIndex, c.process};
    ASSERT_NE(Open(MakeFilm(6)), nullptr);
    EXPECT_EQ(page->M_History, c.history);
    EXPECT_FLOAT_EQ(page->M_Process, c.fraction);
    ASSERT_NE(page->CurrentEpisode(), nullptr);
    s.manager->OnReturnClick();
    s.Frames(2);
  }
}

TEST_F(FilmDetailTest, ReturnClosesTheListFirstAndTheFocusComesBack) {
  ASSERT_NE(Open(MakeFilm(20), 1, 2), nullptr);
  BuildFocus();
  Node* previewFrame = page->fullScreenBtns[0]->GetNode().FindChild("Frame");
  ASSERT_NE(previewFrame, nullptr);
  EXPECT_TRUE(previewFrame->ActiveSelf()) << "the preview has the focus";
  page->OnShowMoreClick();
  s.Frames(1);
  EXPECT_FALSE(previewFrame->ActiveSelf()) << "one highlight: the list's";
  s.manager->OnReturnClick();
  s.Frames(1);
  EXPECT_TRUE(previewFrame->ActiveSelf());
  EXPECT_FALSE(page->ListShown());
  EXPECT_TRUE(s.manager->InStack(page)) << "the first return only closed the list";
  EXPECT_EQ(FocusedName(), "Preview") << "the page's focus is back where it was";
  s.manager->OnReturnClick();
  s.Frames(2);
  EXPECT_FALSE(s.manager->InStack(page));
}

TEST_F(FilmDetailTest, TheFocusFollowsTheFilmDetailJumpTable) {
  ASSERT_NE(Open(MakeFilm(15), 1, 3), nullptr);
  BuildFocus();
  ASSERT_EQ(Touch().mirel_Button.size(), 5u) << "similar titles, preview, play, favourite and score, episodes";
  EXPECT_EQ(Touch().mirel_Button[0].size(), 3u) << "only the shown similar titles";
  EXPECT_EQ(FocusedName(), "Preview") << "the focus starts on the first content row";
  struct Row {
    FocusPos from;
    int dx, dy;
    FocusPos to;
  } rows[] = {
      {{1, 0}, -1, 0, {2, 0}},  // preview, left: the play button
      {{2, 0}, -1, 0, {2, 0}},  // play, left: stays
      {{2, 0}, 1, 0, {1, 0}},   // play, right: the preview
      {{1, 0}, 1, 0, {1, 0}},   // preview, right: stays
      // Up goes to (0, L - 1), L the length of the focused row when the table was first needed
      // (the preview's row of one).
      {{1, 0}, 0, 1, {0, 0}},   // preview, up: the similar titles
      {{2, 0}, 0, 1, {0, 0}},   // play, up: the similar titles
      {{1, 0}, 0, -1, {3, 1}},  // preview, down: the score button
      {{2, 0}, 0, -1, {3, 1}},  // play, down: the score button
      {{3, 1}, 1, 0, {1, 0}},   // score, right: the preview
      {{3, 1}, -1, 0, {3, 0}},  // score, left: the favourite
      {{3, 0}, 0, -1, {4, 0}},  // favourite, down: the first episode
      {{4, 7}, 0, 1, {3, 1}},   // "more", up: the column kept past the third row, clamped
      {{3, 1}, 0, -1, {4, 0}},  // score, down: the first episode
  };
  for (const Row& r : rows) {
    Touch().OnPointerExit();
    Touch().pos = r.from;
    Touch().OnPointerEnter();
    Swipe(r.dx, r.dy);
    EXPECT_EQ(Touch().pos, r.to) << "from " << FocusPosText(r.from) << " dx " << r.dx << " dy " << r.dy;
  }
}

TEST_F(FilmDetailTest, AFavouriteWhileLoggedOutSendsNothingAndSaysToLogIn) {
  ASSERT_NE(Open(MakeFilm(3)), nullptr);
  page->M_CollectBtn->OnPointerClick({0, 0});
  EXPECT_TRUE(collects.empty()) << "no request without a user";
  EXPECT_EQ(page->Notice(), "请先登录再进行收藏操作!");
  EXPECT_TRUE(s.manager->LoginPromptShown());
  EXPECT_FALSE(page->m_Film->collectStatus);
}

TEST_F(FilmDetailTest, AFavouriteTogglesWithTheServersAnswer) {
  LogIn();
  ASSERT_NE(Open(MakeFilm(3)), nullptr);
  page->OnCollectClick();
  ASSERT_EQ(collects.size(), 1u);
  EXPECT_TRUE(collects[0].add);
  EXPECT_EQ(collects[0].recordId, "501");
  collects[0].done(true, "ok");
  EXPECT_TRUE(page->m_Film->collectStatus);
  EXPECT_TRUE(page->M_CollectBtn->onFocus);
  EXPECT_EQ(page->collectLabel->text, "已收藏");

  page->OnCollectClick();
  ASSERT_EQ(collects.size(), 2u);
  EXPECT_FALSE(collects[1].add);
  collects[1].done(false, "服务器繁忙");
  EXPECT_TRUE(page->m_Film->collectStatus) << "a refused removal changes nothing";
  EXPECT_EQ(page->Notice(), "服务器繁忙");

  page->OnCollectClick();
  collects[2].done(true, "");
  EXPECT_FALSE(page->m_Film->collectStatus);
  EXPECT_FALSE(page->M_CollectBtn->onFocus);
}

TEST_F(FilmDetailTest, RepliesAfterThePageWasLeftDoNothing) {
  LogIn();
  ASSERT_NE(Open(MakeFilm(3)), nullptr);
  page->OnCollectClick();
  ASSERT_EQ(collects.size(), 1u);
  // Leaving within the preview's second: no address is ever asked for.
  s.manager->OnReturnClick();
  s.Run(2.0f);
  EXPECT_TRUE(urlAsks.empty());
  EXPECT_EQ(s.pages->FindChild("FilmContentPanel"), nullptr) << "the page is gone";
  collects[0].done(true, "ok");  // the favourite's late answer finds no page
  s.Frames(1);

  // A page left while the host looks up the preview's address.
  ASSERT_NE(Open(MakeFilm(3)), nullptr);
  s.Run(1.1f);
  ASSERT_EQ(urlAsks, (Labels{"film_501#0"}));
  EXPECT_TRUE(page->Loading()) << "the spinner turns while the host looks";
  s.manager->OnReturnClick();
  s.Frames(2);
  pendingUrl(std::string("http://127.0.0.1:1/never.mp4"));
  s.Frames(1);
}

TEST_F(FilmDetailTest, AFilmOfOneEpisodeHasNoButtonButItsPreviewStarts) {
  ASSERT_NE(Open(MakeFilm(1)), nullptr);
  EXPECT_TRUE(page->RowLabels().empty());
  s.Run(1.1f);
  EXPECT_EQ(urlAsks, (Labels{"film_501#0 single"})) << "the host is asked for a single video";
  pendingUrl(std::string("http://127.0.0.1:1/one.mp4"));
  EXPECT_EQ(page->m_Film->M_Contents[0]->ShortUrl, "http://127.0.0.1:1/one.mp4") << "kept for the movie screen";
}

// The play and stop records of a film carry the moment its address was taken: the host's answer
// time for a looked-up address, the time the preview started for a direct one, never the
// address itself.
TEST_F(FilmDetailTest, TheAddressTimeOfEveryKindOfFilmIsALocalTime) {
  const std::regex dateTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  for (const char* channel : {"1", "2"}) {
    Data_FilmPtr film = MakeFilm(2, false, channel);
    ASSERT_NE(Open(film), nullptr) << channel;
    s.Run(1.1f);
    EXPECT_TRUE(std::regex_match(film->getUrlTime, dateTime)) << "channel " << channel << ": " << film->getUrlTime;
    if (std::string(channel) == "1") {
      EXPECT_EQ(film->getUrlTime, "2026-01-01 00:00:00") << "the host's answer time";
    }
    s.manager->OnReturnClick();
    s.Frames(2);
  }
}

TEST_F(FilmDetailTest, AMissingAddressIsSaidOnThePage) {
  ASSERT_NE(Open(MakeFilm(3)), nullptr);
  s.Run(1.1f);
  ASSERT_TRUE(pendingUrl);
  pendingUrl(std::nullopt);
  EXPECT_FALSE(page->Loading());
  EXPECT_EQ(page->Notice(), UI_FilmContentPanel::kPreviewFailed);
  page->OnFullScreenClick();
  EXPECT_EQ(fullScreens, (std::vector<int>{0})) << "full screen still hands the episode over";
}

TEST_F(FilmDetailTest, TheStarDialogRatesAndGivesTheFocusBack) {
  ASSERT_NE(Open(MakeFilm(3)), nullptr);
  BuildFocus();
  page->OnScoreClick();
  s.Frames(1);
  UI_AssetScorePanel* score = page->m_ScorePanel.Get();
  EXPECT_TRUE(page->ScoreShown());
  EXPECT_TRUE(page->LockReturn);
  EXPECT_EQ(score->tex_Name->text, "山海之间");
  EXPECT_EQ(score->LitStars(), 5) << "all stars before any choice";
  EXPECT_EQ(FocusedName(), "Confirm");
  Swipe(0, 1);  // up keeps the column: the second star
  EXPECT_EQ(score->LitStars(), 2);
  Swipe(1, 0);
  EXPECT_EQ(score->LitStars(), 3) << "the highlight on the third star lights three";
  Swipe(0, -1);  // down to the last control of the buttons' row
  EXPECT_EQ(FocusedName(), "Confirm");
  Tap();
  EXPECT_FALSE(page->ScoreShown());
  EXPECT_FALSE(page->LockReturn);
  EXPECT_EQ(score->canfirmScore, 3);
  EXPECT_EQ(FocusedName(), "Preview");
  page->OnScoreClick();
  s.Frames(1);
  EXPECT_EQ(score->LitStars(), 3) << "the confirmed score shows again";
  score->OnCancelClick();
  EXPECT_FALSE(page->ScoreShown());
  EXPECT_FALSE(page->LockReturn);
}

TEST_F(FilmDetailTest, WebFilmsShowTheirPageAndChannel4GoesFullScreen) {
  ASSERT_NE(Open(MakeFilm(2, false, "3")), nullptr);
  s.Run(1.1f);
  EXPECT_TRUE(page->CanvasWeb->GetNode().ActiveSelf());
  EXPECT_FALSE(page->M_Screen->GetNode().ActiveSelf());
  EXPECT_TRUE(fullScreens.empty());
  EXPECT_TRUE(urlAsks.empty());
  s.manager->OnReturnClick();
  s.Frames(2);
  ASSERT_NE(Open(MakeFilm(2, false, "4")), nullptr);
  s.Run(1.1f);
  EXPECT_EQ(fullScreens, (std::vector<int>{0}));
}

// A web-hosted film's preview is its web player page; a page that does not answer leaves no
// blank picture but the failure line.
TEST_F(FilmDetailTest, AWebPlayerPageThatDoesNotAnswerShowsTheFailureLine) {
  WebView web;  // not started: the address waits for the browser
  film_->detail.web = [&] { return &web; };
  for (bool answers : {true, false}) {
    std::vector<std::string> asked;
    film_->detail.checkWebPage = [&](const TaskOwnerPtr&, const std::string& url,
                                                  std::function<void(bool)> done) {
      asked.push_back(url);
      done(answers);
      return ReplyHandle();
    };
    ASSERT_NE(Open(MakeFilm(2, false, "3")), nullptr);
    s.Run(1.1f);
    ASSERT_EQ(asked.size(), 1u) << answers;
    EXPECT_EQ(asked[0], web.RequestedUrl()) << "the page the web view shows is the one checked";
    EXPECT_EQ(page->CanvasWeb->GetNode().ActiveSelf(), answers) << answers;
    EXPECT_EQ(page->Notice(), answers ? "" : UI_FilmContentPanel::kPreviewFailed) << answers;
    s.manager->OnReturnClick();
    s.Frames(2);
  }
}

TEST_F(FilmDetailTest, ALongEpisodeNameScrollsWhileFocused) {
  ASSERT_NE(Open(MakeFilm(3, true)), nullptr);
  UI_FilmItemBtn* button = page->EpisodeButtons()[0];
  button->SetData("第一集：山海之间的漫长旅程与归来", [] {});
  EXPECT_EQ(button->LabelPosition().y, UI_FilmItemBtn::kScrollStartY);
  ASSERT_TRUE(button->neetMove);
  button->OnPointerEnter({0, 0});
  s.Run(1.0f);
  EXPECT_EQ(button->LabelPosition().y, UI_FilmItemBtn::kScrollStartY) << "it waits a second first";
  s.Run(2.0f);
  EXPECT_NEAR(button->LabelPosition().y, button->targetPos.y, 1.0f);
  button->OnPointerExit({0, 0});
  EXPECT_EQ(button->LabelPosition().y, UI_FilmItemBtn::kScrollStartY) << "leaving snaps it back";
  button->SetData("第2集", [] {});
  EXPECT_FALSE(button->neetMove);
  EXPECT_EQ(button->LabelPosition().y, UI_FilmItemBtn::kShortY);

  // Given while hidden, the label and the action wait until one frame after it shows again.
  int clicks = 0;
  button->GetNode().SetActive(false);
  button->SetData("第9集", [&] { ++clicks; });
  EXPECT_EQ(button->Label()->text, "第2集");
  button->GetNode().SetActive(true);
  EXPECT_EQ(button->Label()->text, "第2集");
  s.Frames(1);
  EXPECT_EQ(button->Label()->text, "第9集");
  button->OnPointerClick({0, 0});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace mirel::testing
