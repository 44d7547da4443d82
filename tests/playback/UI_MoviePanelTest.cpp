// The movie screen from its layout, on the real player against the reference server's clips:
// single-episode films, next on the last-but-one, the end of an episode starting the next,
// choosing the playing episode, records on exit, unplayable addresses and failed lookups giving
// a message, and the web view's clicks, user agent and blank page on exit.
#include "playback/UI_MoviePanel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>

#include "platform/engine/Engine.h"
#include "platform/media/BrowserProcess.h"
#include "platform/media/MediaDevices.h"
#include "support/FakePlayHost.h"
#include "platform/media/MediaServer.h"
#include "platform/media/WebView.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "playback/MovieRecords.h"
#include "playback/PlaybackBehaviours.h"
#include "playback/WebViewClick.h"
#include "input/MirelRaycaster.h"
#include "controls/Mirel_Button.h"
#include "support/Highlights.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace mirel {
namespace {

using testing::FakePlayHost;
using testing::PlaybackAreaIn;

// What the panel told the fake host and the record action, in order of arrival. Serials are
// one-based strings while records holds zero-based indexes: moving on to the third episode adds
// "3" to plays and 2 to records.
struct Events {
  std::vector<std::string> plays, stops;  // serials
  std::vector<std::string> playTimes;     // the start times the play events carry
  std::vector<int> records;               // RecordEvent episode indexes
  int requests = 0;
  // Holds the kind of the latest request only; each new lookup overwrites it.
  bool lastSingle = false;
};

// Runs the panel in an engine stepped by hand, while the player and the browser work in real time.
// The fake host writes what it is asked and told into events_, and records_ stands for the stored
// places. A test sets hostAnswer_ if it needs lookups to succeed, gives the panel something to
// play, calls Enter and then waits with Until.
class MovieScreen : public MediaServerSuite {
 protected:
  // The records, the media devices and the behaviours are in place before the layout is loaded,
  // and the host's callbacks before the first frame. A failed ASSERT here makes gtest skip the
  // test body, so the tests use panel_ without checking it.
  void SetUp() override {
    ASSERT_TRUE(server_->Ready());
    RegisterPlaybackBehaviours();
    area_.Area().SetRecords(&records_);
    PortalOf(engine_.Services()).media = &media_;
    // The media devices are pumped from the engine's own frames, so a test that stops stepping
    // also stops seeing the player's progress.
    engine_.AddHook(HookKind::Completion, [this](float) { media_.Pump(); });
    LayoutResult page = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", "playback/movie_screen",
                                        &engine_.GetScene().Root(Canvas::Glasses));
    ASSERT_TRUE(page) << page.error.Text();
    panel_ = page.root->GetComponent<UI_MoviePanel>();
    ASSERT_NE(panel_, nullptr);
    // The answer is given inside the call: the panel's callback runs before the request time is
    // returned. So a test finds the address in place without waiting for a lookup.
    host_.getVideoUrl = [this](const TaskOwnerPtr&, const std::string&, int index, const std::string&,
                               VideoKind kind, VideoUrlCallback done) {
      ++events_.requests;
      events_.lastSingle = kind == VideoKind::Single;
      // An unset hostAnswer_ means a failed lookup. The check is needed because calling an empty
      // std::function throws.
      done(hostAnswer_ ? hostAnswer_(index) : std::nullopt);
      return std::string("2026-01-01 00:00:00");
    };
    host_.playEvent = [this](const std::string&, const std::string& startTime, const std::string& s) {
      events_.plays.push_back(s);
      events_.playTimes.push_back(startTime);
    };
    host_.stopEvent = [this](const std::string&, const std::string&, const std::string& s, const std::string&) {
      events_.stops.push_back(s);
    };
    // Stands for a logged-in wearer. The favourite test replaces it to get the other answer.
    panel_->collectAllowed = [] { return true; };
    engine_.Step(0.02f);
  }
  // Takes the test's records out of the area before the fixture's members are destroyed.
  void TearDown() override { area_.Area().SetRecords(nullptr); }

