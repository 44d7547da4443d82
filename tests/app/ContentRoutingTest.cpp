// Content routing against the reference server: what each selection opens (kind x contentType x
// the record's channelType → page, or a notice while its page is missing), the kept list pages,
// web-page films, karaoke addresses, late replies and the text width of song labels.

#include <gtest/gtest.h>

#include "RoutingStage.h"
#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "core/MsgKey.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "services/BaseAsset.h"
#include "services/Data_FilmContent.h"
#include "services/Data_ReadContent.h"
#include "services/DataHandler_Film.h"
#include "core/GameManagerHooks.h"
#include <atomic>
#include <mutex>
#include "services/DataHandler_Record.h"
#include "platform/scene/Text.h"
#include "shell/RouteNotice.h"

namespace mirel::testing {
namespace {

// Fills in only what a selection carries. The titles that the tests expect on the pages are not in
// the record, so they have to come from the server's reply.
std::shared_ptr<BaseAsset> Record(AssetType type, const std::string& contentType, const std::string& id) {
  auto a = std::make_shared<BaseAsset>();
  a->type = type;
  a->contentType = contentType;
  a->contentId = id;
  return a;
}

class ContentRouting : public RoutingStage {
 protected:
  // Selects the record and waits until something above the home page (or the notice) shows,
  // or every request has come back.
  std::string Select(const std::shared_ptr<BaseAsset>& record) {
    manager->ShowAssetContentPanel(record);
    // The second half ends the wait for selections that open nothing. A song still waiting for the
    // host's answer meets neither half, so tests of that path call ShowAssetContentPanel
    // themselves and wait on host.asks.
    StepUntil([this] { return Outcome() != "home" || (transport.Pending() == 0 && host.asks.empty()); });
    Settle();
    return Outcome();
  }
};

TEST_F(ContentRouting, EachSelectionOpensThePageOfItsKindTypeAndChannel) {
  // The reference server's port is known only at run time, so the expected film and song addresses
  // are built from it.
  const std::string base = "http://127.0.0.1:" + std::to_string(Port());
  struct Case {
    AssetType type;
    const char* contentType;
    const char* id;
    std::string opens;                  // page on top, "notice …", or "home" (nothing opened)
    std::vector<std::string> journal;   // what the page was given (empty: not checked)
  } cases[] = {
      {AssetType::MOVIE, "1", "1", "film_detail", {"Init 星河远航 1", "SetSimilarity"}},
      {AssetType::MOVIE, "", "5", "film_detail", {"Init 暗夜追踪 1", "SetSimilarity"}},  // web channel "3": detail first
      {AssetType::MOVIE, "1", "9", "movie_screen",  // web channel "4": straight to the screen and its web view
       {"OnFullScreenClick 沙漠之鹰 0 " + base + "/index?video=film_009_01",
        "WebViewOpen " + base + "/index?video=film_009_01"}},
      {AssetType::READ, "1", "1", "read_detail", {"Init 青云志异 1"}},
      {AssetType::APP, "1", "1", "app_detail", {"Init 星光影院"}},
      {AssetType::KTV, "1", "1", "ktv_player", {"Init 夏日微风 " + base + "/files/clips/song_001.mp4"}},
      {AssetType::MOVIE, "2", "1", "topic", {}},
      {AssetType::MOVIE, "3", "1", "free_zone", {"LoadDefault MOVIE NEWEST", "SetTitle 最新上线"}},
      {AssetType::MOVIE, "4", "1", "hot_list", {"SetOrdering HOT", "SetTitle 热门大片", "SetTypes"}},
      {AssetType::MOVIE, "5", "1", "hot_list", {"SetOrdering PRAISE", "SetTitle 高分好评", "SetTypes"}},
      {AssetType::MOVIE, "6", "1", "topic_entry", {"Init"}},
      {AssetType::MOVIE, "9", "1", "free_zone", {"LoadDefault MOVIE FREE", "SetTitle 免费专区"}},
      {AssetType::MOVIE, "7", "1", "notice 最新活动暂未开放", {}},
      {AssetType::MOVIE, "8", "1", "notice 排行榜暂未开放", {}},
      {AssetType::MOVIE, "x", "1", "home", {}},        // neither plain nor an ordering
      {AssetType::MOVIE, "1", "99999", "home", {}},    // no such film: the screen stays as it was
      {AssetType::HOT, "1", "1", "home", {}},          // a kind no route takes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AssetTypeName(c.type) + " \"" + c.contentType + "\" " + c.id);
    Journal().clear();
    // The karaoke player's last content is forgotten as the journal is, so a song shown by an
    // earlier case cannot pass for this one's.
    ForgetKtvPlayer();
    EXPECT_EQ(Select(Record(c.type, c.contentType, c.id)), c.opens);
    // What the karaoke player shows is read from KtvPlayerShows as a single line; the other pages
    // write theirs to the journal.
    std::vector<std::string> given = c.opens == kPageKtvPlayer ? std::vector<std::string>{KtvPlayerShows()} : JournalOf(c.opens);
    for (size_t i = 0; i < c.journal.size(); ++i) {
      ASSERT_LT(i, given.size());
      // An expected line only has to be the beginning of the given one: "SetSimilarity" accepts
      // whatever list follows it. Further lines from the page are allowed, while a missing one
      // stops the test at the ASSERT before the vector is read past its end.
      EXPECT_EQ(given[i].substr(0, c.journal[i].size()), c.journal[i]);
    }
    manager->OnHomeClick();
    Settle();
    // Lets a notice run out, since Outcome would otherwise report it for the next case. The check
    // after it stops the whole table if a page stayed open, because the later cases count on
    // starting from home.
    Pass(RouteNotice::kSeconds + 0.1f);
    ASSERT_EQ(Outcome(), "home");
  }
}

class ContentRoutingWithoutPages : public ContentRouting {
 protected:
  // Set in the constructor, which gtest runs before SetUp, so the list is filled before any set-up
  // step can read it.
  ContentRoutingWithoutPages() { missing = {kPageFilmDetail, kPageMovieScreen, kPageHotList, kPageKtvPlayer}; }
};

TEST_F(ContentRoutingWithoutPages, ASelectionWhosePageIsMissingShowsANoticeForAFewSeconds) {
  struct Case {
    AssetType type;
    const char* contentType;
    const char* id;
    const char* notice;
  } cases[] = {
      {AssetType::MOVIE, "1", "1", "影片详情暂未开放"},
      {AssetType::MOVIE, "1", "9", "播放器暂未开放"},
      {AssetType::MOVIE, "4", "1", "热门大片暂未开放"},
      {AssetType::KTV, "1", "1", "K歌播放暂未开放"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    manager->ShowAssetContentPanel(Record(c.type, c.contentType, c.id));
    StepUntil([&] { return !manager->NoticeShown().empty(); });
    EXPECT_EQ(manager->NoticeShown(), c.notice);
    // The notice is no page: it shows while the home page stays on top of the stack.
    EXPECT_EQ(TopName(), "home");
    // Bright text of at least 28 px over the pages, gone again a few seconds later.
    Node* notice = manager->GetNode().FindChild("RouteNotice");
    ASSERT_NE(notice, nullptr);
    const Text* text = notice->FindChild("Text")->GetComponent<Text>();
    EXPECT_GE(text->fontSize, 28);
    // The three channels must add up to more than 2.4, an average above 0.8 each, so the text
    // reads on a dark display.
    EXPECT_GT(text->color.r + text->color.g + text->color.b, 2.4f);
    // The last sibling is drawn over the others, which keeps the notice above the pages.
    EXPECT_EQ(notice->GetSiblingIndex(), notice->Parent()->ChildCount() - 1);
    Pass(RouteNotice::kSeconds + 0.1f);
    EXPECT_EQ(manager->NoticeShown(), "");
  }
}

TEST_F(ContentRouting, TheSecondOpeningOfAnAreaPushesTheKeptPageWithNoRequest) {
  // Atomic because httplib calls the logger on a server thread while the test reads the count on
  // its own. Paths under /test/ are left out of the count.
  std::atomic<int> requests{0};
  Application().Http().set_logger([&requests](const httplib::Request& req, const httplib::Response&) {
    if (req.path.rfind("/test/", 0) != 0) ++requests;
  });
  std::vector<AssetType> shown;
  MsgKey::Listen(*manager->Services().bus, MsgKey::ShowPanel, this, [&shown](AssetType k) { shown.push_back(k); });
  struct Case {
    AssetType kind;
    const char* page;
  } cases[] = {{AssetType::MOVIE, kPageFilmList}, {AssetType::READ, kPageReadList},
               {AssetType::APP, kPageAppList}, {AssetType::KTV, kPageKtvList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Journal().clear();
    manager->OnAssetTypeButtonClick(static_cast<int>(c.kind));
    ASSERT_TRUE(StepUntil([&] { return TopName() == c.page; }));
    Settle();
    const std::vector<std::string> first = JournalOf(c.page);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0], "SetKind " + AssetTypeName(c.kind));
    EXPECT_EQ(first[1].rfind("CreatTypeBtn ", 0), 0u);
    EXPECT_NE(first[1], "CreatTypeBtn 0");
    manager->OnReturnClick();
    Settle();
    ASSERT_EQ(TopName(), "home");

    // Cleared once the first visit is over, so what is counted from here on belongs to the second
    // opening alone.
    requests = 0;
    shown.clear();
    Journal().clear();
    manager->OnAssetTypeButtonClick(static_cast<int>(c.kind));
    // Checked with no step in between: the kept page has to be pushed within the click itself. The
    // request count is read again after Settle, which would bring out a request sent a few frames
    // later.
    EXPECT_EQ(TopName(), c.page) << "pushed at once";
    EXPECT_EQ(transport.Pending(), 0u);
    EXPECT_EQ(shown, std::vector<AssetType>{c.kind});
    Settle();
    EXPECT_EQ(requests.load(), 0);
    EXPECT_TRUE(JournalOf(c.page).empty()) << "the kept page is not refilled";
    manager->OnReturnClick();
    Settle();
  }
  // The listener refers to the local `shown`, so it has to go before the test returns.
  manager->Services().bus->RemoveAllListeners(this);
}

TEST_F(ContentRouting, AnAreaWhoseCategoriesNeverCameIsAskedForAgain) {
  // The fault is never lifted below, so the test counts on it holding for one request only;
  // otherwise the second opening would fail too.
  Fault(DataHandler_Film::URL_GetTeleplayCategoryList, "500");
  manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
  Settle();
  EXPECT_EQ(TopName(), "home") << "a failed request leaves the screen as it was";
  EXPECT_EQ(manager->NoticeShown(), "影视分类加载失败，请稍后再试");
  Pass(RouteNotice::kSeconds + 0.1f);
  // Asked again; slow this time, which the glasses tell until the page shows.
  Fault(DataHandler_Film::URL_GetTeleplayRecommend, "delay", 1200);
  manager->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
  // The reply is held back for 1200 ms, which leaves time for the waiting notice to show before
  // the page does.
  EXPECT_TRUE(StepUntil([&] { return manager->NoticeShown() == "正在加载影视分类…"; }, 5));
  EXPECT_TRUE(StepUntil([&] { return TopName() == kPageFilmList; }));
  EXPECT_EQ(manager->NoticeShown(), "") << "the wait is over";
}

TEST_F(ContentRouting, ACategoryOfAKindWithoutAListPageOpensNothing) {
  // Made before the click so that it catches the error line; the screen and M_MsgRecord must show
  // no trace of the click.
  LogCapture log;
  manager->OnAssetTypeClick(AssetType::MOVIE, "1");
  Settle();
  EXPECT_EQ(TopName(), "home");
  EXPECT_EQ(manager->M_MsgRecord.Count(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no list page of kind MOVIE"));
}

TEST_F(ContentRouting, KaraokeAsksTheHostForAnAddressUnlessTheSongPlaysAsItIs) {
  // Channel "2": the song's own address, no question to the host.
  EXPECT_EQ(Select(Record(AssetType::KTV, "1", "1")), kPageKtvPlayer);
  EXPECT_TRUE(host.asks.empty());
  // The song's id is kept on the karaoke route even when the host is not asked.
  EXPECT_EQ(routes->Ktv().musicId, 1);
  manager->OnHomeClick();
  Settle();

  // Another channel: the host resolves the address first; the player opens with it.
  Journal().clear();
  manager->ShowAssetContentPanel(Record(AssetType::KTV, "1", "10"));
  ASSERT_TRUE(StepUntil([&] { return !host.asks.empty(); }));
  EXPECT_EQ(host.asks[0].fileName, "clips/song_010.mp4");
  EXPECT_EQ(host.asks[0].name, "勇敢的心");
  // The page waits for the host, but the song's id is already set: the route takes it before the
  // address is known.
  EXPECT_EQ(TopName(), "home");
  EXPECT_EQ(routes->Ktv().musicId, 10);
  host.Answer("http://127.0.0.1:1/resolved.mp4");
  // Answer runs the continuation at once, so the page is on top without a further step.
  EXPECT_EQ(TopName(), kPageKtvPlayer);
  EXPECT_EQ(KtvPlayerShows(), "Init 勇敢的心 http://127.0.0.1:1/resolved.mp4");
  ASSERT_TRUE(routes->Ktv().KTV_Action) << "the continuation is kept";

  // An address the host could not resolve opens no empty player; the glasses say so.
  manager->OnHomeClick();
  ForgetKtvPlayer();
  manager->ShowAssetContentPanel(Record(AssetType::KTV, "1", "20"));
  // asks keeps the question already answered, so the second song brings its size to 2.
  ASSERT_TRUE(StepUntil([&] { return host.asks.size() == 2; }));
  host.Answer("");
  EXPECT_EQ(TopName(), "home");
  EXPECT_EQ(manager->NoticeShown(), "该歌曲暂时无法播放");
  EXPECT_EQ(KtvPlayerShows(), "");
}

TEST_F(ContentRouting, AReplyThatArrivesAfterTheUserLeftOpensNothing) {
  // A page above home gives the return click something to close, which is how the user leaves
  // while a reply is still on its way.
  UI_BasePanel* list = loader->Loaded(kPageReadList);
  // A film's detail, late.
  manager->ShowPanel(list);
  Fault("/api/open/portal/v1/teleplay/getTeleplayInfo/1", "delay", 800);
  manager->ShowAssetContentPanel(Record(AssetType::MOVIE, "1", "1"));
  // One frame passes before the return, far less than the 800 ms for which the reply is held back,
  // so the reply finds the user gone. Settle then waits for it to come in before the checks.
  engine.Step(kFrame);
  manager->OnReturnClick();
  Settle();
  EXPECT_EQ(TopName(), "home");
  EXPECT_TRUE(JournalOf(kPageFilmDetail).empty());

  // A song's playable address, late.
  manager->ShowPanel(list);
  manager->ShowAssetContentPanel(Record(AssetType::KTV, "1", "10"));
  ASSERT_TRUE(StepUntil([&] { return !host.asks.empty(); }));
  manager->OnReturnClick();
  host.Answer("http://127.0.0.1:1/late.mp4");
  Settle();
  EXPECT_EQ(TopName(), "home");
  EXPECT_EQ(KtvPlayerShows(), "");

  // Staying, the same late detail opens its page.
  manager->ShowPanel(list);
  // The counterpart to the first part: the same reply is late again, but nobody leaves, and the
  // page opens. It shows that leaving is what drops the reply, not the delay.
  Fault("/api/open/portal/v1/teleplay/getTeleplayInfo/1", "delay", 300);
  manager->ShowAssetContentPanel(Record(AssetType::MOVIE, "1", "1"));
  EXPECT_TRUE(StepUntil([&] { return TopName() == kPageFilmDetail; }));
}

// Makes a film of the given channel with one episode for each code, numbered from 0; with no codes
// it has no episodes. The episode address "short/0" and the record id "42" come back in the
// expected lines of the tests that use it.
Data_FilmPtr Film(const std::string& channel, std::vector<std::string> codes) {
  auto film = std::make_shared<Data_Film>();
  film->Name = "片" + channel;
  film->recordId = "42";
  film->channelType = channel;
  for (size_t i = 0; i < codes.size(); ++i) {
    auto episode = std::make_shared<Data_FilmContent>();
    episode->M_Index = static_cast<int>(i);
    episode->contentCode = codes[i];
    episode->ShortUrl = "short/" + std::to_string(i);
    film->M_Contents.push_back(episode);
  }
  return film;
}

TEST_F(ContentRouting, AWebFilmOpensItsPageAddressInTheWebView) {
  // A fixed prefix, so the expected addresses do not depend on the server's port.
  ProjectConfig::WebViewIp = "http://127.0.0.1:8086/index?video=";
  struct Case {
    const char* channel;
    std::vector<std::string> codes;
    std::string opens;  // the address opened, "notice …" or "" (nothing)
  } cases[] = {
      {"3", {"film_009", "b"}, "http://127.0.0.1:8086/index?video=film_009"},
      // A code cannot add parameters or a fragment to the player's address.
      {"3", {"a&b=c#d e"}, "http://127.0.0.1:8086/index?video=a%26b%3Dc%23d%20e"},
      {"4", {"https://example.test/p?q=1"}, "https://example.test/p?q=1"},
      {"4", {"HTTP://example.test/"}, "HTTP://example.test/"},
      {"4", {"file:///etc/passwd"}, "notice 该影片的网页地址无效"},
      {"4", {"javascript:alert(1)"}, "notice 该影片的网页地址无效"},
      {"4", {"http://"}, "notice 该影片的网页地址无效"},
      {"2", {"clips/a.mp4"}, ""},
      {"1", {"x"}, ""},
      {"3", {}, ""},
  };
  // On channel "3" the first episode's code is percent-encoded and put after the prefix; the
  // second code, "b", plays no part. On channel "4" the code itself is the address, and it opens
  // only with http or https, in either case of letters, and something after the slashes. Channels
  // "1" and "2" open nothing here, nor does a film without episodes.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + (c.codes.empty() ? "" : c.codes[0]));
    Journal().clear();
    manager->OnWebView(Film(c.channel, c.codes));
    std::string opened;
    if (auto lines = JournalOf(kPageMovieScreen); !lines.empty()) opened = lines[0].substr(std::string("WebViewOpen ").size());
    // A notice replaces an opened address, so a case that produced both would fail where an
    // address is expected.
    if (std::string notice = manager->NoticeShown(); !notice.empty()) opened = "notice " + notice;
    EXPECT_EQ(opened, c.opens);
    Pass(RouteNotice::kSeconds + 0.1f);
  }
}

TEST_F(ContentRouting, EpisodesPlayOnTheMovieScreenAndRecordOnlyWhileLoggedIn) {
  // An empty std::function converts to false, so this finds a slot that nobody filled.
  for (auto slot : {static_cast<bool>(CallBackMgr::ShowAssetContentPanel), static_cast<bool>(CallBackMgr::OnAssetTypeClick),
                    static_cast<bool>(CallBackMgr::OnHotMovieActiveTypeClick), static_cast<bool>(CallBackMgr::OnFilmItemClick),
                    static_cast<bool>(CallBackMgr::OnWebView), static_cast<bool>(CallBackMgr::RecodeReadHistory),
                    static_cast<bool>(CallBackMgr::StartReadPanel)})
    EXPECT_TRUE(slot) << "every registry slot is set at start";

  auto film = Film("2", {"e0", "e1"});
  // Episodes count from 0: of this film's two, 1 is the last, and the 2 used further down is past
  // the end.
  CallBackMgr::Invoke(CallBackMgr::OnFilmItemClick, "OnFilmItemClick", film, 1);
  EXPECT_EQ(TopName(), kPageMovieScreen);
  EXPECT_EQ(JournalOf(kPageMovieScreen), std::vector<std::string>{"PlayFilm 片2 1"});
  manager->OnHomeClick();
  Journal().clear();
  manager->OnFilmItemClick(film, 2);  // no third episode
  EXPECT_EQ(manager->NoticeShown(), "该剧集暂无可播放内容");
  EXPECT_EQ(TopName(), "home");
  manager->OnFullScreenClick(film, 0);
  // The full-screen line ends with the episode's ShortUrl, not with its contentCode.
  EXPECT_EQ(JournalOf(kPageMovieScreen), std::vector<std::string>{"OnFullScreenClick 片2 0 short/0"});
  manager->OnHomeClick();
  manager->PlayUrl("http://127.0.0.1:1/v.mp4");
  EXPECT_EQ(TopName(), kPageMovieScreen);

  auto fiction = std::make_shared<Data_Read>();
  fiction->Name = "书";
  fiction->recordId = "7";
  for (const char* id : {"101", "x"}) {
    auto chapter = std::make_shared<Data_ReadContent>();
    chapter->recordId = id;
    fiction->M_Contents.push_back(chapter);
  }
  auto song = std::make_shared<Data_Ktv>();
  song->Id = "12";
  // What reaches the server's watch record path, in order.
  std::mutex seenMutex;
  // Filled on the server's thread and read on the test's, so both sides take the mutex, and `sent`
  // returns a copy made under it.
  std::vector<std::string> seen;
  Application().Http().set_logger([&](const httplib::Request& req, const httplib::Response&) {
    std::lock_guard lock(seenMutex);
    if (req.path == DataHandler_Record::URL_AddWathRecord) seen.push_back(req.body);
  });
  auto sent = [&] {
    std::lock_guard lock(seenMutex);
    return seen;
  };
  DataHandler_Record::Attach(prefs.get());
  // Makes five record calls, of which three have something to send: the film, the first chapter
  // and the song. It runs once logged out and once logged in, so the login is the only difference
  // between the two results.
  auto record = [&] {
    // The record action is one that the router gave to the page; the fake keeps it, so the test
    // can call it as the real screen would.
    auto* screen = dynamic_cast<FakeMovieScreen*>(loader->Loaded(kPageMovieScreen));
    screen->record(film, 1, "35%");          // the movie screen's record action
    manager->RecodeReadHistory(fiction, 0);
    manager->RecodeReadHistory(fiction, 1);  // chapter id not a number: nothing
    manager->RecodeReadHistory(fiction, 5);  // no such chapter: nothing
    manager->RecodeKTVHistory(song);
    Settle();
  };
  record();
  EXPECT_TRUE(sent().empty()) << "nobody is logged in";
  {
    GameManager game(*prefs);
    game.M_User = UserInfo{"1", "user", "13800000000", "", "token"};
    PortalOf(engine.Services()).game = &game;  // as the portal sets it
    record();
    // The portal holds a bare pointer, so it is cleared while the game still exists; the game ends
    // with this block.
    PortalOf(engine.Services()).game = nullptr;
    // Episode index 1 is sent as 2, counted from one. The chapter goes by its own id, 101, and the
    // song with 0. The last number tells film, fiction and song apart as 1, 2 and 3.
    const std::vector<std::string> expected = {DataHandler_Record::AddBody("42", 2, "35%", 1),
                                               DataHandler_Record::AddBody("7", 101, "0%", 2),
                                               DataHandler_Record::AddBody("12", 0, "0%", 3)};
    // Waits until enough bodies have come in, then compares the whole list, so a wrong order or an
    // extra record already received fails as well.
    EXPECT_TRUE(StepUntil([&] { return sent().size() >= expected.size(); }));
    EXPECT_EQ(sent(), expected);
  }
  // Ends the use of the stage's prefs, which the handler would otherwise keep pointing to after
  // this test.
  DataHandler_Record::Attach(nullptr);
  // Replaces the logger above, which refers to the mutex and the list on this function's stack.
  Application().Http().set_logger([](const httplib::Request&, const httplib::Response&) {});
}

TEST_F(ContentRouting, ReaderFilterSearchAndErrorPagesOpenWithWhatTheyAreGiven) {
  auto fiction = std::make_shared<Data_Read>();
  fiction->Name = "书";
  CallBackMgr::Invoke(CallBackMgr::StartReadPanel, "StartReadPanel", fiction, 3);
  EXPECT_EQ(TopName(), kPageReader);
  EXPECT_EQ(JournalOf(kPageReader), std::vector<std::string>{"Init 书 3"});

  struct Case {
    int kind;
    const char* opens;
  } selects[] = {{1, "select_1"}, {2, "select_2"}, {3, "select_3"}, {4, "select_4"}, {0, ""}, {5, ""}};
  // Kinds 1 to 4 each have their own page; 0 and 5 lie just outside that range and must leave home
  // on top.
  for (const Case& c : selects) {
    manager->OnHomeClick();
    Journal().clear();
    manager->ShowSelectPanel(c.kind, "6", "2");
    EXPECT_EQ(TopName(), *c.opens ? c.opens : "home") << c.kind;
    if (*c.opens) {
      EXPECT_EQ(JournalOf(c.opens), std::vector<std::string>{"Init " + std::to_string(c.kind) + " 6 2"});
    }
  }

  manager->OnHomeClick();
  manager->ShowSearchPanel();
  EXPECT_EQ(TopName(), kPageSearch);
  EXPECT_EQ(JournalOf(kPageSearch), std::vector<std::string>{"ShowDefault"});

  // An app that is not installed: the app page's start button leads to the error page, whose
  // download button opens the address and ends the portal.
  manager->OnHomeClick();
  auto hooks = std::make_unique<GameManagerFunctionHooks>();
  // The hooks are filled before they are moved into the game, which owns them from then on.
  UIManager::FillGameManagerHooks(*hooks, PortalOf(engine.Services()));
  GameManager game(*prefs, std::move(hooks));
  PortalOf(engine.Services()).game = &game;
  // Clears the portal's pointer on each way out, including a failed ASSERT, which returns from the
  // test at once. Declared after `game`, it is destroyed before it, so the pointer never outlives
  // the game.
  struct Unset {
    PortalContext& portal;
    ~Unset() { portal.game = nullptr; }
  } unset{PortalOf(engine.Services())};
  EXPECT_EQ(Select(Record(AssetType::APP, "1", "1")), kPageAppDetail);
  auto* detail = dynamic_cast<FakeAppDetail*>(manager->Top());
  ASSERT_NE(detail, nullptr);
  auto app = std::make_shared<Data_APP>();
  app->name = "星光影院";
  app->packageName = "com.mirel.test.absent";
  app->dowloadUrl = "https://example.test/app.apk";
  detail->start(app);
  EXPECT_EQ(TopName(), kPageError);
  EXPECT_EQ(JournalOf(kPageError), std::vector<std::string>{"Init " + GameManager::AppMissingMessage("星光影院")});
  // Runs the action that was handed over with the message, as a click on the real page's button
  // would.
  dynamic_cast<FakeError*>(manager->Top())->download();
  EXPECT_EQ(host.opened, std::vector<std::string>{"https://example.test/app.apk"});
  EXPECT_EQ(host.quits, 1);
}

// The functions are static, so no stage is needed. The bad byte and the "a" are two literals
// because a hex escape takes in as many hex digits as follow, and "a" is one.
TEST(SongLabelWidth, IdeographsCountTwoLatinOneAndOtherUnitsNothing) {
  struct Case {
    const char* text;
    int places;
  } cases[] = {
      {"", 0},       {"ab中", 4},  {"中文字", 6}, {"A", 1},   {"é", 1},     // U+00E9, below 256
      {"ー", 0},     {"〇", 0},    {"一", 2},     {"龥", 2},  {"龦", 0},    // U+4E00 .. U+9FA5 only
      {"😀", 0},     {"a😀b", 2},  {"\xff" "a", 1},                         // surrogates, a bad byte
  };
  for (const Case& c : cases) EXPECT_EQ(UIManager::CalculatePlaces(c.text), c.places) << c.text;

  struct Cut {
    const char* text;
    int n;
    const char* kept;
  } cuts[] = {
      {"中文字", 3, "中文"}, {"中文字", 5, "中文字"}, {"中文字", 1, "中"}, {"ab中c", 2, "ab"},
      {"ab中c", 3, "ab中"}, {"", 5, ""},            {"abc", 0, ""},      {"😀a", 1, "😀a"},
      {"abc", 10, "abc"},
  };
  // Characters are taken while the places so far are below n, so the last one may go over: for
  // "中文字" and 3 the total is 2, then 4, and two characters stay. A character of no width uses up
  // nothing, which is why "😀a" with 1 keeps both.
  for (const Cut& c : cuts) EXPECT_EQ(UIManager::InterceptPlaces(c.text, c.n), c.kept) << c.text << " " << c.n;
}

}  // namespace
}  // namespace mirel::testing
