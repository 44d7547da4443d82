/*
 * Plays short clips by name through SDL_mixer. The constructor sets open_ once the mixer is ready;
 * while it is false, loading and playing return at once. The loaders hand their decoded chunk to
 * Store, which files it in clips_, where Play finds it and starts it on a free channel. The map
 * owns its chunks until they are replaced or the player is destroyed.
 */
#include "platform/audio/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/log/Log.h"

namespace mirel {

SoundPlayer::SoundPlayer(AudioOutput output) {
  if (output == AudioOutput::Silent) {
    Log::Info("sound: off");
    return;
  }
  // SDL reads this hint when the audio subsystem starts, so it has to be set before
  // SDL_InitSubSystem.
  if (output == AudioOutput::Dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("sound: no audio device ({}); staying silent", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info("sound: the audio device cannot be opened ({}); staying silent", Mix_GetError());
    // The destructor does nothing while open_ is false, so the subsystem started above is shut
    // down here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(16);
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  Log::Info("sound: playing through the {} audio driver", driver_);
}

SoundPlayer::~SoundPlayer() {
  if (!open_) return;
  // Playing channels point at the chunks, so playback stops before they are freed, and the mixer
  // closes last.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::Store(const std::string& name, Mix_Chunk* chunk, const std::string& from) {
  if (!chunk) {
    Log::Error("sound {}: cannot load {}: {}", name, from, Mix_GetError());
    return false;
  }
  if (auto it = clips_.find(name); it != clips_.end()) {
    Mix_HaltChannel(-1);  // a channel may still play the old clip
    Mix_FreeChunk(it->second);
    it->second = chunk;
  } else {
    clips_.emplace(name, chunk);
  }
  reportedMissing_.erase(name);
  return true;
}

bool SoundPlayer::Load(const std::string& name, const std::filesystem::path& file) {
  if (!open_) return false;
  return Store(name, Mix_LoadWAV(file.string().c_str()), file.string());
}

bool SoundPlayer::LoadFromMemory(const std::string& name, std::string_view bytes) {
  if (!open_) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_mixer close rw, also when decoding fails. A null chunk goes to Store, which
  // logs the error.
  return Store(name, rw ? Mix_LoadWAV_RW(rw, 1) : nullptr, "memory");
}

int SoundPlayer::LoadFolder(const std::filesystem::path& folder) {
  if (!open_) return 0;
  std::error_code ec;
  int loaded = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".wav") continue;
    loaded += Load(it->path().stem().string(), it->path()) ? 1 : 0;
  }
  if (ec) Log::Error("sound: cannot read the folder {}: {}", folder.string(), ec.message());
  return loaded;
}

bool SoundPlayer::Play(std::string_view name, float volume) {
  if (!open_) return false;
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    if (reportedMissing_.emplace(name).second) Log::Error("sound {}: no such clip", name);
    return false;
  }
  int channel = Mix_PlayChannel(-1, it->second, 0);
  if (channel < 0) return false;  // every channel busy: a focus sound may be skipped
  // A channel keeps the volume of its previous clip, so it is set on every play: 0.5 gives 64 of
  // 128, and 1.7 is clamped to 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  ++plays_;
  return true;
}

}  // namespace mirel
