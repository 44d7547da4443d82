#pragma once
// The portal's one video player and one web view, made on first use and pumped once per frame.
// The film detail page's preview and the movie screen share the same player (a page shows it
// through a VideoSurface on its own Image); web-page films share the web view, whose browser
// starts only when a page first asks for it and ends with the portal.
//
//   MediaDevices media({.audio = !headless});
//   engine.AddHook(HookKind::Completion, [&](float) { media.Pump(); });
//   media.Player().OpenMedia(url);

#include <memory>

#include "platform/media/VideoPlayer.h"
#include "platform/media/WebView.h"

namespace mirel {

struct MediaDevicesOptions {
  bool audio = true;  // false: the player uses no audio device (headless runs, tests)
  WebViewOptions web;
  int cacheMb = 64;      // the player's demuxer cache ahead of the playing position (MB)
  int backCacheMb = 16;  // … and behind it
};

class MediaDevices {
 public:
  // The portal's devices (the first made that still lives), for the pages that share them.
  static inline MediaDevices* Instance = nullptr;

  explicit MediaDevices(MediaDevicesOptions options = {}) : options_(std::move(options)) {
    if (!Instance) Instance = this;
    // Profiles left by a run that was killed go now, not when a web page is first shown.
    BrowserProcess::SweepStaleProfiles(options_.web.profileRoot.empty() ? BrowserProcess::DefaultProfileRoot()
                                                                        : options_.web.profileRoot);
  }
  ~MediaDevices() {
    if (Instance == this) Instance = nullptr;
  }
  MediaDevices(const MediaDevices&) = delete;
  MediaDevices& operator=(const MediaDevices&) = delete;

  VideoPlayer& Player() {
    if (!player_)
      player_ = std::make_unique<VideoPlayer>(
          VideoPlayerOptions{.audio = options_.audio, .cacheMb = options_.cacheMb, .backCacheMb = options_.backCacheMb});
    return *player_;
  }
  // The web view, its browser started (check ErrorText() for a missing or failing browser); a
  // browser that has died is started afresh.
  WebView& Web() {
    if (!web_) {
      web_ = std::make_unique<WebView>(options_.web);
      web_->Start();
    } else if (web_->Broken()) {
      web_->Start();
    }
    return *web_;
  }
  bool HasPlayer() const { return player_ != nullptr; }
  bool HasWeb() const { return web_ != nullptr; }

  // Once per frame on the main thread (the engine's completions phase).
  void Pump() {
    if (player_) player_->Pump();
    if (web_) web_->Pump();
  }

 private:
  MediaDevicesOptions options_;
  std::unique_ptr<VideoPlayer> player_;
  std::unique_ptr<WebView> web_;
};

}  // namespace mirel
