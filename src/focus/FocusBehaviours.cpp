#include "focus/FocusBehaviours.h"

#include "focus/TouchMove.h"

namespace mirel {

void RegisterFocusBehaviours() { BehaviourRegistry::Register<TouchMove>(); }

}  // namespace mirel
