/*
 * Turns taps and idle time into showing, hiding and locking, and leaves what these mean for
 * playback to the derived overlay. Taps are counted in clickIndex and idle seconds in lostTime;
 * the derived show and hide methods reset or keep these counts, so they are part of the rule.
 * While screenIsLock is set, idle counting stands still until the unlock callback or ReleaseLock
 * clears it.
 */
#include "playback/VideoOverlay.h"

#include "core/PortalContext.h"
#include <fmt/format.h>

#include <cmath>

#include "input/MirelRaycaster.h"
#include "input/UI_TouchPad.h"
#include "playback/UI_LockScreenPanel.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenService.h"
#include "shell/UIManager.h"

namespace mirel {

void VideoOverlay::DeclareFields(Fields<VideoOverlay> f) {
  f.Field("textTimeDuration", &VideoOverlay::textTimeDuration)
      .Field("contents", &VideoOverlay::contents)
      .Field("hideTime", &VideoOverlay::hideTime);
}

std::string VideoOverlay::FormatTime(double seconds) {
  // Catches NaN as well as negatives. For example, 3725.9 becomes 3725 whole seconds and is shown
  // as "1:02:05", while 65 gives "01:05".
  if (!(seconds > 0)) seconds = 0;
  const long long whole = static_cast<long long>(std::floor(seconds));
  const long long hours = whole / 3600;
  const long long minutes = (whole / 60) % 60;
  const long long secs = whole % 60;
  if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
  return fmt::format("{:02}:{:02}", minutes, secs);
}

void VideoOverlay::Awake() {
  // Only empty hooks get a default, so replacements set before Awake stay in place.
  if (!lockScreen) {
    lockScreen = [this](std::function<void()> onUnlock) {
      UIManager* stack = PortalOf(*this).stack;
      UI_TouchPad* pad = stack ? stack->M_TouchPad.Get() : nullptr;
      if (!pad) {
        Log::Error("VideoOverlay: no touchpad screen; the screen is not locked");
        return false;
      }
      return pad->LockScreen(std::move(onUnlock));
    };
  }
  if (!unlockScreen) {
    unlockScreen = [this] {
      UIManager* stack = PortalOf(*this).stack;
      UI_TouchPad* pad = stack ? stack->M_TouchPad.Get() : nullptr;
      Node* node = pad ? pad->lockScreenPanel.Get() : nullptr;
      if (auto* lock = node ? node->GetComponent<UI_LockScreenPanel>() : nullptr; lock && lock->isActived) lock->Unactive();
    };
  }
}

void VideoOverlay::ReleaseLock() {
  if (!screenIsLock) return;
  if (unlockScreen) unlockScreen();
  screenIsLock = false;
  lostTime = 0;
}

// ---- taps ----------------------------------------------------------------------------------

void VideoOverlay::OnPanelClick() {
  // The count is read before it is raised: 0 is a first tap, 1 a second. Further taps only raise
  // it until a handler sets it back to 0.
  const int before = clickIndex++;
  if (before == 0) {
    if (TimerService* timers = HasScene() ? Services().timers : nullptr)
      oneClick_ = timers->After(Owner(), kDoubleTapSeconds, [this] { OneClick(); });
  } else if (before == 1) {
    oneClick_.Cancel();
    OnDoubleClick();
  }
}

void VideoOverlay::OneClick() {
  clickIndex = 0;
  if (contentIsShow) {
    HideCtrlPanel();
  } else {
    ShowCtrlPanel();
  }
}

// ---- idle ----------------------------------------------------------------------------------

void VideoOverlay::IdleStep(float dt, bool held) {
  if (screenIsLock) return;
  Input* input = HasScene() ? Services().input : nullptr;
  const bool touching = input && input->TouchCount() > 0;
  const Vec2 delta = PortalOf(*this).raycaster ? PortalOf(*this).raycaster->TouchDelta : Vec2{0, 0};
  // Compares the squared length, so movement shorter than 0.00001 counts as still.
  const bool still = delta.x * delta.x + delta.y * delta.y < 1e-10f;
  if (still && !held && !touching) {
    lostTime += dt;
  } else {
    lostTime = 0;
  }
  // UI_VideoCtrlPanel sets lostTime to 0 when it hides, so the lock period starts from there. With
  // hideTime 10, the overlay goes after 10 idle seconds and the lock comes after more than 20
  // further ones.
  if (lostTime >= hideTime && contentIsShow) {
    HideCtrlPanel();
    return;
  }
  if (lostTime > 2 * hideTime) RaiseLock();
}

void VideoOverlay::RaiseLock() {
  if (!lockScreen) return;
  // The callback holds a weak reference because the unlock may come after this overlay is gone.
  screenIsLock = lockScreen([weak = Weak<VideoOverlay>(this)] {
    if (VideoOverlay* self = weak.Get()) {
      self->screenIsLock = false;
      self->lostTime = 0;
    }
  });
  if (!screenIsLock) lostTime = 0;  // no lock screen to raise: count a new idle period
}

// ---- the overlay group ---------------------------------------------------------------------

void VideoOverlay::ShowContents() {
  // A fade still running would go on lowering the alpha and then deactivate the group that is
  // being shown.
  fade_.Kill();
  if (OpacityGroup* group = contents.Get()) {
    group->alpha = 1;
    group->GetNode().SetActive(true);
  }
}

void VideoOverlay::FadeOutContents(std::function<void()> faded) {
  OpacityGroup* group = contents.Get();
  if (!group) return;
  fade_.Kill();
  TweenService* tweens = HasScene() ? Services().tweens : nullptr;
  if (!tweens) {
    group->alpha = 0;
    group->GetNode().SetActive(false);
    if (faded) faded();
    return;
  }
  // The group is looked up again when the fade ends, as it may have been destroyed by then.
  fade_ = tweens->DOFade(group, 0, kFadeSeconds).SetOwner(Owner()).OnComplete([ref = contents, faded = std::move(faded)] {
    if (OpacityGroup* g = ref.Get()) g->GetNode().SetActive(false);
    if (faded) faded();
  });
}

}  // namespace mirel
