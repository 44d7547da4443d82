#pragma once
// The sound source of a focusable control: the clip "bo" at half volume, played on focus (and on
// a button's click). It never plays by itself; playback goes through ControlHooks::PlaySound.

#include <string>

namespace mirel {

struct FocusSound {
  static inline const std::string kClip = "bo";
  static constexpr float kVolume = 0.5f;

  std::string clip = kClip;
  float volume = kVolume;

  void Play() const;
};

}  // namespace mirel