  // Builds a film with one episode per code. The tests use channel "1" with codes the host has to
  // turn into addresses, and channel "2" with codes that are addresses themselves. Id and recordId
  // differ on purpose of lookup: stored places are found under "rec_t", not "film_t".
  std::shared_ptr<Data_Film> Film(const std::string& channel, std::vector<std::string> codes) {
    auto film = std::make_shared<Data_Film>();
    film->Id = "film_t";
    film->recordId = "rec_t";
    film->Name = "测试片";
    film->channelType = channel;
    for (size_t i = 0; i < codes.size(); ++i) {
      auto c = std::make_shared<Data_FilmContent>();
      // The index counts from 0 and the name from 1, so the third code gets index 2 and the name
      // "第3集".
      c->M_Index = static_cast<int>(i);
      c->Name = "第" + std::to_string(i + 1) + "集";
      c->contentCode = codes[i];
      film->M_Contents.push_back(c);
    }
    return film;
  }
  // The returned action keeps a pointer to the fixture and notes only the index, so the film and
  // the text passed with it are not checked.
  RecordFilmAction Recorder() {
    return [this](const std::shared_ptr<Data_Film>&, int index, const std::string&) { events_.records.push_back(index); };
  }
  // Most tests choose what to play before calling this; the unplayable-address test enters first
  // and chooses afterwards. The panel must cope with both orders.
  void Enter() {
    panel_->OnEnter();
    engine_.Step(0.02f);
  }
  // Each round advances the engine by 0.02 s and sleeps 5 ms of real time, which lets the decoder,
  // server and browser threads work. The limit is in real seconds, so engine time and the limit do
  // not run at the same rate.
  bool Until(const std::function<bool()>& done, double seconds = kRealIoLimitSeconds) {
    return StepUntil([&] { engine_.Step(0.02f); }, done, seconds,
                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  }
  // Manual-clock time passing in frames of 0.1 s.
  void Pass(float seconds) {
    // Pass(5.0f) is about fifty frames and takes hardly any real time. It suits timers in the
    // panel, not waiting for media to load.
    for (float t = 0; t < seconds; t += 0.1f) engine_.Step(0.1f);
  }
  UI_VideoCtrlPanel& Player() { return *panel_->M_Player.Get(); }
  // False for an empty reference. It looks at the node's own flag only, so a node switched on
  // under a hidden parent still counts as shown.
  static bool Shown(const NodeRef& n) { return n.Get() && n.Get()->ActiveSelf(); }

  // The order of these members matters, since they are destroyed from the last to the first.
  // Records, profile folder and media devices come before the engine, and so outlive the
  // behaviours that point to them.
  MemoryMovieRecords records_;
  // Declared before media_, whose initialiser takes this path, and removed only after media_ is
  // gone.
  TempFolder profiles_;
  // The reference server is the web player's host, as the portal's WebViewIp names it.
  MediaDevices media_{MediaDevicesOptions{
      .audio = false, .web = {.playerAddress = server_->Base() + "/index?video=", .profileRoot = profiles_.Path()}}};
  Engine engine_;
  FakePlayHost host_;
  // Needs both the engine's services and the host when it is built, so it comes after them and
  // leaves the context while both still exist.
  PlaybackAreaIn area_{engine_.Services(), host_};
  UI_MoviePanel* panel_ = nullptr;
  Events events_;
  // Takes the zero-based episode index and returns its address, or nothing for a failed lookup.
  // Empty until a test sets it.
  std::function<std::optional<std::string>(int)> hostAnswer_;
};

// One code on channel "1" must give one lookup of the Single kind, with no controls that lead to
// other episodes.
TEST_F(MovieScreen, ASingleEpisodeFilmHidesNextAndTheListAndAsksForOneVideo) {
  hostAnswer_ = [](int) { return server_->Url("watch/test.mp4"); };
  panel_->PlayFilm(Film("1", {"film_t_01"}), 0, Recorder());
  Enter();
  EXPECT_EQ(events_.requests, 1);
  EXPECT_TRUE(events_.lastSingle);
  EXPECT_FALSE(Shown(Player().nextButton));
  EXPECT_FALSE(Shown(Player().showMoreButton));
  // The fake host answers at once, so the path can be compared after a single frame. Only real
  // playback, checked last, needs Until.
  EXPECT_EQ(media_.Player().MediaPath(), server_->Url("watch/test.mp4"));
  EXPECT_EQ(events_.plays, std::vector<std::string>{"1"});
  ASSERT_TRUE(Until([&] { return media_.Player().IsPlaying(); })) << media_.Player().ErrorText();
}

// Starts at index 1 of three. One press of next must stop serial "2", start serial "3", pass index
// 2 to the record action and store index 1 as the place left.
TEST_F(MovieScreen, NextOnTheLastButOneRecordsAndHidesNext) {
  const auto film = Film("2", {server_->Url("watch/test.mp4"), server_->Url("hls/test/index.m3u8"),
                               server_->Url("clips/episode.m3u8")});
  panel_->PlayFilm(film, 1, Recorder());
  Enter();
  EXPECT_TRUE(Shown(Player().nextButton));
  EXPECT_TRUE(Shown(Player().showMoreButton));
  EXPECT_TRUE(events_.plays.empty()) << "a direct address reports no play event when opened";
  ASSERT_NE(panel_->m_ListPanel.Get(), nullptr);
  EXPECT_EQ(panel_->m_ListPanel->ItemCount(), 3) << "the list offers this film's episodes";
  panel_->OnNextClick();
  EXPECT_EQ(panel_->currentIndex, 2);
  EXPECT_FALSE(Shown(Player().nextButton));
  EXPECT_EQ(media_.Player().MediaPath(), server_->Url("clips/episode.m3u8"));
  EXPECT_EQ(events_.records, std::vector<int>{2});
  EXPECT_EQ(events_.stops, std::vector<std::string>{"2"});
  EXPECT_EQ(events_.plays, std::vector<std::string>{"3"});
  // An ASSERT, because the lines below read element 0.
  ASSERT_EQ(events_.playTimes.size(), 1u);
  // Checks the shape of the whole string and not its value. No lookup is made for a direct
  // address, so this time does not come from the fake host's reply.
  EXPECT_TRUE(std::regex_match(events_.playTimes[0], std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
      << "the play record of a direct address starts at a time: " << events_.playTimes[0];
  ASSERT_TRUE(records_.GetRecordById("rec_t"));
  // The stored place is the episode left, index 1, while the record action above was given the
  // episode begun, index 2.
  EXPECT_EQ(*records_.GetRecordById("rec_t"), 1) << "the episode left is stored";
  panel_->OnNextClick();  // nothing after the last
  EXPECT_EQ(panel_->currentIndex, 2);
}

// Nothing here calls OnNextClick: the change of episode has to come out of the engine's frames
// once the player reaches the end.
TEST_F(MovieScreen, TheEndOfAnEpisodeStartsTheNextByItself) {
  const auto film = Film("2", {server_->Url("watch/test.mp4"), server_->Url("hls/test/index.m3u8")});
  panel_->PlayFilm(film, 0, Recorder());
  Enter();
  ASSERT_TRUE(Until([&] { return media_.Player().HasMediaInfo(); })) << media_.Player().ErrorText();
  // Jumps close to the end so the test need not play the whole clip. The wait above makes sure the
  // clip is open before the seek.
  media_.Player().Seek(5.2);
  ASSERT_TRUE(Until([&] { return panel_->currentIndex == 1; }));
  EXPECT_EQ(media_.Player().MediaPath(), server_->Url("hls/test/index.m3u8"));
  EXPECT_FALSE(Shown(Player().nextButton)) << "the last episode";
  ASSERT_TRUE(records_.GetRecordById("rec_t"));
  // currentIndex is already 1 here, yet the stored entry must name episode 0, the one that ended.
  EXPECT_EQ(records_.Entries().at("rec_t").index, 0);
  EXPECT_GT(records_.Entries().at("rec_t").cTime, 0.9f) << "the finished episode is stored as played";
  ASSERT_TRUE(Until([&] { return media_.Player().IsPlaying(); })) << media_.Player().ErrorText();
}

// Choosing index 0 while index 0 is loaded must only resume it; choosing index 2 afterwards must
// go the full way. The counts carry over between the halves, so requests goes from 1 to 2.
TEST_F(MovieScreen, ChoosingThePlayingEpisodeResumesWithNoNewAddress) {
  hostAnswer_ = [](int) { return server_->Url("watch/test.mp4"); };
  panel_->PlayFilm(Film("1", {"a", "b", "c"}), 0, Recorder());
  Enter();
  ASSERT_TRUE(Until([&] { return media_.Player().HasMediaInfo(); }));
  Player().MediaPause();
  panel_->OnShowMoreClick();
  UI_MovieEpisodeList* list = panel_->m_ListPanel.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Shown());
  EXPECT_TRUE(panel_->LockReturn);
  EXPECT_EQ(list->ItemCount(), 3);
  // The dialog's shade covers the whole screen over the video and its controls (the title bar
  // with the playing episode's name too), under the dialog.
  Node* dim = list->dim.Get();
  ASSERT_NE(dim, nullptr);
  EXPECT_TRUE(dim->ActiveInHierarchy());
  // Siblings are ordered player, shade, list. A later sibling lies over an earlier one, so moving
  // any of them in the layout can uncover the controls or cover the dialog.
  EXPECT_GT(dim->GetSiblingIndex(), Player().GetNode().GetSiblingIndex());
  EXPECT_LT(dim->GetSiblingIndex(), list->GetNode().GetSiblingIndex());
  EXPECT_EQ(dim->WorldRect(), panel_->GetNode().WorldRect()) << "the whole screen";
  ASSERT_TRUE(list->ClickEpisode(0));
  EXPECT_FALSE(list->Shown());
  EXPECT_FALSE(dim->ActiveSelf()) << "the shade goes with the dialog";
  EXPECT_FALSE(panel_->LockReturn);
  // LockRay is the paused state as seen from outside: the favourite test expects it true after a
  // pause.
  EXPECT_FALSE(Player().LockRay) << "playing again";
  EXPECT_EQ(events_.requests, 1) << "no new address";
  EXPECT_TRUE(events_.records.empty()) << "no server record";
  EXPECT_EQ(events_.plays.size(), 1u) << "no new play event";
  // Pausing and choosing the same episode leaves one stop event but no second play event. The list
  // is compared only here, so the test does not fix which of the steps above sent it.
  EXPECT_EQ(events_.stops, std::vector<std::string>{"1"});
  EXPECT_TRUE(records_.GetRecordById("rec_t"));

  // Another episode: a new address, a server record and a play event.
  panel_->OnShowMoreClick();
  // The same list object is used again after being closed, so the pointer taken earlier stays
  // good.
  ASSERT_TRUE(list->ClickEpisode(2));
  EXPECT_EQ(panel_->currentIndex, 2);
  EXPECT_EQ(events_.requests, 2);
  EXPECT_EQ(events_.records, std::vector<int>{2});
  EXPECT_EQ(events_.plays.back(), "3");
}

// Two different marks are kept apart: the highlight frame, which follows the pointer or focus and
// must go when a panel hides, and the selected mark, which must stay on the chosen item.
TEST_F(MovieScreen, TheHiddenEpisodeListAndSpeedPanelKeepNoHighlightFrameOn) {
  hostAnswer_ = [](int) { return server_->Url("watch/test.mp4"); };
  panel_->PlayFilm(Film("1", {"a", "b", "c"}), 1, Recorder());
  Enter();
  ASSERT_TRUE(Until([&] { return media_.Player().HasMediaInfo(); }));
  // Used on panels that are hidden, where ShownHighlights would be the wrong question: a frame
  // left on inside a hidden panel appears again when the panel is next shown.
  auto framesOn = [](const Node* root) {
    return FramesLeftOn<Mirel_Button>(*root, [](Mirel_Button& b) { return b.m_Image.Get(); });
  };
  // The hidden list is filled with the playing episode marked; shown, it marks that episode
  // without a highlight frame of its own; hidden again and filled for the next film, it holds
  // none either.
  UI_MovieEpisodeList* list = panel_->m_ListPanel.Get();
  ASSERT_TRUE(list && !list->Shown());
  EXPECT_EQ(framesOn(&list->GetNode()), std::vector<std::string>{}) << "hidden, the list holds no highlight";
  panel_->OnShowMoreClick();
  ASSERT_TRUE(list->Shown());
  EXPECT_EQ(ShownHighlights(list->GetNode()), std::vector<std::string>{}) << "the playing episode is marked only";
  list->OnExit();
  // Refills the hidden list with four episodes and another current index, since filling could put
  // a frame on the newly marked button.
  panel_->PlayFilm(Film("1", {"d", "e", "f", "g"}), 2, Recorder());
  EXPECT_EQ(framesOn(&list->GetNode()), std::vector<std::string>{}) << "hidden, the list holds no highlight";
  // The speed panel: a speed chosen, the panel hidden again.
  UI_VideoCtrlPanel& player = Player();
  player.ShowCtrlPanel();
  player.OnShowSpeedScaleClick(true);
  player.OnSpeedScaleClick(2);
  Mirel_Button* chosen = player.m_SpeedScalBtns[2].Get();
  ASSERT_NE(chosen, nullptr);
  // Puts the pointer on the chosen button just before the panel hides, so there is a highlight to
  // clear.
  chosen->OnPointerEnter({});
  player.OnShowSpeedScaleClick(false);
  EXPECT_EQ(framesOn(player.speedScalePanel.Get()), std::vector<std::string>{}) << "hidden, the panel holds no highlight";
  player.OnShowSpeedScaleClick(true);
  EXPECT_EQ(ShownHighlights(*player.speedScalePanel.Get()), std::vector<std::string>{})
      << "shown again, the chosen speed is marked, not highlighted";
  // Clearing the highlight must not clear the choice: onFocus and the selected mark both outlast
  // hiding the panel.
  EXPECT_TRUE(chosen->onFocus);
  ASSERT_NE(chosen->selectedMark.Get(), nullptr);
  EXPECT_TRUE(chosen->selectedMark.Get()->ActiveInHierarchy());
}

// A bare address has no film behind it, so there is nothing to store on exit. The test waits for
// real playback first; otherwise empty lists would prove little.
TEST_F(MovieScreen, ExitAfterPlayUrlRecordsNothing) {
  panel_->PlayUrl(server_->Url("watch/test.mp4"));
  Enter();
  EXPECT_FALSE(Shown(Player().nextButton));
  EXPECT_FALSE(Shown(Player().showMoreButton));
  ASSERT_TRUE(Until([&] { return media_.Player().IsPlaying(); }));
  panel_->OnExit();
  EXPECT_TRUE(records_.Entries().empty());
  EXPECT_TRUE(events_.records.empty());
  EXPECT_TRUE(events_.stops.empty());
  EXPECT_FALSE(media_.Player().IsPlaying());
}

TEST_F(MovieScreen, AddressesThatCannotBePlayedShowAMessageAndKeepTheScreenOpen) {
  struct Case {
    const char* what;
    std::function<void()> play;
    const char* message;
  };
  // The first three fail in the player or before it, the last in the lookup, which has its own
  // text. The lambdas run later, inside the loop, so they may refer to the fixture by reference.
  const Case cases[] = {
      {"a refused address", [&] { panel_->PlayUrl("ftp://127.0.0.1/film.mp4"); }, "该视频暂时无法播放"},
      {"no media at all", [&] { panel_->PlayUrl(server_->Url("notes.txt")); }, "该视频暂时无法播放"},
      {"a missing file", [&] { panel_->PlayUrl(server_->Url("watch/none.mp4")); }, "该视频暂时无法播放"},
      {"a failed address lookup",
       [&] {
         hostAnswer_ = nullptr;
         panel_->PlayFilm(Film("1", {"a", "b"}), 0, Recorder());
       },
       "获取播放地址失败，请稍后再试"},
  };
  Enter();
  for (const Case& c : cases) {
    // Without this pause the wait below would end at once on the previous case's message, and the
    // first three cases share the same text.
    Pass(5.0f);  // the previous message has gone
    ASSERT_TRUE(panel_->MessageShown().empty()) << c.what;
    c.play();
    // Until stops at the first frame with a message, so engine time does not run on and remove it
    // before the checks below.
    EXPECT_TRUE(Until([&] { return !panel_->MessageShown().empty(); }, 20)) << c.what;
    EXPECT_TRUE(Shown(panel_->messageBox)) << c.what;
    EXPECT_EQ(panel_->MessageShown(), c.message) << c.what;
    EXPECT_TRUE(panel_->GetNode().ActiveSelf()) << c.what;
    EXPECT_TRUE(Shown(NodeRef(&Player().GetNode()))) << c.what;
  }
  // The message goes after a few seconds; the screen still plays what it is given.
  Pass(5.0f);
  EXPECT_FALSE(Shown(panel_->messageBox));
  panel_->PlayUrl(server_->Url("watch/test.mp4"));
  EXPECT_TRUE(Until([&] { return media_.Player().IsPlaying(); }));
}

// Favourite changes that the server refuses.
class RefusingRecords : public MemoryMovieRecords {
 public:
  // Answers inside the call, so the test can check the button straight after the click. All other
  // record calls behave as in MemoryMovieRecords.
  void AdduserCollect(const TaskOwnerPtr&, const std::string&, int, CollectResult done) override { done(false, "refused"); }
  void DelUserCollect(const TaskOwnerPtr&, const std::string&, int, CollectResult done) override { done(false, "refused"); }
};

// The test and the panel share one film object, so collectStatus shows the panel's result. Each
// step checks it together with the button, as the two must agree while logged in.
TEST_F(MovieScreen, TheFavouriteToggleFollowsTheServersAnswersAndTheLogin) {
  const auto film = Film("2", {server_->Url("watch/test.mp4")});
  panel_->PlayFilm(film, 0, Recorder());
  Enter();
  Mirel_Button* button = panel_->M_CollectBtn.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->onFocus);
  panel_->OnCollectClick();
  EXPECT_TRUE(film->collectStatus);
  EXPECT_TRUE(button->onFocus);
  panel_->OnCollectClick();
  EXPECT_FALSE(film->collectStatus);
  EXPECT_FALSE(button->onFocus);

  // Refused by the server: a failed addition leaves it not collected, a failed removal changes nothing.
  RefusingRecords refusing;
  // The area now points to a local object, so records_ is put back at the end of the test before
  // that object goes.
  area_.Area().SetRecords(&refusing);
  panel_->OnCollectClick();
  EXPECT_FALSE(film->collectStatus);
  EXPECT_FALSE(button->onFocus);
  // The refused addition left the film uncollected. Film and button are set by hand so that the
  // next click asks for a removal.
  film->collectStatus = true;
  button->OnFocus(true);
  panel_->OnCollectClick();
  EXPECT_TRUE(film->collectStatus);
  EXPECT_TRUE(button->onFocus);

  // Not logged in: the video pauses and the button shows not collected.
  panel_->collectAllowed = [] { return false; };
  panel_->OnCollectClick();
  EXPECT_TRUE(Player().LockRay) << "paused";
  // The film is still collected at this point, so the button going off comes from the login check
  // and not from the film's state.
  EXPECT_FALSE(button->onFocus);
  area_.Area().SetRecords(&records_);
}

TEST(WebViewClickTest, CursorClicksReachThePageAtTheNormalisedPointClamped) {
  Engine engine;
  Node* node = engine.GetScene().CreateNode("Web", &engine.GetScene().Root(Canvas::Glasses));
  auto* click = node->AddComponent<WebViewClick>();
  std::vector<std::pair<float, float>> downs, ups;
  click->pointerDown = [&](float x, float y) { downs.emplace_back(x, y); };
  click->pointerUp = [&](float x, float y) { ups.emplace_back(x, y); };
  struct Case {
    float px, py, x, y;
  };
  // The points map as on a 1920 x 1080 surface with y turned over: x is px / 1920 and y is 1 - py
  // / 1080, both held to 0..1. For (-40, 2000), x is below 0 and y is about -0.85, so both become
  // 0; for (5000, -7) both pass 1 and become 1.
  const Case cases[] = {{0, 0, 0, 1},     {1920, 1080, 1, 0}, {960, 540, 0.5f, 0.5f},
                        {-40, 2000, 0, 0}, {5000, -7, 1, 1}};
  // PointPos is static and shared with other tests in the process, so its value is put back at the
  // end.
  const Vec2 saved = MirelRaycaster::PointPos;
  for (const Case& c : cases) {
    downs.clear();
    ups.clear();
    MirelRaycaster::PointPos = {c.px, c.py};
    // The event's own position stays {0, 0} in each case, so the expected values can only come
    // from PointPos.
    click->OnPointerClick({0, 0});
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u) << "a down, then at once an up";
    EXPECT_FLOAT_EQ(downs[0].first, c.x) << c.px << "," << c.py;
    EXPECT_FLOAT_EQ(downs[0].second, c.y) << c.px << "," << c.py;
    EXPECT_EQ(downs[0], ups[0]);
  }
  MirelRaycaster::PointPos = saved;
}

