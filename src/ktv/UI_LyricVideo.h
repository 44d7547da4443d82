#pragma once
// A preview scene of a karaoke song: plays a clip on an Image (through a VideoSurface) with the
// lyric wheel over it, the wheel timed from the player's playing position (VideoPlayPosition),
// so the line in the front bubble follows the picture through loading, stalls and the end.
// The lyrics start when the player reports that playback started, as on the karaoke player
// screen. The scene has a player of its own with no sound (the portal's screens share the
// portal's player instead).
//
// `media` is a file path, an http(s) address, or a path on the content server
// ("files/clips/song_001.mp4", joined to the server address the preview run was given).

#include <memory>
#include <string>

#include "ktv/GeciRotate.h"
#include "ktv/VideoPlayPosition.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"

namespace mirel {

class UI_LyricVideo : public Behaviour {
  MIREL_BEHAVIOUR(UI_LyricVideo)

 public:
  Ref<GeciRotate> wheel;
  Ref<Image> screen;        // shows the clip
  std::string media;        // what to play
  std::string lyricFile;    // a lyric file to follow (relative to the assets folder, or absolute)
  std::string lyricText;    // or the lyrics themselves

  static void DeclareFields(Fields<UI_LyricVideo> f) {
    f.Field("wheel", &UI_LyricVideo::wheel)
        .Field("screen", &UI_LyricVideo::screen)
        .Field("media", &UI_LyricVideo::media)
        .Field("lyricFile", &UI_LyricVideo::lyricFile)
        .Field("lyricText", &UI_LyricVideo::lyricText);
  }

  // The content server that relative media paths are read from (the preview run's --server).
  static void SetContentServer(const std::string& base);
  // `media` made into what the player opens.
  static std::string ResolveMedia(const std::string& media, const std::string& server);

  const VideoPlayer* Player() const { return player_.get(); }

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  std::unique_ptr<VideoPlayer> player_;
  std::unique_ptr<VideoPlayPosition> position_;
  VideoSurface* surface_ = nullptr;
  bool lyricsStarted_ = false;
};

}  // namespace mirel
