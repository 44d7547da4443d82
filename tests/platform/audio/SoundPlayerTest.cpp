/*
 * Checks that clips load from memory, a file or a folder and play by name, that a player without a
 * usable driver goes quiet instead of failing, and that the synthesized focus sound has the
 * expected waveform. The playing and loading cases use the dummy output, so they need no sound
 * hardware. Where log lines are counted, the capture is created before the player, so messages
 * from its construction count too. The silent case changes SDL's process-wide driver setting and
 * restores the environment afterwards.
 */
#include "platform/audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/ToneSynth.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

TEST(SoundPlayer, PlaysTheFocusSoundByNameOnTheDummyDevice) {
  SoundPlayer sounds(AudioOutput::Dummy);
  ASSERT_FALSE(sounds.Silent());
  EXPECT_EQ(sounds.Driver(), "dummy");
  ASSERT_TRUE(sounds.LoadFromMemory("bo", ToneSynth::Wav(ToneSynth::Bo())));
  EXPECT_TRUE(sounds.Has("bo"));
  EXPECT_TRUE(sounds.Play("bo", 0.5f));
  EXPECT_TRUE(sounds.Play("bo", 7.0f)) << "volume is clamped, not refused";
  EXPECT_EQ(sounds.PlayCount(), 2);
}

TEST(SoundPlayer, AnUnknownClipIsLoggedOnceAndNotPlayed) {
  LogCapture log;
  SoundPlayer sounds(AudioOutput::Dummy);
  EXPECT_FALSE(sounds.Play("ding"));
  EXPECT_FALSE(sounds.Play("ding"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ding"));
  EXPECT_EQ(sounds.PlayCount(), 0);
}

TEST(SoundPlayer, LoadsEveryWavOfAFolderByFileName) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  auto dir = std::filesystem::temp_directory_path() / ("mirel-sounds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before LoadFolder reads them.
  for (const char* name : {"bo", "tick"}) std::ofstream(dir / (std::string(name) + ".wav"), std::ios::binary) << ToneSynth::Wav(ToneSynth::Bo());
  std::ofstream(dir / "notes.txt") << "not a sound";
  std::ofstream(dir / "broken.wav") << "RIFF nonsense";
  LogCapture log;
  SoundPlayer sounds(AudioOutput::Dummy);
  // Four files give two clips: the text file is passed over and the broken WAV is not counted.
  EXPECT_EQ(sounds.LoadFolder(dir), 2);
  EXPECT_TRUE(sounds.Has("bo"));
  EXPECT_TRUE(sounds.Has("tick"));
  EXPECT_FALSE(sounds.Has("notes"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken")) << "a bad file is named in the log";
  std::filesystem::remove_all(dir);
}

TEST(SoundPlayer, TheCommittedFocusSoundLoads) {
  SoundPlayer sounds(AudioOutput::Dummy);
  EXPECT_TRUE(sounds.Load("bo", MIREL_ASSETS_DIR "/sounds/bo.wav"));
}

TEST(SoundPlayer, WithoutAnyDeviceItStaysSilentAndNeverFails) {
  struct Case {
    AudioOutput output;
    const char* driver;  // SDL_AUDIODRIVER for the case; nullptr leaves it
  };
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  std::string keep = saved ? saved : "";
  for (Case c : {Case{AudioOutput::Silent, nullptr}, Case{AudioOutput::Device, "no-such-driver"}}) {
    if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, c.driver ? c.driver : "");
    LogCapture log;
    {
      // The inner scope destroys the player before the log is counted, so anything logged on
      // teardown counts as well.
      SoundPlayer sounds(c.output);
      EXPECT_TRUE(sounds.Silent());
      EXPECT_FALSE(sounds.LoadFromMemory("bo", ToneSynth::Wav(ToneSynth::Bo())));
      EXPECT_FALSE(sounds.Play("bo"));
      EXPECT_FALSE(sounds.Play("bo"));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "silence is not an error";
    EXPECT_EQ(log.Count(LogLevel::Info), 1u) << "the reason is said once";
  }
  if (saved) setenv("SDL_AUDIODRIVER", keep.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "");
}

TEST(ToneSynth, TheFocusSoundIsAShortDecayingMonoWav) {
  std::string wav = ToneSynth::Wav(ToneSynth::Bo());
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  // A 44-byte header, then two bytes per sample: 22050 * 0.06 = 1323.
  size_t samples = (wav.size() - 44) / 2;
  EXPECT_EQ(samples, 1323u) << "60 ms at 22050 Hz";
  auto sample = [&](size_t i) {
    // Low byte first. The unsigned casts stop a low byte of 0x80 or more from sign-extending over
    // the high byte; the outer cast restores the sign.
    return static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 2 * i]) | (static_cast<uint8_t>(wav[45 + 2 * i]) << 8));
  };
  auto peak = [&](size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(int(sample(i))));
    return p;
  };
  EXPECT_EQ(sample(0), 0) << "fades in: no click";
  EXPECT_GT(peak(100, 300), 10000);
  EXPECT_LT(peak(1000, 1200), peak(100, 300) / 2) << "it decays";
  EXPECT_LT(std::abs(int(sample(samples - 1))), 200) << "fades out";
}

}  // namespace
}  // namespace mirel
