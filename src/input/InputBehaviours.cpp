/*
 * Hands each of its eight input behaviour classes to the behaviour registry through one Register
 * call. The class headers are included because the template calls name the types, so a further
 * behaviour needs both its header and a call here.
 */
#include "input/InputBehaviours.h"

#include "input/InputField.h"
#include "input/InputTextHandler.h"
#include "input/MirelRaycaster.h"
#include "input/PhonePointerEvents.h"
#include "input/SlideHandleHelper.h"
#include "input/TouchCtrl.h"
#include "input/UI_LongPressButton.h"
#include "input/UI_TouchPad.h"

namespace mirel {

void RegisterInputBehaviours() {
  BehaviourRegistry::Register<TouchCtrl>();
  BehaviourRegistry::Register<MirelRaycaster>();
  BehaviourRegistry::Register<UI_TouchPad>();
  BehaviourRegistry::Register<UI_LongPressButton>();
  BehaviourRegistry::Register<SlideHandleHelper>();
  BehaviourRegistry::Register<PhonePointerEvents>();
  BehaviourRegistry::Register<InputField>();
  BehaviourRegistry::Register<InputTextHandler>();
}

}  // namespace mirel
