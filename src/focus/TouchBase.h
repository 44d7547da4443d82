#pragma once
// The common base of the focus managers (the grid manager TouchMove, the panel manager and the
// irregular-layout manager): behaviours that, in focus mode, move a highlight over a page's
// controls on the touchpad's swipe steps and click the focused control on a tap. It holds
// nothing of its own; the shared row model is in FocusRows.h and the scroll rule in
// FocusScroll.h.

#include "platform/scene/Behaviour.h"

namespace mirel {

class TouchBase : public Behaviour {};

// True in focus mode: the raycaster's IsLockScreen, or true when there is no raycaster (focus
// mode is the input mode of every browsing page).
bool IsFocusMode();

}  // namespace mirel
