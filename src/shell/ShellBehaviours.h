#pragma once
// Registers the shell's behaviours (and the input, control and focus ones its layouts use) with
// the behaviour registry, so that layouts can name them. Registration also happens when a file
// using a class is linked; calling this makes sure a program that only loads layouts has them.

namespace mirel {

void RegisterShellBehaviours();

}  // namespace mirel
