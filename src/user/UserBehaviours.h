#pragma once

namespace mirel {

// Registers the user centre's classes (UI_LoginPanel, PhoneTextField) and the widgets they use.
void RegisterUserBehaviours();

}  // namespace mirel
