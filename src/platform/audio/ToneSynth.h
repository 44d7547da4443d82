#pragma once
// Short synthetic sounds of ours, written as WAV (16-bit mono PCM). The focus sound "bo" is a
// damped sine with a slight downward glide; tools/make-sounds.py writes the same sound to
// assets/sounds/bo.wav, and the portal makes it here when that file is missing.

#include <string>

namespace mirel {

struct Tone {
  float frequency = 660;      // Hz at the start
  float endFrequency = 520;   // Hz at the end (a glide)
  float milliseconds = 60;
  float decay = 55;           // e-folding rate per second of the amplitude envelope
  float amplitude = 0.6f;     // 0..1 of full scale
  int sampleRate = 22050;
};

class ToneSynth {
 public:
  static Tone Bo() { return {}; }
  // The tone as a complete WAV file.
  static std::string Wav(const Tone& tone);
};

}  // namespace mirel
