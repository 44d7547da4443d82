#pragma once
// Delivers a pointer notification to every receiver on an element: each enabled component of the
// node that implements the notification's interface (IMirelPointerHandler for enter, exit and
// click; IPointerPressHandler for down and up). Elements without a receiver ignore it. The
// receivers are collected first, so one that changes the element's components does not upset
// the delivery.

#include "platform/math/Vector.h"

namespace mirel {

class Node;

enum class PointerNotification { Enter, Exit, Click, Down, Up };

// Returns how many receivers got it.
int SendPointer(Node& node, PointerNotification what, Vec2 v2);

}  // namespace mirel
