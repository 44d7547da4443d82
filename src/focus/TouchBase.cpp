#include "focus/TouchBase.h"

#include "input/MirelRaycaster.h"

namespace mirel {

bool IsFocusMode() { return MirelRaycaster::Instance ? MirelRaycaster::Instance->IsLockScreen : true; }

}  // namespace mirel
