#pragma once
// A self-contained progress bar with its two time texts ("hh:mm:ss"): the program moves it
// (SetTotalTime, SetCurrentTime); a change made by the user (ValueChanged) shows the time under
// the handle and, unless a drag is under way, asks for a seek there (OnSeekToTime). The end of
// a drag asks for no seek by itself.

#include <functional>
#include <string>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

namespace mirel {

using SeekToTime = std::function<void(float seconds)>;

class UI_PlayProgressBarPanel : public Behaviour {
  MIREL_BEHAVIOUR(UI_PlayProgressBarPanel)
 public:
  Ref<Text> CurrentTimeText;
  Ref<Text> TotalTimeText;
  Ref<Image> PlayPBSlider;  // the bar's fill, 0..1
  SeekToTime OnSeekToTime;
  bool IsVoluntary = false;  // the next value change comes from the program
  float TotalTime = 0;
  bool isdrag = false;

  static void DeclareFields(Fields<UI_PlayProgressBarPanel> f) {
    f.Field("CurrentTimeText", &UI_PlayProgressBarPanel::CurrentTimeText)
        .Field("TotalTimeText", &UI_PlayProgressBarPanel::TotalTimeText)
        .Field("PlayPBSlider", &UI_PlayProgressBarPanel::PlayPBSlider);
  }

  void Start() override;
  void SetTotalTime(float totalTime);
  void SetCurrentTime(float currentTime);
  // The slider's value became `f` (0..1).
  void ValueChanged(float f);
  void OnDragStart() { isdrag = true; }
  void OnDragEnd() { isdrag = false; }
  float Value() const { return value_; }
  // "hh:mm:ss" of whole seconds.
  static std::string FormatTime(float seconds);

 private:
  void SetSlider(float v);
  float value_ = 0;
};

}  // namespace mirel
