#include "focus/FocusScope.h"

namespace mirel {

FocusScope::FocusScope(FocusScope&& other) noexcept
    : manager_(other.manager_), saved_(std::move(other.saved_)), open_(other.open_) {
  other.open_ = false;
}

FocusScope& FocusScope::operator=(FocusScope&& other) noexcept {
  if (this != &other) {
    Close();
    manager_ = other.manager_;
    saved_ = std::move(other.saved_);
    open_ = other.open_;
    other.open_ = false;
  }
  return *this;
}

FocusScope FocusScope::Open(TouchMove& manager, const FocusLayout& layout) {
  FocusScope scope;
  scope.manager_ = Weak<TouchMove>(&manager);
  scope.saved_ = manager.SaveState();
  scope.open_ = true;
  manager.SetLayout(layout);
  return scope;
}

void FocusScope::Close() {
  if (!open_) return;
  open_ = false;
  if (TouchMove* manager = manager_.Get(); manager && !manager->IsDestroyed()) manager->RestoreState(saved_);
}

}  // namespace mirel
