/*
 * Renders a Tone into a complete WAV file held in a string. Wav writes the 44-byte header first,
 * which needs the sample count in advance, then computes the samples one by one. Numbers go
 * through Put16 and Put32, which write the low byte first as WAV requires, whatever the byte order
 * of the machine.
 */
#include "platform/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace mirel {

namespace {
void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

std::string ToneSynth::Wav(const Tone& tone) {
  int rate = std::clamp(tone.sampleRate, 8000, 96000);
  // At least one sample is written, even for a zero duration. The default 60 ms at 22050 Hz give
  // 1323 samples, so 2646 data bytes and a file of 2690.
  int samples = std::max(1, static_cast<int>(std::lround(tone.milliseconds / 1000.0f * rate)));
  uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  double phase = 0;
  const int attack = std::max(1, rate / 1000 * 3);  // 3 ms fade-in: no click at the start
  for (int i = 0; i < samples; ++i) {
    double t = static_cast<double>(i) / rate;
    double progress = static_cast<double>(i) / samples;
    double f = tone.frequency + (tone.endFrequency - tone.frequency) * progress;
    // Summing the phase step by step keeps the wave continuous while the frequency glides.
    phase += 2 * std::numbers::pi * f / rate;
    double envelope = std::exp(-tone.decay * t) * std::min(1.0, static_cast<double>(i) / attack);
    double release = std::min(1.0, (samples - i) / static_cast<double>(attack));  // and at the end
    double v = std::sin(phase) * envelope * release * std::clamp(tone.amplitude, 0.0f, 1.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
  }
  return out;
}

}  // namespace mirel
