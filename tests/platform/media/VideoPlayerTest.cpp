// The video player decoding real clips from the reference server on loopback, with no audio
// device: it opens, plays in real time, seeks, changes rate, reports the end, plays HLS and says
// when an address cannot be played. Waits are bounded in real seconds.

#include "platform/media/VideoPlayer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <fstream>

#include "MediaServer.h"
#include "platform/log/Log.h"
#include "support/TempFolder.h"

namespace mirel {
namespace {

// Gives each test a player of its own on the suite's shared server. The listener set in SetUp
// appends to events_, so Saw() answers whether something has happened since the test began or last
// cleared the list, not what holds now. Waits go through Until, which pumps the player between
// checks.
class VideoPlayerTest : public MediaServerSuite {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so the tests can use the server and the
    // player without checking them again.
    ASSERT_TRUE(server_->Ready()) << "the test clips could not be made";
    ASSERT_TRUE(player_.Ready()) << player_.ErrorText();
    player_.AddListener([this](MediaPlayerEvent e, int code) {
      events_.push_back(e);
      if (e == MediaPlayerEvent::Error) errorCode_ = code;
    });
  }

  bool Until(const std::function<bool()>& done, double seconds = 20) {
    return PumpUntil([this] { player_.Pump(); }, done, seconds);
  }
  // Pumps for `seconds` of real time.
  void PumpFor(double seconds) {
    // A condition that never holds makes Until run for its full time.
    Until([] { return false; }, seconds);
  }
  bool Saw(MediaPlayerEvent e) const { return std::find(events_.begin(), events_.end(), e) != events_.end(); }
  // True from OpenMedia means only that the address was accepted; the media details and the first
  // picture come later, while pumping. Both are awaited because callers read the duration and
  // dereference Frame() right afterwards.
  bool OpenAndShow(const std::string& url, bool autoPlay = true) {
    if (!player_.OpenMedia(url, autoPlay)) return false;
    return Until([&] { return player_.HasMediaInfo() && player_.Frame() != nullptr; });
  }

