/*
 * Makes the focusable controls known to the behaviour registry in one explicit call, which must
 * run before layouts that name them are loaded.
 */
#include "controls/ControlBehaviours.h"

#include "controls/Mirel_Button.h"
#include "controls/Mirel_Panel.h"
#include "controls/Mirel_RecordItem.h"
#include "controls/Mirel_SeachItem.h"
#include "controls/Mirel_Toggle.h"
#include "controls/Mirel_ToggleGroup.h"
#include "controls/Mirel_TypeButton.h"
#include "controls/SubItemButton.h"
#include "controls/UI_StarTrigger.h"

namespace mirel {

void RegisterControlBehaviours() {
  // A new control needs its header above and a line here to be covered by this call.
  BehaviourRegistry::Register<Mirel_Button>();
  BehaviourRegistry::Register<Mirel_TypeButton>();
  BehaviourRegistry::Register<Mirel_RecordItem>();
  BehaviourRegistry::Register<Mirel_SeachItem>();
  BehaviourRegistry::Register<Mirel_Toggle>();
  BehaviourRegistry::Register<Mirel_ToggleGroup>();
  BehaviourRegistry::Register<Mirel_Panel>();
  BehaviourRegistry::Register<UI_StarTrigger>();
  BehaviourRegistry::Register<SubItemButton>();
}

}  // namespace mirel
