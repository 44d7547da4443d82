/*
 * Registers the login form and its text field classes with the behaviour registry, after
 * RegisterWidgetBehaviours has added the widgets and the shell's classes.
 */
#include "user/UserBehaviours.h"

#include "input/InputField.h"
#include "input/InputTextHandler.h"
#include "platform/scene/BehaviourRegistry.h"
#include "user/UI_LoginPanel.h"
#include "widgets/WidgetBehaviours.h"

namespace mirel {

void RegisterUserBehaviours() {
  RegisterWidgetBehaviours();
  BehaviourRegistry::Register<InputField>();
  BehaviourRegistry::Register<InputTextHandler>();
  BehaviourRegistry::Register<UI_LoginPanel>();
}

}  // namespace mirel
