#pragma once
// A listener of the long-press channel (see MirelRaycaster): it is told when a long press
// starts, on every frame it lasts and when the finger lifts, each time with the finger position
// in phone-screen pixels (origin bottom-left, y up).
//
// `Active()` / `Unactive()` switch the listener on and off; an implementer registers itself with
// MirelRaycaster::RegisterListen on Active and removes itself with RemoveListen on Unactive.

#include "platform/math/Vector.h"

namespace mirel {

class ILongPressHandler {
 public:
  virtual ~ILongPressHandler() = default;

  // Registers the handler with the raycaster's channel.
  virtual void RegisterListen() = 0;
  virtual void OnLongPressStat(Vec2 position) = 0;
  virtual void OnLongPress(Vec2 position) = 0;
  virtual void OnLongPressEnd(Vec2 position) = 0;
  virtual void Active() = 0;
  virtual void Unactive() = 0;
};

}  // namespace mirel
