#pragma once
// The raycaster singleton (MirelRaycaster::Instance): the input-mode flag and the long-press
// channel. The glasses cursor (hover, clicks under the cursor) joins this class later; until
// then the calls that concern it (OnUiChanged, OnReturnPanelChanged) keep their effects that do
// not need a cursor: a change counter and the debug line.
//
// Input mode: IsLockScreen true = focus mode (the phone is a blind touchpad of swipe steps,
// taps and long presses), false = cursor mode (the finger steers a cursor on the glasses). Its
// initial value is a field of the raycaster (layouts may set it); isRayModel is set once, on
// Awake, to the negation of that initial value.
//
// Long-press channel: three events with the finger position in phone pixels (origin
// bottom-left, y up). The recognisers raise them:
//   GlobalLongPressStartEvent  once, when a long press is recognised
//   GlobalLongPressEvent       every frame while it lasts
//   GlobalLongPressEndEvent    once, when the finger lifts after a long press
// RegisterListen(handler) adds the handler's three operations to the three events;
// RemoveListen(handler) removes them again.

#include <cstdint>

#include "input/ILongPressHandler.h"
#include "input/LongPressEvent.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class MirelRaycaster : public Behaviour {
  MIREL_BEHAVIOUR(MirelRaycaster)
 public:
  // The single instance: set on Awake, cleared when it is destroyed.
  static inline MirelRaycaster* Instance = nullptr;

  ~MirelRaycaster() override;

  bool IsLockScreen = true;        // true: focus mode; false: cursor mode
  bool isRayModel = false;         // the application started in cursor mode
  bool isDownVideoSlider = false;  // the video slider is held (set by the slider)

  LongPressEvent GlobalLongPressStartEvent;
  LongPressEvent GlobalLongPressEvent;
  LongPressEvent GlobalLongPressEndEvent;

  static void DeclareFields(Fields<MirelRaycaster> f) { f.Field("IsLockScreen", &MirelRaycaster::IsLockScreen); }

  void Awake() override;
  void OnDestroy() override;

  // Adds the handler's start, hold and end operations to the three events; a handler that is
  // already registered is not added twice. Null is ignored.
  void RegisterListen(ILongPressHandler* handler);
  void RemoveListen(ILongPressHandler* handler);
  bool IsListening(const ILongPressHandler* handler) const;

  // The elements under the cursor were replaced or moved (a panel left, a list was refilled):
  // the next cursor move looks at them afresh. Counted, so the cursor can tell.
  void OnUiChanged();
  uint64_t UiChangeCount() const { return uiChanges_; }

  // The return menu hides the cursor while it is open (false) and allows it again when it
  // closes (true). Writes "OnReturnPanelChanged:" and the flag to the debug log.
  void OnReturnPanelChanged(bool show);

 private:
  uint64_t uiChanges_ = 0;
};

}  // namespace mirel
