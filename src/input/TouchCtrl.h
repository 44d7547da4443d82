#pragma once
// The touchpad recogniser of focus mode (one instance, TouchCtrl::Instance). Once per frame it
// reads the primary pointer (the first finger on the phone; phone pixels, origin bottom-left,
// y up) and, while the raycaster is in focus mode, turns it into swipe steps, taps and long
// presses:
//
//   finger down     press point = step point = the finger, the press time noted
//   each frame held
//     long press under way     GlobalLongPressEvent(finger), and nothing else
//     |x - step x| >= xDistance  TouchX +1 (right) or -1 (left) on the bus; step x = finger x
//     |y - step y| >= yDistance  TouchY +1 (up) or -1 (down); step y = finger y
//     still (< stillDistance from the press point) for more than durationThreshold seconds
//                              GlobalLongPressStartEvent(finger), "触发长按事件!" in the log;
//                              the hold events begin with the next frame
//   finger up       closer than stillDistance to the press point and no long press: TouchClick;
//                   after a long press: GlobalLongPressEndEvent(lift point), whatever the distance
//
// Each axis gives at most one step per frame and the step point jumps to the finger, so a long
// drag gives one step per distance travelled and a flick over several distances in one frame
// gives one. The axes are independent (a diagonal drag may step both in one frame). A tap has
// no time limit, and steps earlier in the press do not cancel it when the finger comes back near
// the press point. Only the current distance from the press point counts for a long press.
//
// A finger the system takes away (cancelled) is no tap; a long press under way still ends. A
// finger that went down in cursor mode is no tap when it lifts after the switch to focus mode.
// In cursor mode (IsLockScreen false) the recogniser is frozen where it is; the cursor's own
// recogniser (MirelRaycaster) feeds the channel then. The thresholds are settings: layouts may
// give other values.

#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class EventBus;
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
  float stillDistance = 5;        // closer than this to the press point: a tap, or still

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
  // input-mode flag and channel (nothing happens without one); `bus` receives the steps and taps
  // (none are sent without one). Update calls it with the engine's input, clock, bus and
  // MirelRaycaster::Instance.
  void Tick(const Input& input, float now, MirelRaycaster* raycaster, EventBus* bus);

 private:
  void Release(Vec2 liftPoint, bool cancelled, MirelRaycaster& raycaster, EventBus* bus);
  void Steps(Vec2 finger, EventBus* bus);
};

}  // namespace mirel
