#pragma once
// The pointer protocol: the three notifications every focusable element reacts to, each with the
// pointer position in glasses-display pixels (origin bottom-left, y up). They come from the
// glasses cursor in cursor mode, or from the page's focus manager in focus mode, which calls the
// same operations on the control it moves the highlight to or from (it passes the control's own
// display position), so a control behaves the same in both modes.

#include "platform/math/Vector.h"

namespace mirel {

class IMirelPointerHandler {
 public:
  virtual ~IMirelPointerHandler() = default;
  virtual void OnPointerEnter(Vec2 v2) = 0;
  virtual void OnPointerClick(Vec2 v2) = 0;
  virtual void OnPointerExit(Vec2 v2) = 0;
};

}  // namespace mirel
