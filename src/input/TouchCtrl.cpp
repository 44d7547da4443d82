#include "input/TouchCtrl.h"

#include "core/PortalContext.h"
#include <cmath>

#include "core/MsgKey.h"
#include "input/MirelRaycaster.h"
#include "platform/engine/Services.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace mirel {

TouchCtrl::~TouchCtrl() {
  if (Instance == this) Instance = nullptr;
}

void TouchCtrl::Awake() {
  if (Instance && Instance != this) {
    Log::Error("TouchCtrl: a second recogniser on {} replaces the one on {}", GetNode().Path(),
               Instance->GetNode().Path());
  }
  Instance = this;
  PortalOf(*this).touch = this;
}

void TouchCtrl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (PortalOf(*this).touch == this) PortalOf(*this).touch = nullptr;
}

void TouchCtrl::Update(float) {
  EngineServices& services = Services();
  if (!services.input || !services.clock) return;
  Tick(*services.input, static_cast<float>(services.clock->Time()), MirelRaycaster::Instance, services.bus);
}

void TouchCtrl::Tick(const Input& input, float now, MirelRaycaster* raycaster, EventBus* bus) {
  if (!raycaster || !raycaster->IsLockScreen) return;  // cursor mode: frozen
  const Vec2 finger = input.MousePosition();

  if (input.GetMouseButtonDown(0)) {
    pressPos = finger;
    longPressPos = finger;
    isPointerDown = true;
    timePressStarted = now;
    // A press lost to cursor mode (its lift went unseen) leaves nothing behind for this one.
    longPressTriggered = false;
    isMoveX = false;
    isMoveY = false;
  } else if (input.GetMouseButtonUp(0)) {
    // The primary pointer is the oldest touch; a cancelled one was taken by the system.
    const bool cancelled = input.TouchCount() > 0 && input.Touches().front().phase == TouchPhase::Canceled;
    Release(finger, cancelled, *raycaster, bus);
  }

  if (!isPointerDown || !input.GetMouseButton(0)) return;

  if (longPressTriggered) {
    raycaster->GlobalLongPressEvent.Raise(finger);
    return;
  }

  Steps(finger, bus);

  if ((finger - longPressPos).Length() < stillDistance && now - timePressStarted > durationThreshold) {
    longPressTriggered = true;
    raycaster->GlobalLongPressStartEvent.Raise(finger);
    Log::Debug("触发长按事件!");
  }
}

void TouchCtrl::Steps(Vec2 finger, EventBus* bus) {
  if (std::abs(finger.x - pressPos.x) >= xDistance) {
    const int direction = finger.x > pressPos.x ? 1 : -1;
    pressPos.x = finger.x;
    isMoveX = true;
    if (bus) MsgKey::Send(*bus, MsgKey::TouchX, direction);
  }
  if (std::abs(finger.y - pressPos.y) >= yDistance) {
    const int direction = finger.y > pressPos.y ? 1 : -1;
    pressPos.y = finger.y;
    isMoveY = true;
    if (bus) MsgKey::Send(*bus, MsgKey::TouchY, direction);
  }
}

void TouchCtrl::Release(Vec2 liftPoint, bool cancelled, MirelRaycaster& raycaster, EventBus* bus) {
  // Only a press this recogniser saw go down can be a tap: a finger that went down in cursor
  // mode and lifts just after the switch to focus mode clicks nothing.
  const bool tap = isPointerDown && !cancelled && !longPressTriggered &&
                   (liftPoint - longPressPos).Length() < stillDistance;
  const bool wasLongPress = longPressTriggered;
  isPointerDown = false;
  longPressTriggered = false;
  isMoveX = false;
  isMoveY = false;
  pressPos = {0, 0};
  // The state is reset first: a listener may switch the mode or start a new page at once.
  if (tap && bus) MsgKey::Send(*bus, MsgKey::TouchClick);
  if (wasLongPress) raycaster.GlobalLongPressEndEvent.Raise(liftPoint);
}

}  // namespace mirel
