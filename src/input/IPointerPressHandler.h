#pragma once
// Press and release of a pointer on an element: the notifications a control gets when a finger
// goes down on it and when that finger lifts again (wherever it lifted). The glasses cursor sends
// them to its press target, the phone's pointer dispatcher to the element under the finger. Each
// gets the finger position in phone pixels (origin bottom-left, y up).

#include "platform/math/Vector.h"

namespace mirel {

class IPointerPressHandler {
 public:
  virtual ~IPointerPressHandler() = default;
  virtual void OnPointerDown(Vec2 v2) = 0;
  virtual void OnPointerUp(Vec2 v2) = 0;
};

}  // namespace mirel