TEST_F(MovieScreen, AWebPageFilmShowsThePageWithOurAgentAndLeavesItBlank) {
  if (BrowserProcess::FindBrowser().empty()) GTEST_SKIP() << "chromium-headless-shell is not installed";
  // Asks the server what the page itself has reported. An unreachable server or another status
  // counts as no reports, so the polling simply goes on.
  auto reports = [] {
    httplib::Client client("127.0.0.1", server_->Application().Port());
    auto res = client.Get("/index/reports");
    if (!res || res->status != 200) return nlohmann::json::array();
    return nlohmann::json::parse(res->body, nullptr, false);
  };
  // Steps the engine until a report of this kind turns up, and returns null after 20 s. Reports
  // before skip are passed over: the server keeps a running list, and an older "open" would
  // satisfy the wait wrongly.
  auto find = [&](const std::string& kind, size_t skip) {
    nlohmann::json found;
    Until([&] {
      const auto list = reports();
      for (size_t i = skip; i < list.size(); ++i)
        if (list[i]["kind"] == kind) {
          found = list[i];
          return true;
        }
      return false;
    }, 20);
    return found;
  };
  const size_t before = reports().size();
  panel_->WebViewOpen(server_->Base() + "/index?video=film_web_01");
  Enter();
  EXPECT_TRUE(panel_->WebShown());
  EXPECT_FALSE(Shown(panel_->CanvasVideo));
  const auto open = find("open", before);
  ASSERT_FALSE(open.is_null()) << "the page never reported its load";
  EXPECT_EQ(open["ua"], UI_MoviePanel::kWebUserAgent);

  // Counted before leaving, so only a "leave" sent after this point is accepted.
  const size_t opened = reports().size();
  panel_->OnExit();
  // The engine keeps stepping inside find after OnExit, which gives the page time to be replaced
  // and to report it.
  EXPECT_FALSE(find("leave", opened).is_null()) << "the page was not blanked";
  EXPECT_FALSE(panel_->WebShown());
  EXPECT_TRUE(Shown(panel_->CanvasVideo)) << "the next film starts on the video surface";
}

