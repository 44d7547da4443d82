#pragma once
// What the overlays over a playing video have in common (the film and episode player's
// UI_VideoCtrlPanel, the karaoke player's UI_VideoCtrlKtv): the overlay group that shows and
// fades, the time text, the count of taps on the video, the idle counter that hides the overlay
// and then locks the phone's screen.
//
// - Taps (OnPanelClick): a first tap schedules OneClick kDoubleTapSeconds later; a second tap
//   within that time cancels it and calls OnDoubleClick instead; taps past the second before the
//   count is reset do nothing. OneClick resets the count and shows the overlay when hidden,
//   hides it when shown.
// - Idle (IdleStep, each frame): while the screen is not locked, the idle counter `lostTime`
//   grows by the frame time while no finger touches the phone, the cursor does not move and the
//   overlay is not held (what holds it is the overlay's own rule); any of them resets it.
//   `hideTime` idle seconds hide the overlay; more than twice that raise the lock screen, and
//   unlocking starts a new idle period. When no lock screen comes up the count starts again.
// - Times are shown as "mm:ss" below one hour and "h:mm:ss" from one hour on (FormatTime).
//
// The layouts bind textTimeDuration, contents and hideTime by these names; the overlays declare
// them through VideoOverlay::DeclareFields.

#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"

namespace mirel {

class VideoOverlay : public Behaviour {
 public:
  static constexpr float kDoubleTapSeconds = 0.4f;
  static constexpr float kFadeSeconds = 0.3f;

  Ref<Text> textTimeDuration;
  Ref<OpacityGroup> contents;  // the overlay
  bool contentIsShow = false;
  float hideTime = 10;
  float lostTime = 0;
  int clickIndex = 0;
  bool screenIsLock = false;

  // Locks the phone's screen; true when it was locked now. Default: the touchpad screen's lock
  // screen (the stack's M_TouchPad). Tests and other hosts may replace it.
  std::function<bool(std::function<void()> onUnlock)> lockScreen;
  // Takes the lock screen away again. Default: the touchpad screen's lock screen, when it is up.
  std::function<void()> unlockScreen;

  static void DeclareFields(Fields<VideoOverlay> f);

  // "mm:ss" below one hour, "h:mm:ss" from one hour on (whole seconds, rounded down; nothing
  // below 0).
  static std::string FormatTime(double seconds);

  virtual void OnPanelClick();
  void OneClick();
  virtual void OnDoubleClick() = 0;
  virtual void ShowCtrlPanel() = 0;
  virtual void HideCtrlPanel() = 0;

  void Awake() override;

 protected:
  // One frame of the idle rule; `held` is true while the overlay's own rule keeps it from idling.
  void IdleStep(float dt, bool held);
  // Raises the lock screen now (the idle rule, or a lock button).
  void RaiseLock();
  // The overlay is left while the phone is locked (the back key): the lock screen goes with the
  // video, else it would stay over the phone with nothing behind it to unlock.
  void ReleaseLock();
  // The overlay group at full opacity and shown, at once (a running fade is stopped).
  void ShowContents();
  // Fades the overlay group out over kFadeSeconds and then hides it; `faded` runs after (at once
  // without tweens). Nothing without the group.
  void FadeOutContents(std::function<void()> faded = {});

  TimerHandle oneClick_;
  Tween fade_;
};

}  // namespace mirel
