/*
 * Keeps a bar's fill and its time texts in step with playback. Program updates and user moves
 * share ValueChanged, and the one-shot IsVoluntary mark tells them apart, so showing the current
 * time does not ask the player for a seek.
 */
#include "playback/UI_PlayProgressBarPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mirel {

void UI_PlayProgressBarPanel::Start() {
  IsVoluntary = false;
  TotalTime = 0;
}

// Negative and NaN input count as 0, and fractions are cut off: 3725.9 gives "01:02:05".
std::string UI_PlayProgressBarPanel::FormatTime(float seconds) {
  const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  return fmt::format("{:02}:{:02}:{:02}", whole / 3600, (whole / 60) % 60, whole % 60);
}

void UI_PlayProgressBarPanel::SetTotalTime(float totalTime) {
  TotalTime = totalTime;
  if (Text* t = TotalTimeText.Get()) t->text = FormatTime(totalTime);
}

void UI_PlayProgressBarPanel::SetSlider(float v) {
  const float clamped = std::clamp(v, 0.0f, 1.0f);
  const bool changed = clamped != value_;
  value_ = clamped;
  if (Image* fill = PlayPBSlider.Get()) fill->fillAmount = value_;
  if (changed) ValueChanged(value_);
  else IsVoluntary = false;  // no change is reported, so the program's mark is used up now
}

void UI_PlayProgressBarPanel::SetCurrentTime(float currentTime) {
  if (isdrag) return;
  if (Text* t = CurrentTimeText.Get()) t->text = FormatTime(currentTime);
  IsVoluntary = true;
  SetSlider(TotalTime > 0 ? currentTime / TotalTime : 0.0f);
}

void UI_PlayProgressBarPanel::ValueChanged(float f) {
  if (IsVoluntary) {
    IsVoluntary = false;
    return;
  }
  value_ = std::clamp(f, 0.0f, 1.0f);
  if (Image* fill = PlayPBSlider.Get()) fill->fillAmount = value_;
  // The text shows whole seconds while the seek keeps the fraction: at TotalTime 125 and value 0.5
  // it reads 00:01:02 and asks for 62.5.
  const float at = std::trunc(TotalTime * value_);
  if (Text* t = CurrentTimeText.Get()) t->text = FormatTime(at);
  if (!isdrag && OnSeekToTime) OnSeekToTime(TotalTime * value_);
}

}  // namespace mirel