TEST_F(MovieScreen, ABrowserThatDiesShowsItsMessageAndTheNextWebFilmStartsAFreshOne) {
  if (BrowserProcess::FindBrowser().empty()) GTEST_SKIP() << "chromium-headless-shell is not installed";
  // Counts page loads over the server's whole list. Callers compare with an earlier count, so
  // loads from other tests do not matter.
  auto opens = [] {
    httplib::Client client("127.0.0.1", server_->Application().Port());
    auto res = client.Get("/index/reports");
    size_t count = 0;
    if (!res || res->status != 200) return count;
    for (const auto& r : nlohmann::json::parse(res->body, nullptr, false))
      if (r.is_object() && r.value("kind", std::string()) == "open") ++count;
    return count;
  };
  const std::string page = server_->Base() + "/index?video=film_web_01";
  size_t before = opens();
  panel_->WebViewOpen(page);
  Enter();
  ASSERT_TRUE(Until([&] { return opens() > before; }, 20)) << "the page never loaded";
  // Read only after the page has reported its load, so the process is certainly up.
  const pid_t first = media_.Web().Browser()->Pid();

  // SIGKILL cannot be caught, so the browser gets no chance to close in an orderly way and the
  // panel has to notice the loss itself.
  kill(first, SIGKILL);  // the browser dies under the page
  ASSERT_TRUE(Until([&] { return panel_->MessageShown() == "网页播放器已退出"; }, 20)) << panel_->MessageShown();
  EXPECT_TRUE(Shown(panel_->messageBox));
  EXPECT_TRUE(panel_->WebShown()) << "the screen stays until the wearer leaves it";

  panel_->OnExit();  // return leaves it as ever
  EXPECT_FALSE(panel_->WebShown());
  // Counted again after the exit, so the wait below needs a load made by the second browser.
  before = opens();
  panel_->WebViewOpen(page);
  Enter();
  ASSERT_TRUE(Until([&] { return opens() > before; }, 20)) << "the next web film did not load";
  EXPECT_NE(media_.Web().Browser()->Pid(), first);
  // The first browser's error must not stay on the shared web view once a new one runs.
  EXPECT_TRUE(media_.Web().ErrorText().empty()) << media_.Web().ErrorText();
  panel_->OnExit();
}

