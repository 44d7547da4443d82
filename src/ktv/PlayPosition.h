#pragma once
// Where the song is: the playing position of the player, read by the lyric wheel every frame so
// that the lines follow pausing, seeking, replaying and stalls of the stream. The video player
// implements it; tests use a fake they move by hand.

namespace mirel {

class PlayPosition {
 public:
  virtual ~PlayPosition() = default;
  // Seconds from the start of the song; stays put while paused or stalled.
  virtual double PositionSeconds() const = 0;
};

}  // namespace mirel
