#pragma once
// The touchpad recogniser of focus mode (one instance, TouchCtrl::Instance). Once per frame it
// reads the primary pointer (the first finger on the phone; phone pixels, origin bottom-left,
// y up) and, while the raycaster is in focus mode, turns a finger held still into a long press
// on the raycaster's long-press channel:
//
//   finger down            press point = step point = the finger, the press time noted
//   held, still (< stillDistance from the press point) for more than durationThreshold seconds
//                          GlobalLongPressStartEvent(finger), "触发长按事件!" in the debug log
//   each later frame held  GlobalLongPressEvent(finger)
//   finger up              GlobalLongPressEndEvent(lift point), whatever the distance
//
// Only the current distance from the press point counts: a finger that wandered off and came
// back can still start a long press. In cursor mode (IsLockScreen false) the recogniser is
// frozen where it is; the cursor's own recogniser feeds the channel then.
//
// The swipe steps (TouchX/TouchY) and the tap (TouchClick) join this class with their own issue;
// the step point, the per-axis move flags and xDistance/yDistance are kept for them already.
// The thresholds are settings: layouts may give other values.

#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class Input;
class MirelRaycaster;

class TouchCtrl : public Behaviour {
  MIREL_BEHAVIOUR(TouchCtrl)
 public:
  static inline TouchCtrl* Instance = nullptr;

  ~TouchCtrl() override;

  // ---- settings ------------------------------------------------------------------------------
  float xDistance = 152;          // horizontal travel of one swipe step (phone pixels)
  float yDistance = 254;          // vertical travel of one swipe step
  float durationThreshold = 0.5f; // seconds a still finger must stay down before a long press
  float stillDistance = 5;        // a finger closer than this to the press point counts as still

  // ---- state ---------------------------------------------------------------------------------
  Vec2 pressPos{0, 0};       // step point
  Vec2 longPressPos{0, 0};   // press point: where the finger went down
  bool isPointerDown = false;
  bool longPressTriggered = false;
  bool isMoveX = false;
  bool isMoveY = false;
  float timePressStarted = 0;  // seconds since start-up when the finger went down

  static void DeclareFields(Fields<TouchCtrl> f) {
    f.Field("xDistance", &TouchCtrl::xDistance)
        .Field("yDistance", &TouchCtrl::yDistance)
        .Field("durationThreshold", &TouchCtrl::durationThreshold)
        .Field("stillDistance", &TouchCtrl::stillDistance);
  }

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // One frame of the recogniser: `now` is the time in seconds since start-up. `raycaster` is the
  // input-mode flag and channel (nothing happens without one). Update calls it with the engine's
  // input, clock and MirelRaycaster::Instance.
  void Tick(const Input& input, float now, MirelRaycaster* raycaster);

 private:
  void Release(Vec2 liftPoint, MirelRaycaster& raycaster);
};

}  // namespace mirel
