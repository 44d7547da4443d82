#pragma once
// The portal's one video player and one web view, made on first use and pumped once per frame.
// The film detail page's preview and the movie screen share the same player (a page shows it
// through a VideoSurface on its own Image); web-page films share the web view, whose browser
// starts when a web page is loaded (a web film plays) and ends a few seconds after its page was
// blanked (the film has ended).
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
  // The web view. Its browser starts when a page is loaded and stops once the page has been
  // blank for a while; ErrorText() says at once when the browser is not installed. A browser
  // that has died is let go here (its message with it), so the next page starts a fresh one.
  WebView& Web() {
    if (!web_) {
      WebViewOptions web = options_.web;
      web.startOnLoad = true;
      web_ = std::make_unique<WebView>(std::move(web));
    }
    if (web_->Broken()) web_->Stop();
    web_->CheckInstalled();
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
