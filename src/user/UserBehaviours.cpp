#include "user/UserBehaviours.h"

#include "platform/scene/BehaviourRegistry.h"
#include "user/PhoneTextField.h"
#include "user/UI_LoginPanel.h"
#include "widgets/WidgetBehaviours.h"

namespace mirel {

void RegisterUserBehaviours() {
  RegisterWidgetBehaviours();
  BehaviourRegistry::Register<PhoneTextField>();
  BehaviourRegistry::Register<UI_LoginPanel>();
}

}  // namespace mirel
