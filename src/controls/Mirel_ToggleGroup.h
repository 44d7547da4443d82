#pragma once
// A group of toggles with a single selection: switching one on switches the others off and
// raises OnClickEvent with the element name of the selected toggle. When the group starts, its
// first toggle is switched on (raising the event). `isLock` makes the next selection of the
// first toggle silent: GoBackToDefault uses it to return to the first toggle without an event.
//
// The toggles are every Mirel_Toggle below the group's element, hidden ones included, in child
// order, collected on first use; those that name no group of their own join this one.

#include <string>
#include <vector>

#include "input/MulticastEvent.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class Mirel_Toggle;

class Mirel_ToggleGroup : public Behaviour {
  MIREL_BEHAVIOUR(Mirel_ToggleGroup)
 public:
  std::vector<Weak<Mirel_Toggle>> mSubs;
  bool isLock = false;
  MulticastEvent<const std::string&> OnClickEvent;

  static void DeclareFields(Fields<Mirel_ToggleGroup> f) { f.Field("isLock", &Mirel_ToggleGroup::isLock); }

  void Start() override;

  // The toggles (collected on first use).
  const std::vector<Weak<Mirel_Toggle>>& M_Subs();
  // A toggle of the group changed its state (see above).
  void OnSubItemChanged(Mirel_Toggle* toggle);
  // Back to the first toggle without raising the event.
  void GoBackToDefault();
  // The first toggle that is on, or null.
  Mirel_Toggle* GetIsOnToggle();

 private:
  Mirel_Toggle* First();
  bool collected_ = false;
};

}  // namespace mirel
