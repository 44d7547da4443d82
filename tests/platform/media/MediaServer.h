#pragma once
// The reference content server on a loopback port of its own, serving a few small clips made
// for the media tests: a 6-second 1280 x 720 file, the same length as an HLS playlist with its
// segments, an episode playlist leading to those segments from another folder, and a file that
// is no media at all. One server serves a whole test suite (the clips take a second to make).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/App.h"
#include "server/MediaGenerator.h"

namespace mirel {

class MediaServer {
 public:
  MediaServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-media-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    const auto manifest = dir_ / "media.json";
    std::ofstream(manifest) << R"([
      {"file": "watch/test.mp4", "kind": "watch", "title": "测试片", "seconds": 6},
      {"file": "hls/test/index.m3u8", "kind": "watch", "title": "测试流", "seconds": 6},
      {"file": "clips/episode.m3u8", "kind": "episode", "title": "测试集", "source": "hls/test/index.m3u8"},
      {"file": "clips/film_web_01.mp4", "kind": "episode", "title": "网页片", "source": "watch/test.mp4"}
    ])";
    ServerSettings settings;
    settings.port = 0;
    settings.listenAddress = "127.0.0.1";
    settings.dataDir = dir_ / "data";
    settings.threads = 4;
    app_ = std::make_unique<App>(settings);
    app_->Start();
    const auto media = app_->Context().MediaDir();
    made_ = MediaGenerator::Run({manifest}, media);
    std::ofstream(media / "notes.txt") << "not a video at all\n";
    // A playlist on the server whose one segment is a device of the machine that plays it.
    std::filesystem::create_directories(media / "evil");
    std::ofstream(media / "evil" / "local.m3u8")
        << "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nfile:///dev/zero\n#EXT-X-ENDLIST\n";
  }
  ~MediaServer() {
    if (app_) app_->Stop();
    app_.reset();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  bool Ready() const { return app_ && made_; }
  std::string Url(const std::string& relative) const {
    return "http://127.0.0.1:" + std::to_string(app_->Port()) + "/files/" + relative;
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(app_->Port()); }
  App& Application() { return *app_; }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<App> app_;
  bool made_ = false;
};

// A test suite sharing one MediaServer (made before its first test, ended after its last).
class MediaServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new MediaServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static inline MediaServer* server_ = nullptr;
};

// Calls `step` (which pumps what is tested) until `done` holds or `seconds` of real time pass.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  step();
  return done();
}

}  // namespace mirel
