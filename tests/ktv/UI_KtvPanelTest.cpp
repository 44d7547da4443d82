// The karaoke player screen on the shared player with the reference server's clips: the lyric
// wheel following the song, the end-of-song chain with songs waiting and without, a song that
// cannot be played, a song without lyrics, and the play length reported on exit.
#include "ktv/UI_KtvPanel.h"

#include <gtest/gtest.h>

#include "KtvPagesFixture.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel::testing {
namespace {

class Player : public KtvPagesFixture {
 protected:
  void SetUp() override {
    KtvPagesFixture::SetUp();
    // Long enough that a loaded machine still sees a song playing with its waiting list in
    // before it ends by itself; the tests that need the end skip to it.
    MakeClips(6, 12);
  }
  UI_KtvPanel* Screen() {
    UI_BasePanel* page = stack_->loader.Loaded(kPageKtvPlayer);
    return page ? dynamic_cast<UI_KtvPanel*>(page) : nullptr;
  }
  VideoPlayer& Video() { return media_.Player(); }
  UI_VideoCtrlKtv& Ctrl() { return *Screen()->VideoCtrlKtv.Get(); }
  bool Playing(const std::string& clip) {
    return Video().MediaPath().find(clip) != std::string::npos && Video().IsPlaying() && Video().CurrentTimeSeconds() > 0.2;
  }
  // Opens `song` as a tile would and waits until it plays with its waiting list in.
  void Sing(int song, const std::string& clip) {
    Area().PlaySong(song);
    ASSERT_TRUE(Until([&] { return Screen() && Playing(clip) && Ctrl().getSongListSucceed; }))
        << clip << ": screen " << (Screen() != nullptr) << ", playing " << Video().MediaPath() << " "
        << Video().IsPlaying() << " at " << Video().CurrentTimeSeconds() << " s, list read "
        << (Screen() && Ctrl().getSongListSucceed);
  }
  // The screen opened directly with a song record without lyrics whose clip is `clip`.
  UI_KtvPanel* OpenWithoutLyrics(const std::string& name, const std::string& clip) {
    auto song = std::make_shared<Data_Ktv>();
    song->Name = name;
    song->ContentUrl = Base() + "/files/clips/" + clip + ".mp4";
    auto* screen = dynamic_cast<UI_KtvPanel*>(stack_->loader.Load(kPageKtvPlayer, stack_->manager));
    if (!screen) return nullptr;
    screen->Init(song);
    stack_->manager->ShowPanel(screen);
    return screen;
  }
  void SkipToEnd() {
    ASSERT_TRUE(Until([&] { return Video().DurationSeconds() > 1; }));
    Video().Seek(Video().DurationSeconds() - 0.4);
  }
};

TEST_F(Player, WhenASongEndsTheNextWaitingSongIsMarkedSungAndStartsWithItsOwnLyrics) {
  Request({51, 52});
  Sing(51, "song_001");
  EXPECT_EQ(Ctrl().textSongCount->text, "2");
  ASSERT_TRUE(Until([&] { return Screen()->LyricsShown() && Screen()->m_Geci->Following(); }));
  EXPECT_NE(Screen()->m_Geci->Lyrics().texts.front().find("晨光里"), std::string::npos);

  SkipToEnd();
  ASSERT_TRUE(Until([&] { return Playing("song_002"); }));
  Settle();
  EXPECT_EQ(ServerSongs(1), std::vector<int>{51}) << "the first waiting entry is sung";
  EXPECT_EQ(ServerSongs(0), std::vector<int>{52});
  EXPECT_EQ(Ctrl().textSongCount->text, "1");
  // The chain's progress lines (the entry marked sung, the song that comes next) are news, not
  // errors.
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "设置已唱>true"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "风筝线==>>"));
  EXPECT_FALSE(log_.Contains(LogLevel::Error, "设置已唱"));
  EXPECT_FALSE(log_.Contains(LogLevel::Error, "==>>"));
  // The wheel follows the song now playing, not the one the screen opened with.
  ASSERT_TRUE(Until([&] { return Screen()->m_Geci->Following(); }));
  EXPECT_EQ(Screen()->m_Ktv->Name, "风筝线");
  EXPECT_NE(Screen()->m_Geci->Lyrics().texts.front().find("风筝线"), std::string::npos);
}

TEST_F(Player, WithNoOtherSongWaitingTheEndOfASongStartsNothing) {
  struct Case {
    std::vector<int> waiting;
    std::vector<int> sungAfter;
  };
  for (const Case& c : {Case{{}, {}}, Case{{53}, {53}}}) {
    SCOPED_TRACE(c.waiting.size());
    if (!c.waiting.empty()) Request(c.waiting);
    Sing(53, "song_003");
    SkipToEnd();
    ASSERT_TRUE(Until([&] { return Video().IsFinished() || Video().IsPaused(); }));
    Settle();
    stack_->Run(0.5f);
    EXPECT_NE(Video().MediaPath().find("song_003"), std::string::npos) << "nothing else started";
    EXPECT_EQ(ServerSongs(1), c.sungAfter);
    EXPECT_EQ(Ctrl().textSongCount->text, "0");
    stack_->manager->OnReturnClick();
    stack_->Frames(3);
  }
}

