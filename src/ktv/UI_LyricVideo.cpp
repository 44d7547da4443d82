#include "ktv/UI_LyricVideo.h"

#include <filesystem>

#include "ktv/UI_LyricClock.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {
std::string& ContentServer() {
  static std::string base;
  return base;
}
}  // namespace

void UI_LyricVideo::SetContentServer(const std::string& base) { ContentServer() = base; }

std::string UI_LyricVideo::ResolveMedia(const std::string& media, const std::string& server) {
  if (media.empty() || media.find("://") != std::string::npos || std::filesystem::path(media).is_absolute() ||
      server.empty())
    return media;
  // Trailing slashes are dropped before joining, so "base//" and "a.mp4" give "base/a.mp4".
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + media;
}

void UI_LyricVideo::Start() {
  GeciRotate* target = wheel.Get();
  if (!target) {
    Log::Error("UI_LyricVideo: no wheel to time");
    return;
  }
  player_ = std::make_unique<VideoPlayer>(VideoPlayerOptions{.audio = false});
  position_ = std::make_unique<VideoPlayPosition>(*player_);
  target->SetPlayer(position_.get());
  target->SetLrcUrl("");  // nothing shown until the song plays
  if (Image* image = screen.Get()) {
    surface_ = image->GetNode().AddComponent<VideoSurface>();
    surface_->SetSource(player_.get());
  }
  player_->AddListener([this](MediaPlayerEvent event, int) {
    if (event == MediaPlayerEvent::Started && !lyricsStarted_) {
      lyricsStarted_ = true;
      if (GeciRotate* w = wheel.Get()) UI_LyricClock::StartLyrics(*w, lyricFile, lyricText);
    } else if (event == MediaPlayerEvent::Error) {
      Log::Error("UI_LyricVideo: {} cannot be played: {}", player_->MediaPath(), player_->ErrorText());
    }
  });
  const std::string address = ResolveMedia(media, ContentServer());
  if (address.find("://") == std::string::npos && std::filesystem::path(address).is_absolute()) {
    // A clip of this machine named by the preview's own layout: a regular file, read in place.
    const std::filesystem::path path(address);
    const auto file = LocalMediaFile::Resolve(path.parent_path(), path.filename().string());
    if (!file) {
      Log::Error("UI_LyricVideo: media \"{}\" refused: {}", address, file.Error());
    } else {
      player_->OpenLocalFile(file.Value(), /*autoPlay=*/true);
    }
    return;
  }
  if (!player_->OpenMedia(address, /*autoPlay=*/true)) Log::Error("UI_LyricVideo: media \"{}\" refused", address);
}

void UI_LyricVideo::Update(float) {
  if (player_) player_->Pump();
}

void UI_LyricVideo::OnDestroy() {
  // The wheel and the surface were given raw pointers, so both let go before the objects are
  // freed; position_ was built on *player_ and goes before it.
  if (GeciRotate* target = wheel.Get()) target->SetPlayer(nullptr);
  if (surface_) surface_->SetSource(nullptr);
  surface_ = nullptr;
  position_.reset();
  player_.reset();
}

}  // namespace mirel
