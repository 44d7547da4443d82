#pragma once
// A song clock for a lyric wheel that has no video player behind it (a preview scene, a demo
// run): it counts the engine's frame time as the playing position, shows it as "mm:ss" in a
// text, and starts the wheel on the lyric file named in the layout (relative to the assets
// folder, or absolute) or on the lyric text given. The karaoke player screen gives the wheel the
// video player's position instead.

#include <string>

#include "ktv/GeciRotate.h"
#include "ktv/PlayPosition.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"

namespace mirel {

class UI_LyricClock : public Behaviour, public PlayPosition {
  MIREL_BEHAVIOUR(UI_LyricClock)

 public:
  Ref<GeciRotate> wheel;
  Ref<Text> clock;          // shows the position, "00:03"
  std::string lyricFile;    // a lyric file to follow
  std::string lyricText;    // or the lyrics themselves
  float startAt = 0;        // the position at the first frame

  static void DeclareFields(Fields<UI_LyricClock> f) {
    f.Field("wheel", &UI_LyricClock::wheel)
        .Field("clock", &UI_LyricClock::clock)
        .Field("lyricFile", &UI_LyricClock::lyricFile)
        .Field("lyricText", &UI_LyricClock::lyricText)
        .Field("startAt", &UI_LyricClock::startAt);
  }

  double PositionSeconds() const override { return position_; }

  // Starts `wheel` on a lyric file (relative to the assets folder, or absolute) when one is
  // named, else on the lyric text given.
  static void StartLyrics(GeciRotate& wheel, const std::string& lyricFile, const std::string& lyricText);

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void ShowClock();
  double position_ = 0;
};

}  // namespace mirel