  VideoPlayer player_{VideoPlayerOptions{.audio = false}};
  std::vector<MediaPlayerEvent> events_;
  int errorCode_ = 0;
};

TEST_F(VideoPlayerTest, OpensAFileAndPlaysItInRealTime) {
  const std::string url = server_->Url("watch/test.mp4");
  ASSERT_TRUE(OpenAndShow(url));
  EXPECT_TRUE(Saw(MediaPlayerEvent::Opened));
  EXPECT_TRUE(Saw(MediaPlayerEvent::Started));
  EXPECT_EQ(player_.MediaPath(), url);
  EXPECT_NEAR(player_.DurationSeconds(), 6.0, 0.2);
  ASSERT_EQ(player_.SeekableRanges().size(), 1u);
  EXPECT_NEAR(player_.SeekableRanges()[0].duration, 6.0, 0.2);
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_EQ(player_.Frame()->Width(), 1280);
  EXPECT_EQ(player_.Frame()->Height(), 720);
  // libmpv draws the frame into the memory it is handed, at the size asked for.
  LivePixels* producer = player_.Frame()->Producer();
  ASSERT_NE(producer, nullptr);
  // A 320 x 180 target at four bytes a pixel, filled with zeros so that an opaque alpha byte can
  // only come from the draw.
  std::vector<uint8_t> pixels(320 * 4 * 180, 0);
  ASSERT_TRUE(producer->DrawInto(pixels.data(), 320 * 4, 320, 180, LivePixels::Order::Rgba));
  // The alpha byte of the middle pixel: row 90, column 160, the fourth of its four bytes, at
  // offset 115843.
  EXPECT_EQ(pixels[(90 * 320 + 160) * 4 + 3], 0xffu) << "frames are opaque";
  // Offset 230399 is the last byte of the 230400-byte buffer, so a draw that stops short of the
  // final row or column shows up here.
  EXPECT_EQ(pixels[(179 * 320 + 319) * 4 + 3], 0xffu) << "to the last pixel";

  // The position follows the wall clock: a second of real time moves it by about a second.
  ASSERT_TRUE(Until([&] { return player_.CurrentTimeSeconds() > 0.2; }));
  // Measuring starts once the position has passed 0.2 s, so the delay before playback gets going
  // is not counted as slow playback.
  const double t0 = player_.CurrentTimeSeconds();
  const auto w0 = std::chrono::steady_clock::now();
  const uint64_t serial0 = player_.FrameSerial();
  PumpFor(1.0);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  const double moved = player_.CurrentTimeSeconds() - t0;
  // The limits scale with the time really spent, as a busy machine may take longer than the second
  // asked for: with wall at 1.0 s the position must move by more than 0.5 s and less than 1.8 s.
  EXPECT_GT(moved, 0.5 * wall);
  EXPECT_LT(moved, 1.5 * wall + 0.3);
  EXPECT_GT(player_.FrameSerial(), serial0 + 5) << "new frames arrive while playing";
  EXPECT_GT(player_.FramesSkipped(), 5u) << "frames nothing draws are let go, and playback goes on";

  // Paused, no new frame is drawn or converted.
  player_.Pause();
  ASSERT_TRUE(Until([&] { return player_.IsPaused(); }));
  // Lets a frame still under way at the pause arrive before the serial and position are sampled;
  // the next half second must then leave both exactly as they are.
  PumpFor(0.3);
  const uint64_t pausedSerial = player_.FrameSerial();
  const double pausedAt = player_.CurrentTimeSeconds();
  PumpFor(0.5);
  EXPECT_EQ(player_.FrameSerial(), pausedSerial);
  EXPECT_DOUBLE_EQ(player_.CurrentTimeSeconds(), pausedAt);
  EXPECT_TRUE(Saw(MediaPlayerEvent::Paused));

  // Holding the picture keeps it alive past CloseMedia, although the player itself gives out a
  // null Frame() by then. Its producer must answer false instead of drawing from the closed media.
  const PicturePtr last = player_.Frame();
  player_.CloseMedia();
  EXPECT_EQ(player_.MediaPath(), "");
  EXPECT_EQ(player_.Frame(), nullptr);
  EXPECT_FALSE(last->Producer()->DrawInto(pixels.data(), 320 * 4, 320, 180, LivePixels::Order::Rgba))
      << "a picture kept after the close draws nothing";
  EXPECT_TRUE(player_.SeekableRanges().empty());
  EXPECT_TRUE(Saw(MediaPlayerEvent::Closed));
}

// Opens paused so that the position changes only through Seek, which lets the checks before Play()
// compare exact positions.
TEST_F(VideoPlayerTest, SeeksAndPlaysFasterAtRateTwo) {
  ASSERT_TRUE(OpenAndShow(server_->Url("watch/test.mp4"), /*autoPlay=*/false));
  EXPECT_TRUE(player_.IsPaused());
  EXPECT_TRUE(Saw(MediaPlayerEvent::Paused));
  player_.Seek(3.0);
  // Read before any pumping, so this is the requested position and not yet one the decoder
  // reached. The check after PumpFor shows that the decoder agrees.
  EXPECT_DOUBLE_EQ(player_.CurrentTimeSeconds(), 3.0) << "the new position reads at once";
  PumpFor(0.5);
  EXPECT_NEAR(player_.CurrentTimeSeconds(), 3.0, 0.1) << "and libmpv lands there";
  player_.Seek(-4);
  EXPECT_DOUBLE_EQ(player_.CurrentTimeSeconds(), 0.0) << "clamped to the start";

  player_.SetPlaybackRate(2.0f);
  EXPECT_FLOAT_EQ(player_.PlaybackRate(), 2.0f);
  player_.Play();
  ASSERT_TRUE(Until([&] { return player_.CurrentTimeSeconds() > 0.2; }));
  const double t0 = player_.CurrentTimeSeconds();
  const auto w0 = std::chrono::steady_clock::now();
  PumpFor(1.0);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  // The factor 1.3 leaves room for a slow machine but still tells the rates apart: over 1.0 s of
  // real time, playback at normal speed would move by about 1.0 s and fail.
  EXPECT_GT(player_.CurrentTimeSeconds() - t0, 1.3 * wall) << "twice as fast as the clock";
  player_.SetPlaybackRate(0.0f);
  EXPECT_FLOAT_EQ(player_.PlaybackRate(), 2.0f) << "a rate of zero is refused";
}

TEST_F(VideoPlayerTest, ReportsTheEndOnceAndRewindsToPlayAgain) {
  ASSERT_TRUE(OpenAndShow(server_->Url("watch/test.mp4")));
  // Starts about 0.6 s before the end, near 5.4 s in the six-second clip, so the end is reached by
  // playing and not by the seek itself.
  player_.Seek(player_.DurationSeconds() - 0.6);
  ASSERT_TRUE(Until([&] { return Saw(MediaPlayerEvent::FinishedPlaying); }));
  EXPECT_EQ(std::count(events_.begin(), events_.end(), MediaPlayerEvent::FinishedPlaying), 1);
  EXPECT_TRUE(player_.IsFinished());
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_NEAR(player_.CurrentTimeSeconds(), player_.DurationSeconds(), 0.1);
  EXPECT_FALSE(player_.MediaPath().empty()) << "the media stays open at its end";

  player_.Rewind();
  player_.Play();
  // The end left the position near 6 s, so a reading between 0.1 s and 3.0 s shows that playback
  // runs again and that it started over.
  ASSERT_TRUE(Until([&] { return player_.IsPlaying() && player_.CurrentTimeSeconds() > 0.1; }));
  EXPECT_LT(player_.CurrentTimeSeconds(), 3.0);
  EXPECT_FALSE(player_.IsFinished());
}

TEST_F(VideoPlayerTest, PlaysAnHlsPlaylistWhoseSegmentsLieInAnotherFolder) {
  ASSERT_TRUE(OpenAndShow(server_->Url("clips/episode.m3u8")));
  // A playlist's length can be reported a moment after its first picture on a loaded machine.
  ASSERT_TRUE(Until([&] { return player_.DurationSeconds() > 0; }));
  EXPECT_NEAR(player_.DurationSeconds(), 6.0, 0.3);
  EXPECT_EQ(player_.Frame()->Width(), 1280);
  ASSERT_TRUE(Until([&] { return player_.CurrentTimeSeconds() > 0.5; }));
  player_.Seek(4.5);  // into the second segment
  PumpFor(0.5);
  // Accepts a landing slightly before 4.5 s. Had the seek been ignored, the position would be only
  // about 1 s: the 0.5 s already played plus the half second pumped.
  EXPECT_GT(player_.CurrentTimeSeconds(), 4.3);
  EXPECT_TRUE(player_.ErrorText().empty()) << player_.ErrorText();
}

// These addresses pass the check made by OpenMedia, which returns true; the failure comes later as
// an Error event, so each row has to pump until it arrives.
TEST_F(VideoPlayerTest, AnAddressThatCannotBePlayedGivesAnError) {
  struct Case {
    std::string url;
    bool accepted;  // OpenMedia takes it (and the error comes from libmpv)
  };
  const Case cases[] = {
      {server_->Url("watch/missing.mp4"), true},
      {server_->Url("notes.txt"), true},
      {"http://127.0.0.1:1/nothing.mp4", true},
      // Served over http, but its segment names a file of this machine: not read.
      {server_->Url("evil/local.m3u8"), true},
  };
  for (const Case& c : cases) {
    // One player and one listener serve all the rows. Without this reset, the Error event of the
    // row before would end the wait at once and its code would pass for this row's.
    events_.clear();
    errorCode_ = 0;
    LogCapture log;
    EXPECT_EQ(player_.OpenMedia(c.url), c.accepted) << c.url;
    if (!c.accepted) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "refused")) << c.url;
      continue;
    }
    EXPECT_TRUE(Until([&] { return Saw(MediaPlayerEvent::Error); })) << c.url;
    // libmpv's error codes are negative, so a value below the 0 set above shows that the listener
    // was handed a real code.
    EXPECT_LT(errorCode_, 0) << c.url;
    EXPECT_FALSE(player_.ErrorText().empty()) << c.url;
    // A failed open leaves no media path behind, while ErrorText keeps the reason until a later
    // open succeeds, as the end of this test checks.
    EXPECT_EQ(player_.MediaPath(), "") << c.url;
    EXPECT_FALSE(Saw(MediaPlayerEvent::Opened)) << c.url;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot play")) << c.url;
  }
  // The player still plays what comes next.
  ASSERT_TRUE(OpenAndShow(server_->Url("watch/test.mp4")));
  EXPECT_TRUE(player_.ErrorText().empty());
}

