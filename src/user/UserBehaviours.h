#pragma once

namespace mirel {

// Registers the user centre's classes (UI_LoginPanel; its text fields, InputField with InputTextHandler) and the widgets they use.
void RegisterUserBehaviours();

}  // namespace mirel
