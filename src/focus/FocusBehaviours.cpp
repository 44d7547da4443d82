/*
 * Makes both focus managers available to the behaviour registry by type.
 */
#include "focus/FocusBehaviours.h"

#include "focus/TouchMove.h"
#include "focus/Touch_Full.h"

namespace mirel {

void RegisterFocusBehaviours() {
  BehaviourRegistry::Register<TouchMove>();
  BehaviourRegistry::Register<Touch_Full>();
}

}  // namespace mirel
