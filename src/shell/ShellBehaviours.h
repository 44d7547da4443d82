#pragma once
// Registers the shell's behaviours (and the product input ones they use) with the behaviour
// registry, so that layouts can name them. Registration also happens when a file using a class
// is linked; calling this makes sure a program that only loads layouts has them.

namespace mirel {

void RegisterShellBehaviours();

}  // namespace mirel
