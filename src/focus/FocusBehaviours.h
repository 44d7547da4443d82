#pragma once
// Registers the focus managers with the behaviour registry, so that layouts can name them (see
// controls/ControlBehaviours.h for why a program calls this).

namespace mirel {

void RegisterFocusBehaviours();

}  // namespace mirel
