#pragma once
// Short sound clips (the focus sound "bo" and the like) played by name through SDL_mixer.
//
// Without an audio device (a headless run, a machine with no sound card, a driver that fails to
// open) the player stays silent: it logs once why, loads nothing and every Play is a quiet no-op.
// Headless runs ask for AudioOutput::Dummy, SDL's "dummy" driver, which mixes to nowhere.
//
//   SoundPlayer sounds(AudioOutput::Device);
//   sounds.LoadFolder(MIREL_ASSETS_DIR "/sounds");  // every .wav, named after the file
//   sounds.Play("bo", 0.5f);

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace mirel {

enum class AudioOutput { Device, Dummy, Silent };

class SoundPlayer {
 public:
  explicit SoundPlayer(AudioOutput output = AudioOutput::Device);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // No device is open: nothing will be heard.
  bool Silent() const { return !open_; }
  // The SDL audio driver in use ("pulseaudio", "dummy", ...; "" when silent).
  const std::string& Driver() const { return driver_; }

  // Loads a WAV (or another format SDL_mixer reads) under `name`; replaces an earlier clip.
  bool Load(const std::string& name, const std::filesystem::path& file);
  bool LoadFromMemory(const std::string& name, std::string_view bytes);
  // Loads every .wav of the folder, named after the file without extension; returns the count.
  int LoadFolder(const std::filesystem::path& folder);
  bool Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

  // Plays the clip once at `volume` (0..1). False when silent or the clip is unknown (an unknown
  // name is logged once).
  bool Play(std::string_view name, float volume = 1.0f);
  // Clips that have been started since construction.
  int PlayCount() const { return plays_; }

 private:
  bool Store(const std::string& name, Mix_Chunk* chunk, const std::string& from);
  bool open_ = false;
  std::string driver_;
  std::map<std::string, Mix_Chunk*, std::less<>> clips_;
  std::set<std::string, std::less<>> reportedMissing_;
  int plays_ = 0;
};

}  // namespace mirel
