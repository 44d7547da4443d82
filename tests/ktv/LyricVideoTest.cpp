// The lyric wheel timed from the real video player (real decoding of a clip made with ffmpeg in
// the test's own folder, no audio device): the wheel's line follows the player's position, holds
// while the player is paused and jumps with a seek; the preview scene plays its clip on an image
// and starts its lyrics when playback starts. Waits are bounded in real seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "LyricWheelParts.h"
#include "ktv/GeciRotate.h"
#include "ktv/QipaoItem.h"
#include "ktv/UI_LyricVideo.h"
#include "ktv/VideoPlayPosition.h"
#include "platform/engine/Engine.h"
#include "platform/media/VideoPlayer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace mirel {
namespace {

// Lines a second apart, each naming its second.
constexpr const char* kLyrics =
    "[00:00.00]第0秒\n[00:01.00]第1秒\n[00:02.00]第2秒\n[00:03.00]第3秒\n[00:04.00]第4秒\n"
    "[00:05.00]第5秒\n[00:06.00]第6秒\n[00:07.00]第7秒\n";

class LyricVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    clip_ = (dir_.Path() / "clip.mp4").string();
    const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=320x180:r=25:d=8 "
                                "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p '" + clip_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "ffmpeg could not make the test clip";

    const LyricWheelParts parts = MakeLyricWheel(engine_);
    wheel_ = parts.wheel;
    cur_ = parts.cur;
    nex_ = parts.nex;
    engine_.Step(0);
  }

  // Steps the scene (and `pump`) until `done` holds or `seconds` of real time pass.
  bool Until(const std::function<void()>& pump, const std::function<bool()>& done,
             double seconds = kRealIoLimitSeconds) {
    return StepUntil([&] { pump(); engine_.Step(0.02f); }, done, seconds,
                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
  }

  // The line due at `position`: each line goes into its bubble 0.3 s before its second.
  static int LineAt(double position) { return static_cast<int>(std::floor(position + 0.3)); }

  TempFolder dir_;
  std::string clip_;
  Engine engine_;
  GeciRotate* wheel_ = nullptr;
  QipaoItem* cur_ = nullptr;
  QipaoItem* nex_ = nullptr;
};

TEST_F(LyricVideo, TheLineFollowsThePlayerHoldsWhilePausedAndJumpsWithASeek) {
  VideoPlayer player(VideoPlayerOptions{.audio = false});
  ASSERT_TRUE(player.Ready()) << player.ErrorText();
  VideoPlayPosition position(player);
  wheel_->SetPlayer(&position);
  auto pump = [&] { player.Pump(); };

  EXPECT_EQ(position.PositionSeconds(), 0.0) << "nothing open";
  ASSERT_TRUE(player.OpenLocalFile(LocalMediaFile::Resolve(dir_.Path(), "clip.mp4").Value(), /*autoPlay=*/true));
  wheel_->SetLrcUrl("");
  wheel_->ShowLrc(kLyrics);

  // Playing: past second 2 the wheel shows a later line than at the start, the one due now.
  ASSERT_TRUE(Until(pump, [&] { return player.CurrentTimeSeconds() > 2.2; })) << player.ErrorText();
  player.Pause();
  ASSERT_TRUE(Until(pump, [&] { return player.IsPaused(); }));
  Until(pump, [] { return false; }, 0.3);  // let the last time report arrive
  const double pausedAt = position.PositionSeconds();
  EXPECT_DOUBLE_EQ(pausedAt, player.CurrentTimeSeconds());
  EXPECT_GT(pausedAt, 2.2);
  EXPECT_LT(pausedAt, 7.0);
  EXPECT_EQ(wheel_->ShownLine(), LineAt(pausedAt));

  // Paused for a second of real time: the position and the line hold.
  Until(pump, [] { return false; }, 1.0);
  EXPECT_DOUBLE_EQ(position.PositionSeconds(), pausedAt);
  EXPECT_EQ(wheel_->ShownLine(), LineAt(pausedAt));

  // A seek back shows the line due there at once.
  player.Seek(1.5);
  ASSERT_TRUE(Until(pump, [&] { return std::abs(position.PositionSeconds() - 1.5) < 0.1; }));
  Until(pump, [] { return false; }, 0.1);
  EXPECT_EQ(wheel_->ShownLine(), 1);
  EXPECT_EQ(cur_->Line() + nex_->Line(), "第1秒");

  // Playing again, the line moves on with the player.
  player.Play();
  ASSERT_TRUE(Until(pump, [&] { return position.PositionSeconds() > 3.0; }));
  EXPECT_GE(wheel_->ShownLine(), 3);
  EXPECT_LE(wheel_->ShownLine(), LineAt(position.PositionSeconds()));
  wheel_->SetPlayer(nullptr);
}

TEST_F(LyricVideo, ThePreviewScenePlaysItsClipOnTheImageAndStartsTheLyricsWithPlayback) {
  Node* screenNode = engine_.GetScene().CreateNode("Screen", &engine_.GetScene().Root(Canvas::Glasses));
  Image* screen = screenNode->AddComponent<Image>();
  Node* stage = engine_.GetScene().CreateNode("Stage", &engine_.GetScene().Root(Canvas::Glasses));
  auto* scene = stage->AddComponent<UI_LyricVideo>();
  scene->wheel = wheel_;
  scene->screen = screen;
  scene->media = clip_;
  scene->lyricText = kLyrics;
  engine_.Step(0.02f);
  ASSERT_NE(scene->Player(), nullptr);
  EXPECT_FALSE(wheel_->Following()) << "no line before the song plays";

  ASSERT_TRUE(Until([] {}, [&] { return scene->Player()->CurrentTimeSeconds() > 1.2; }))
      << scene->Player()->ErrorText();
  Until([] {}, [] { return false; }, 0.1);
  EXPECT_TRUE(wheel_->Following());
  EXPECT_NE(screen->sprite, nullptr) << "the image shows the clip's frames";
  const double now = scene->Player()->CurrentTimeSeconds();
  EXPECT_GE(wheel_->ShownLine(), LineAt(now) - 1);
  EXPECT_LE(wheel_->ShownLine(), LineAt(now));

  // Ending the scene lets go of the player: the wheel and the image outlive it safely.
  stage->Destroy();
  for (int i = 0; i < 5; ++i) engine_.Step(0.02f);
}

TEST(LyricVideoMedia, RelativePathsAreReadFromTheContentServer) {
  struct Row {
    const char* media;
    const char* server;
    const char* opened;
  } rows[] = {
      {"files/clips/song_001.mp4", "http://127.0.0.1:9715", "http://127.0.0.1:9715/files/clips/song_001.mp4"},
      {"files/clips/song_001.mp4", "http://127.0.0.1:9715/", "http://127.0.0.1:9715/files/clips/song_001.mp4"},
      {"http://other:1/a.mp4", "http://127.0.0.1:9715", "http://other:1/a.mp4"},
      {"/tmp/a.mp4", "http://127.0.0.1:9715", "/tmp/a.mp4"},
      {"clip.mp4", "", "clip.mp4"},
      {"", "http://127.0.0.1:9715", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(UI_LyricVideo::ResolveMedia(row.media, row.server), row.opened) << row.media;
}

}  // namespace
}  // namespace mirel
