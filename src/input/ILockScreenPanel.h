#pragma once
// The lock screen as the touchpad screen sees it: Active(onUnlockEvent) locks the screen and
// calls `onUnlockEvent` once it is unlocked again. Returns true when the screen was locked now,
// false when it was locked already.

#include <functional>

namespace mirel {

class ILockScreenPanel {
 public:
  virtual ~ILockScreenPanel() = default;
  virtual bool Active(std::function<void()> onUnlockEvent) = 0;
};

}  // namespace mirel