TEST_F(Player, TheOverlayReadsTheWaitingListOnlyOnceTheSongsBeingAddedAreOnIt) {
  Request({51});
  Sing(51, "song_001");
  ASSERT_EQ(Ctrl().textSongCount->text, "1");
  struct Case {
    const char* fault;
    const char* count;  // shown once the add has ended
  };
  // A slow add is waited for; a failed one does not leave the overlay waiting.
  for (const Case& c : {Case{"delay", "2"}, Case{"500", "2"}}) {
    SCOPED_TRACE(c.fault);
    Ctrl().HideCtrlPanel();
    stack_->Run(0.5f);  // the fade ends
    auto res = Client().Post("/test/faults",
                             std::string(R"({"path":"/api/portal/v1/portableMusic/clickMusic","fault":")") + c.fault +
                                 R"(","delayMs":800,"times":1})",
                             "application/json");
    ASSERT_TRUE(res && res->status == 200);
    Area().TrackSongRequest(DataHeader_NewKTV::RequestMusic(life_, [](bool) {}, {52}));
    ASSERT_TRUE(Area().isRequestMusic);
    Ctrl().ShowCtrlPanel();
    if (std::string(c.fault) == "delay") {
      stack_->Frames(5);
      EXPECT_FALSE(Ctrl().getSongListSucceed) << "the list waits for the add";
    }
    ASSERT_TRUE(Until([&] { return Ctrl().getSongListSucceed; }));
    EXPECT_FALSE(Area().isRequestMusic);
    EXPECT_EQ(Ctrl().textSongCount->text, c.count);
  }
}

TEST_F(Player, ASongThatCannotPlayShowsAMessageAndOffersTheNextWaitingSong) {
  Request({54, 55});
  UI_KtvPanel* screen = OpenWithoutLyrics("夏至", "no_such_clip");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return Ctrl().message->GetNode().ActiveSelf() && Ctrl().getSongListSucceed; }));
  EXPECT_EQ(Ctrl().message->text, UI_KtvPanel::kCannotPlay);
  EXPECT_FALSE(screen->LyricsShown());
  stack_->Frames(1);
  // The error may come before the waiting list: the offer follows the list.
  ASSERT_TRUE(Until([&] { return Ctrl().btnNext->GetNode().ActiveSelf(); }, 5));
  Ctrl().btnNext->OnPointerClick({0, 0});
  ASSERT_TRUE(Until([&] { return Playing("song_005"); }));
  EXPECT_FALSE(Ctrl().message->GetNode().ActiveSelf());
  Settle();
  EXPECT_EQ(ServerSongs(1), std::vector<int>{54});
}

TEST_F(Player, ASongWithoutLyricsPlaysWithTheWheelHidden) {
  UI_KtvPanel* screen = OpenWithoutLyrics("远山的回声", "song_006");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return Playing("song_006"); }));
  EXPECT_FALSE(screen->LyricsShown());
  EXPECT_FALSE(Ctrl().message->GetNode().ActiveSelf());
  EXPECT_EQ(Ctrl().textTimeDuration->text.size(), 5u) << Ctrl().textTimeDuration->text;  // "00:08"
  stack_->manager->OnReturnClick();
  stack_->Frames(2);
  EXPECT_FALSE(Video().IsPlaying()) << "leaving stops the shared player";
}

TEST_F(Player, TheOverlayHidesAfterIdleTimeButNotWhileTheCursorRestsOnAnotherControl) {
  UI_KtvPanel* screen = OpenWithoutLyrics("远山的回声", "song_006");
  ASSERT_NE(screen, nullptr);
  Ctrl().hideTime = 1;
  // The cursor rests on a control of another page: never idle.
  Node* other = Node::Create("Other", stack_->pages);
  MirelRaycaster* ray = PortalOf(stack_->engine.Services()).raycaster;
  ASSERT_NE(ray, nullptr);
  ray->pointerAtObject = other->Handle();
  stack_->Run(2.5f);
  EXPECT_TRUE(Ctrl().contentIsShow);
  // Resting on nothing of another page: hidden after hideTime, faded out.
  ray->pointerAtObject = NodeHandle();
  stack_->Run(1.2f);
  EXPECT_FALSE(Ctrl().contentIsShow);
  stack_->Run(0.5f);
  EXPECT_FALSE(Ctrl().contents->GetNode().ActiveSelf());
  // A single tap shows it again (after the double-tap window).
  Ctrl().OnPanelClick();
  stack_->Run(0.5f);
  EXPECT_TRUE(Ctrl().contentIsShow);
  // Idle on: the phone locks; leaving the player then (the back key) takes the lock away too.
  int locks = 0, unlocks = 0;
  Ctrl().lockScreen = [&](std::function<void()>) { return ++locks, true; };
  Ctrl().unlockScreen = [&] { ++unlocks; };
  stack_->Run(4.0f);  // hidden after 1 s, locked past 2 s more
  ASSERT_EQ(locks, 1);
  ASSERT_TRUE(Ctrl().screenIsLock);
  stack_->manager->OnReturnClick();
  stack_->Frames(2);
  EXPECT_EQ(unlocks, 1);
  EXPECT_FALSE(Ctrl().screenIsLock);
}


TEST(KtvTimeText, ElapsedAndTotalTimesAsTheControlsShowThem) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, "00:00"}, Case{59.6, "00:59"}, Case{61, "01:01"}, Case{3600, "1:00:00"},
                        Case{3725, "1:02:05"}, Case{-3, "00:00"}})
    EXPECT_EQ(UI_VideoCtrlKtv::FormatTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace mirel::testing
