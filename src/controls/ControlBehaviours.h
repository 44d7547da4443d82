#pragma once
// Registers the focusable controls with the behaviour registry, so that layouts can name them.
// A control class registers itself when its object file is linked; a program that only loads
// layouts naming it calls this once before loading them.

namespace mirel {

void RegisterControlBehaviours();

}  // namespace mirel
