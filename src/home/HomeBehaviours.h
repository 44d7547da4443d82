#pragma once
// Registers the home page's behaviours (and the shell's, whose classes its layout names too), so
// that a program that only loads layouts has them. The page table's home row names it.

namespace mirel {

void RegisterHomeBehaviours();

}  // namespace mirel
