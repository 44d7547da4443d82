#pragma once
// Registers the input behaviours with the behaviour registry, so that layouts can name them
// (the recogniser, the raycaster, the touchpad screen, the hold-to-activate button, the progress
// handle and the phone's pointer events). A class is otherwise registered only when a file that
// uses it is linked; a program that only loads layouts calls this first.

namespace mirel {

void RegisterInputBehaviours();

}  // namespace mirel
