// The detail page's preview on a real player (libmpv, no sound) playing the reference server's
// test clip on loopback: it starts one second after Init, plays the current episode of the local
// record and resumes at the stored fraction. Waits for real decoding are bounded in real seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FilmDetailFixture.h"
#include "MediaServer.h"
#include "platform/log/Log.h"
#include "platform/media/VideoSurface.h"
#include "support/StepUntil.h"

namespace mirel::testing {
namespace {

class FilmPreviewTest : public FilmDetailTest {
 protected:
  static void SetUpTestSuite() { server_ = new MediaServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    FilmDetailTest::SetUp();
    ASSERT_TRUE(server_->Ready()) << "the test clips could not be made";
    ASSERT_TRUE(player_.Ready()) << player_.ErrorText();
    film_->detail.player = [this] { return &player_; };
  }
  // The pages go before the player they show (as in the portal, whose scene ends first).
  void TearDown() override {
    s.pages->DestroyChildren();
    s.engine.GetScene().FlushDestroyed();
    FilmDetailTest::TearDown();
  }
  // Frames of the page with the player pumped, in real time, until `done` holds.
  bool Until(const std::function<bool()>& done, double seconds = 20) {
    return StepUntil(
        [&] {
          player_.Pump();
          s.Frames(1);
        },
        done, seconds, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  }

  static inline MediaServer* server_ = nullptr;
  VideoPlayer player_{VideoPlayerOptions{.audio = false}};
};

TEST_F(FilmPreviewTest, ThePreviewResumesTheStoredEpisodeAtItsFraction) {
  // The local record says: episode 5 (position 4), half of it watched.
  records["501"] = {4, "0.5"};
  Data_FilmPtr film = MakeFilm(6, false, "2");
  for (auto& e : film->M_Contents) e->contentCode = server_->Url("hls/test/index.m3u8");
  film->M_Contents[4]->contentCode = server_->Url("watch/test.mp4");
  ASSERT_NE(Open(film), nullptr);
  EXPECT_EQ(page->M_History, 5);
  EXPECT_FLOAT_EQ(page->M_Process, 0.5f);

  s.Run(0.9f);
  EXPECT_TRUE(player_.MediaPath().empty()) << "nothing plays before the second is up";
  s.Run(0.2f);
  EXPECT_EQ(player_.MediaPath(), server_->Url("watch/test.mp4")) << "the current episode plays";
  EXPECT_EQ(film->M_Contents[4]->ShortUrl, server_->Url("watch/test.mp4")) << "kept for the movie screen";

  // Once the length is known the page seeks to half of it (6 s clip: 3 s) and plays on.
  ASSERT_TRUE(Until([&] { return page->M_Process == 0 && player_.CurrentTimeSeconds() > 2.0; }))
      << "at " << player_.CurrentTimeSeconds() << " s";
  const double at = player_.CurrentTimeSeconds();
  EXPECT_NEAR(at, 3.0, 1.0) << "the player's position read back";
  EXPECT_TRUE(Until([&] { return player_.CurrentTimeSeconds() > at + 0.2; })) << "it keeps playing";
  EXPECT_FALSE(page->Loading());
  // The preview screen shows the player's pictures.
  auto* surface = page->M_Screen->GetNode().GetComponent<VideoSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Source(), &player_);
  EXPECT_NE(page->M_Screen->sprite, nullptr);

  // Leaving the page stops the shared player.
  s.manager->OnReturnClick();
  EXPECT_TRUE(Until([&] { return player_.IsPaused(); }));
}

TEST_F(FilmPreviewTest, AClipThatCannotPlayIsSaidOnThePage) {
  Data_FilmPtr film = MakeFilm(2, false, "2");
  film->M_Contents[0]->contentCode = server_->Url("notes.txt");
  ASSERT_NE(Open(film), nullptr);
  s.Run(1.1f);
  EXPECT_TRUE(page->Loading());
  ASSERT_TRUE(Until([&] { return !page->Notice().empty(); }));
  EXPECT_EQ(page->Notice(), UI_FilmContentPanel::kPreviewFailed);
  EXPECT_FALSE(page->Loading());
}

// Under the movie screen (which plays on the same player) the page is hidden: a clip the movie
// screen cannot play is the movie screen's to report, not a failure of the preview.
TEST_F(FilmPreviewTest, AClipTheMovieScreenCannotPlayIsNotThePreviewsFailure) {
  Data_FilmPtr film = MakeFilm(2, false, "2");
  for (auto& e : film->M_Contents) e->contentCode = server_->Url("watch/test.mp4");
  ASSERT_NE(Open(film), nullptr);
  s.Run(1.1f);
  ASSERT_TRUE(Until([&] { return player_.HasMediaInfo(); })) << "the preview plays";
  LogCapture log;
  page->GetNode().SetActive(false);  // the movie screen on top hides the page
  ASSERT_TRUE(player_.OpenMedia(server_->Url("no/such/clip.mp4"), true));
  ASSERT_TRUE(Until([&] { return !player_.ErrorText().empty(); })) << "the player fails the missing clip";
  s.Frames(3);
  EXPECT_FALSE(log.Contains("preview")) << "no failure of the hidden preview is logged";
  EXPECT_EQ(page->Notice(), "");
}

}  // namespace
}  // namespace mirel::testing
