/*
 * Drives a lyric wheel without a media player: the object passes itself to the wheel as the player
 * and advances its own position by the frame time, starting at startAt.
 */
#include "ktv/UI_LyricClock.h"

#include <cmath>
#include <filesystem>

#include "platform/log/Log.h"

namespace mirel {

void UI_LyricClock::Start() {
  position_ = startAt;
  GeciRotate* target = wheel.Get();
  // Without a wheel only the lyrics are missing; Update still advances the clock.
  if (!target) {
    Log::Error("UI_LyricClock: no wheel to drive");
    return;
  }
  target->SetPlayer(this);
  StartLyrics(*target, lyricFile, lyricText);
  ShowClock();
}

void UI_LyricClock::StartLyrics(GeciRotate& wheel, const std::string& lyricFile, const std::string& lyricText) {
  // A file takes precedence over the text, which is used only when no file is named.
  if (!lyricFile.empty()) {
    std::filesystem::path file = lyricFile;
#ifdef MIREL_ASSETS_DIR
    if (file.is_relative()) file = std::filesystem::path(MIREL_ASSETS_DIR) / file;
#endif
    wheel.SetLrcUrl(file.string());
    wheel.StartRotate();
  } else {
    wheel.SetLrcUrl("");
    wheel.ShowLrc(lyricText);
  }
}

void UI_LyricClock::Update(float dt) {
  position_ += dt;
  ShowClock();
}

void UI_LyricClock::OnDestroy() {
  if (GeciRotate* target = wheel.Get()) target->SetPlayer(nullptr);
}

void UI_LyricClock::ShowClock() {
  if (Text* text = clock.Get()) {
    // 125.7 seconds are floored to 125 and shown as 02:05.
    const int seconds = static_cast<int>(std::floor(position_));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    text->text = buffer;
  }
}

}  // namespace mirel