// The film detail page's way to the movie screen: its page is opened before the screen has first
// been shown, and the detail page blanks the shared web view as it hides.
TEST_F(MovieScreen, AWebPageBlankedByThePageBeneathAsItHidIsAskedForAgainAndShownOnEntering) {
  if (BrowserProcess::FindBrowser().empty()) GTEST_SKIP() << "chromium-headless-shell is not installed";
  const std::string page = server_->Base() + "/index?video=film_web_01";
  panel_->WebViewOpen(page);
  // The film detail page, hidden as the movie screen comes up, blanks the shared web view.
  media_.Web().LoadUrl("about:blank");
  Enter();
  // The request is renewed during Enter and can be compared at once; the page's own address
  // changes only when the browser has loaded it, hence the wait below.
  EXPECT_EQ(media_.Web().RequestedUrl(), page);
  EXPECT_TRUE(Until([&] { return media_.Web().PageUrl() == page; }, 20)) << media_.Web().PageUrl();
  // The screen shows the page's frames.
  Image* screen = panel_->CanvasWeb.Get() ? panel_->CanvasWeb.Get()->GetComponent<Image>() : nullptr;
  ASSERT_NE(screen, nullptr);
  // Taken once the page's address is right. If it is 10, the wait below needs serial 13 or more,
  // so a single late frame from the blank page is not enough.
  const uint64_t loaded = media_.Web().FrameSerial();
  // Also compares the sprite with the web view's current frame: new frames alone would not show
  // that the screen displays them.
  EXPECT_TRUE(Until([&] { return media_.Web().FrameSerial() > loaded + 2 && screen->sprite == media_.Web().Frame(); }, 20))
      << "the screen shows no page (" << media_.Web().FrameSerial() - loaded << " frames came)";
  panel_->OnExit();
}

}  // namespace
}  // namespace mirel
