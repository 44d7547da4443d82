/*
 * Lends a focus manager to a dialog and gives it back through a closure that holds the saved state
 * and casts to the concrete manager type, so Close needs no type check.
 */
#include "focus/FocusScope.h"

namespace mirel {

FocusScope::FocusScope(FocusScope&& other) noexcept
    : manager_(other.manager_), saved_(std::move(other.saved_)), restore_(std::move(other.restore_)),
      open_(other.open_) {
  // Leaves the source closed, so its destructor does not restore the manager a second time.
  other.open_ = false;
}

FocusScope& FocusScope::operator=(FocusScope&& other) noexcept {
  if (this != &other) {
    // Ends the scope held so far first; otherwise its manager would keep the dialog's layout.
    Close();
    manager_ = other.manager_;
    saved_ = std::move(other.saved_);
    restore_ = std::move(other.restore_);
    open_ = other.open_;
    other.open_ = false;
  }
  return *this;
}

FocusScope FocusScope::Open(TouchMove& manager, const FocusLayout& layout) {
  FocusScope scope;
  scope.manager_ = Weak<TouchBase>(&manager);
  // Saving must come before SetLayout, which replaces the state to be kept.
  scope.saved_ = manager.SaveState();
  scope.restore_ = [saved = scope.saved_](TouchBase& m) { static_cast<TouchMove&>(m).RestoreState(saved); };
  scope.open_ = true;
  manager.SetLayout(layout);
  return scope;
}

FocusScope FocusScope::Open(Touch_Full& manager, const FocusLayout& layout) {
  FocusScope scope;
  scope.manager_ = Weak<TouchBase>(&manager);
  scope.restore_ = [saved = manager.SaveState()](TouchBase& m) { static_cast<Touch_Full&>(m).RestoreState(saved); };
  scope.open_ = true;
  manager.SetLayout(layout);
  return scope;
}

void FocusScope::Close() {
  if (!open_) return;
  open_ = false;
  if (TouchBase* manager = manager_.Get(); manager && !manager->IsDestroyed() && restore_) restore_(*manager);
}

}  // namespace mirel
