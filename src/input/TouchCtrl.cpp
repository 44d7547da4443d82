#include "input/TouchCtrl.h"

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
}

void TouchCtrl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TouchCtrl::Update(float) {
  EngineServices& services = Services();
  if (!services.input || !services.clock) return;
  Tick(*services.input, static_cast<float>(services.clock->Time()), MirelRaycaster::Instance);
}

void TouchCtrl::Tick(const Input& input, float now, MirelRaycaster* raycaster) {
  if (!raycaster || !raycaster->IsLockScreen) return;  // cursor mode: frozen
  const Vec2 finger = input.MousePosition();

  if (input.GetMouseButtonDown(0)) {
    pressPos = finger;
    longPressPos = finger;
    isPointerDown = true;
    timePressStarted = now;
  } else if (input.GetMouseButtonUp(0)) {
    Release(finger, *raycaster);
  }

  if (!isPointerDown || !input.GetMouseButton(0)) return;

  if (longPressTriggered) {
    raycaster->GlobalLongPressEvent.Raise(finger);
    return;
  }

  const Vec2 offset = finger - longPressPos;
  const bool still = offset.x * offset.x + offset.y * offset.y < stillDistance * stillDistance;
  if (still && now - timePressStarted > durationThreshold) {
    longPressTriggered = true;
    raycaster->GlobalLongPressStartEvent.Raise(finger);
    Log::Debug("触发长按事件!");
  }
}

void TouchCtrl::Release(Vec2 liftPoint, MirelRaycaster& raycaster) {
  // The tap (a lift close to the press point without a long press) joins with the swipe steps.
  if (longPressTriggered) raycaster.GlobalLongPressEndEvent.Raise(liftPoint);
  isPointerDown = false;
  longPressTriggered = false;
  isMoveX = false;
  isMoveY = false;
  pressPos = {0, 0};
}

}  // namespace mirel