TEST(VideoPlayerAddressTest, OnlyHttpAddressesAreOpenedAndARefusalChangesNothing) {
  VideoPlayer player(VideoPlayerOptions{.audio = false});
  ASSERT_TRUE(player.Ready()) << player.ErrorText();
  const std::string playing = "http://127.0.0.1:1/playing.mp4";
  // Gives the player a path that a refusal could wrongly clear or replace. This test never pumps,
  // so the checks see only what OpenMedia itself accepts and records, not whether anything answers
  // at the address.
  ASSERT_TRUE(player.OpenMedia(playing, /*autoPlay=*/false));
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"http://127.0.0.1:1/a.mp4", true},
      {"HTTPS://127.0.0.1:1/a.m3u8", true},
      {"file:///dev/zero", false},
      {"FILE:///etc/passwd", false},
      {"/dev/zero", false},
      {"/tmp/a.fifo", false},
      {"clips/a.mp4", false},
      {"lavfi://sine", false},
      {"av://lavfi:sine", false},
      {"memory://abc", false},
      {"edl://%10%/dev/zero", false},
      {"ftp://127.0.0.1/a.mp4", false},
      {"http://", false},
      {"http://127.0.0.1:1/a\n.mp4", false},
      {"", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string before = player.MediaPath();
    EXPECT_EQ(player.OpenMedia(c.url), c.accepted) << c.url;
    if (c.accepted) {
      EXPECT_EQ(player.MediaPath(), c.url) << c.url;
    } else {
      EXPECT_EQ(player.MediaPath(), before) << c.url;
      EXPECT_TRUE(log.Contains(LogLevel::Error, "refused")) << c.url;
    }
  }
}

