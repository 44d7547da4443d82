/*
 * Enforces the single selection whenever a toggle reports that it went on, then raises the event
 * unless isLock holds it back. Start and GoBackToDefault both go through the first toggle's Ison,
 * so they take the same path as a click.
 */
#include "controls/Mirel_ToggleGroup.h"

#include "controls/Mirel_Toggle.h"
#include "platform/log/Log.h"

namespace mirel {

const std::vector<Weak<Mirel_Toggle>>& Mirel_ToggleGroup::M_Subs() {
  // The flag, not an empty list, marks the search as done, so toggles added below the element
  // later are not picked up.
  if (!collected_) {
    collected_ = true;
    mSubs.clear();
    for (Mirel_Toggle* toggle : GetNode().GetComponentsInChildren<Mirel_Toggle>(Inactive::Include)) {
      if (!toggle->M_Group) toggle->M_Group.Reset(this);
      mSubs.emplace_back(toggle);
    }
  }
  return mSubs;
}

Mirel_Toggle* Mirel_ToggleGroup::First() {
  const auto& subs = M_Subs();
  return subs.empty() ? nullptr : subs.front().Get();
}

void Mirel_ToggleGroup::Start() {
  if (Mirel_Toggle* first = First()) first->Ison(true);
}

void Mirel_ToggleGroup::OnSubItemChanged(Mirel_Toggle* toggle) {
  if (!toggle) return;
  Log::Debug("OnSubItemChanged{}", toggle->Ison());
  if (!toggle->Ison()) return;
  // A copy: switching toggles off must not disturb the walk.
  std::vector<Weak<Mirel_Toggle>> subs = M_Subs();
  // The reporting toggle is already on, so its call returns at once; the others go off, which does
  // not report back here.
  for (const auto& sub : subs)
    if (Mirel_Toggle* t = sub.Get()) t->Ison(t == toggle);
  Mirel_Toggle* first = First();
  // GoBackToDefault leaves isLock set if the first toggle was already on. Choosing another toggle
  // clears it, so the next return to the first raises the event.
  if (toggle != first) isLock = false;
  if (toggle == first && isLock) {
    isLock = false;
    return;
  }
  OnClickEvent.Raise(toggle->GetNode().Name());
}

void Mirel_ToggleGroup::GoBackToDefault() {
  // Set before Ison, which reaches OnSubItemChanged within the call and uses up the lock there.
  isLock = true;
  if (Mirel_Toggle* first = First()) first->Ison(true);
}

Mirel_Toggle* Mirel_ToggleGroup::GetIsOnToggle() {
  for (const auto& sub : M_Subs())
    if (Mirel_Toggle* t = sub.Get(); t && t->Ison()) return t;
  return nullptr;
}

}  // namespace mirel
