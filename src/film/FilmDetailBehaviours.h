#pragma once
// Registers the film detail page's behaviours (and the shell's and the controls' that its layout
// names), so that a program that only loads layouts has them. The page table's "film_detail" row
// names it.

namespace mirel {

void RegisterFilmDetailBehaviours();

}  // namespace mirel
