/*
 * Passes a click's pointer position unchanged to the listeners of OnClickEvent.
 */
#include "controls/Mirel_Panel.h"

namespace mirel {

void Mirel_Panel::OnPointerClick(Vec2 v2) { OnClickEvent.Raise(v2); }

}  // namespace mirel
