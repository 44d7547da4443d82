#pragma once
// The lyric wheel's song position read from the shared video player: the player's playing
// position, which holds while it is paused, stalled or finished and jumps with a seek or a
// rewind, so the wheel's lines follow the picture. The karaoke side owns this adapter so that
// the platform's player knows nothing of lyrics.
//
//   VideoPlayPosition position(media.Player());
//   wheel->SetPlayer(&position);   // the position must outlive the wheel or be reset first

#include "ktv/PlayPosition.h"
#include "platform/media/VideoPlayer.h"

namespace mirel {

class VideoPlayPosition : public PlayPosition {
 public:
  // Not owned: the player must outlive the adapter.
  explicit VideoPlayPosition(const VideoPlayer& player) : player_(player) {}

  // 0 while nothing is open or loaded yet.
  double PositionSeconds() const override { return player_.CurrentTimeSeconds(); }

 private:
  const VideoPlayer& player_;
};

}  // namespace mirel
