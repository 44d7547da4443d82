#pragma once
// One finger on the phone's screen as seen in one frame.

#include "platform/math/Vector.h"

namespace mirel {

enum class TouchPhase {
  Began,       // the finger went down this frame
  Moved,       // it moved since the previous frame
  Stationary,  // it is held and did not move
  Ended,       // it lifted this frame
  Canceled,    // the system took it away (focus lost); treat as lifted without a click
};

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // phone pixels, origin bottom-left, y up
  Vec2 deltaPosition;  // movement since the previous frame (zero when it began)
  float deltaTime = 0; // seconds since the previous frame
};

}  // namespace mirel
