#pragma once
// The events of the long-press channel: one argument, the finger position in phone pixels
// (origin bottom-left, y up). See MulticastEvent for the calling rules.

#include "input/MulticastEvent.h"
#include "platform/math/Vector.h"

namespace mirel {

using LongPressEvent = MulticastEvent<Vec2>;

}  // namespace mirel