TEST_F(VideoPlayerTest, ALocalFileIsOpenedOnlyWhenResolvedInsideTheFolderAndRegular) {
  TempFolder outside;
  TempFolder folder;
  // TempFolder has an empty path when it could not be made; the paths built below would then be
  // relative and land in the working directory.
  ASSERT_FALSE(folder.Path().empty());
  const auto root = folder.Path();
  std::filesystem::create_directories(root / "File" / "deeper");
  // A real clip and not a stub, because the end of this test plays it.
  std::filesystem::copy_file(server_->Application().Context().MediaDir() / "watch" / "test.mp4",
                             root / "File" / "clip.mp4");
  ASSERT_EQ(mkfifo((root / "File" / "pipe.mp4").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", root / "File" / "zero.mp4");
  std::ofstream(outside.Path() / "secret.mp4") << "outside";
  std::filesystem::create_symlink(outside.Path() / "secret.mp4", root / "File" / "away.mp4");
  std::filesystem::create_symlink(root / "File" / "clip.mp4", root / "File" / "inner.mp4");

  struct Case {
    const char* name;
    bool resolved;
  };
  const Case cases[] = {
      {"File/clip.mp4", true},
      {"File/inner.mp4", true},   // a link that stays inside
      {"File/pipe.mp4", false},   // a FIFO would hold the player open
      {"File/zero.mp4", false},   // a device behind a link
      {"File/away.mp4", false},   // a link out of the folder
      {"File/deeper", false},     // a folder
      {"File/missing.mp4", false},
      {"../clip.mp4", false},
      {"/dev/zero", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const auto file = LocalMediaFile::Resolve(root, c.name);
    EXPECT_EQ(file.Ok(), c.resolved) << c.name << ": " << file.Error();
    if (file) {
      // Both accepted names lead to the same file: inner.mp4 is a link to clip.mp4, and the
      // resolved path names the target. The expected side is made canonical too, since the
      // temporary folder may itself lie behind a link.
      EXPECT_EQ(file.Value().Path(), std::filesystem::canonical(root / "File" / "clip.mp4")) << c.name;
    }
  }

  const auto clip = LocalMediaFile::Resolve(root, "File/clip.mp4");
  ASSERT_TRUE(clip) << clip.Error();
  // Local files enter through OpenLocalFile, which takes the resolved LocalMediaFile and not a
  // plain path; OpenMedia refuses such paths.
  ASSERT_TRUE(player_.OpenLocalFile(clip.Value()));
  ASSERT_TRUE(Until([&] { return player_.HasMediaInfo() && player_.Frame() != nullptr; })) << player_.ErrorText();
  EXPECT_NEAR(player_.DurationSeconds(), 6.0, 0.2);
}

// A live HLS stream that never ends: 2 MB of pictures a second in one-second segments, a new one
// published each real second, the playlist showing the last three and no end.
class LiveStream {
 public:
  // Encodes all the segments first, then serves a window that moves over them with the clock. If
  // ffmpeg fails, the constructor returns before binding, so port_ stays 0, no thread runs and
  // Ready() is false.
  explicit LiveStream(const std::filesystem::path& dir) : dir_(dir) {
    // The noise keeps the pictures hard to compress, so the stream really fills its 16 Mbit/s,
    // about 2 MB a second. A key frame every 25 frames at 25 frames a second gives each one-second
    // segment a place to be cut.
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i 'testsrc2=s=640x360:r=25:d=16,noise=alls=60:allf=t+u' "
        "-c:v mpeg2video -b:v 16M -minrate 16M -maxrate 16M -bufsize 4M -g 25 -f hls -hls_time 1 "
        "-hls_list_size 0 -hls_segment_filename '" + (dir / "seg%02d.ts").string() + "' '" +
        (dir / "full.m3u8").string() + "'";
    if (std::system(command.c_str()) != 0) return;
    std::ifstream full(dir / "full.m3u8");
    // The lengths are kept as text, so the live playlist repeats what ffmpeg wrote without
    // rounding.
    const std::regex inf(R"(#EXTINF:([0-9.]+),)");
    std::smatch m;
    for (std::string line; std::getline(full, line);)
      if (std::regex_search(line, m, inf)) durations_.push_back(m[1].str());
    server_.Get("/live.m3u8", [this](const httplib::Request&, httplib::Response& res) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
      // Three segments are out from the start and one more follows each second. At 4.6 s, 3 + 4.6
      // is cut to 7 published, first becomes 4, and the list names seg04 to seg06 with media
      // sequence 4. The sequence number has to move with the window, as it tells the player which
      // segments it has already seen. The count stops at the number of segments made.
      const size_t published = std::min(durations_.size(), static_cast<size_t>(3 + elapsed));
      const size_t first = published > 3 ? published - 3 : 0;
      std::ostringstream list;
      list << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:" << first << "\n";
      // Pads the index to two digits to match the seg%02d names given to ffmpeg; the segments
      // themselves are served from the mounted folder.
      for (size_t i = first; i < published; ++i)
        list << "#EXTINF:" << durations_[i] << ",\nseg" << (i < 10 ? "0" : "") << i << ".ts\n";
      res.set_content(list.str(), "application/vnd.apple.mpegurl");
    });
    server_.set_mount_point("/", dir_.string());
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LiveStream() {
    // stop() makes listen_after_bind return so that the join can end. Both come before the members
    // are destroyed, as the thread uses server_ and its handler reads durations_. The thread is
    // not joinable when the constructor returned early.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  bool Ready() const { return port_ > 0 && durations_.size() >= 12; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/live.m3u8"; }

 private:
  std::filesystem::path dir_;
  std::vector<std::string> durations_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TEST(VideoPlayerLiveTest, AnEndlessLiveStreamKeepsItsCacheWithinTheBounds) {
  TempFolder dir;
  LiveStream live(dir.Path());
  ASSERT_TRUE(live.Ready()) << "ffmpeg could not make the live segments";
  constexpr int64_t kMiB = 1024 * 1024;
  // Small bounds, so a few seconds of a 2 MB/s stream would overflow them were they not kept.
  VideoPlayer player(VideoPlayerOptions{.audio = false, .maxWidth = 320, .maxHeight = 180, .cacheMb = 2, .backCacheMb = 1});
  ASSERT_TRUE(player.Ready()) << player.ErrorText();
  ASSERT_TRUE(player.OpenMedia(live.Url()));
  // Highest values over the whole run, sampled after each pump; a single reading at the end would
  // miss an overflow in between.
  int64_t mostBehind = 0;
  int64_t mostInAll = 0;
  const bool played = PumpUntil(
      [&] {
        player.Pump();
        const MediaCacheBytes cache = player.CacheBytes();
        // What is not ahead of the playing position counts as behind it, the part that backCacheMb
        // limits.
        mostBehind = std::max(mostBehind, cache.total - cache.ahead);
        mostInAll = std::max(mostInAll, cache.total);
      },
      [&] { return player.CurrentTimeSeconds() > 7.0; }, 60);
  ASSERT_TRUE(played) << "the live stream did not play: " << player.ErrorText() << " at "
                      << player.CurrentTimeSeconds() << " s";
  // Keeps the upper limits below from passing merely because the cache reported zero throughout.
  EXPECT_GT(mostInAll, 0) << "the cache's fill was never reported";
  // Some 14 MB went through; what is kept stays near the bounds (a packet or two over).
  EXPECT_LE(mostBehind, 2 * kMiB);
  // One MiB of slack over the bounds together: 2 ahead, 1 behind and 1 to spare.
  EXPECT_LE(mostInAll, 4 * kMiB);
}

// Sizes only shrink, and both sides come out even. The portrait row is limited by its height: 1080
// / 1920 is 0.5625, which makes the width 607.5, given as 608. The 641 x 361 row already fits and
// only loses its odd pixel each way.
TEST(VideoPlayerSizeTest, PicturesFitTheBoxWithTheirAspectAndEvenSizes) {
  struct Case {
    int w, h, maxW, maxH, outW, outH;
  };
  const Case cases[] = {
      {1280, 720, 1920, 1080, 1280, 720},   // smaller: as it is
      {3840, 2160, 1920, 1080, 1920, 1080}, // 4K: scaled down
      {1080, 1920, 1920, 1080, 608, 1080},  // portrait
      {641, 361, 1920, 1080, 640, 360},     // odd sizes made even
      {0, 720, 1920, 1080, 0, 0},           // no video
  };
  for (const Case& c : cases) {
    // Starts at -1, so the zeros expected when there is no video must have been written by
    // FitSize.
    int w = -1;
    int h = -1;
    VideoPlayer::FitSize(c.w, c.h, c.maxW, c.maxH, w, h);
    EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace mirel

namespace mirel {
namespace {

// The clips as the server hands them out: the type each player expects, and byte ranges.
TEST_F(VideoPlayerTest, ClipsAreServedWithTheirTypesAndByteRanges) {
  httplib::Client client("127.0.0.1", server_->Application().Port());
  struct Case {
    const char* file;
    const char* type;
  };
  const Case cases[] = {
      {"watch/test.mp4", "video/mp4"},
      {"hls/test/index.m3u8", "application/vnd.apple.mpegurl"},
      {"hls/test/seg_000.ts", "video/mp2t"},
      {"clips/film_web_01.mp4", "video/mp4"},
  };
  for (const Case& c : cases) {
    auto whole = client.Get((std::string("/files/") + c.file).c_str());
    // The result is false when the request got no response at all, and it must not be dereferenced
    // then.
    ASSERT_TRUE(whole) << c.file;
    EXPECT_EQ(whole->status, 200) << c.file;
    EXPECT_EQ(whole->get_header_value("Content-Type"), c.type) << c.file;
    // Makes sure the range asked for below lies inside the file.
    ASSERT_GT(whole->body.size(), 100u) << c.file;
    // Both ends of a byte range are included, so 10-19 is ten bytes, the same as substr(10, 10) of
    // the whole body. Status 206 tells a partial answer from a server that ignored the range and
    // sent everything with 200.
    auto part = client.Get((std::string("/files/") + c.file).c_str(), {{"Range", "bytes=10-19"}});
    ASSERT_TRUE(part) << c.file;
    EXPECT_EQ(part->status, 206) << c.file;
    EXPECT_EQ(part->body, whole->body.substr(10, 10)) << c.file;
  }
}

}  // namespace
}  // namespace mirel
