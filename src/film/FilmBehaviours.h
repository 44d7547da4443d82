#pragma once
// Registers the film area's behaviour classes, so the layouts can name them.

namespace mirel {

void RegisterFilmBehaviours();

}  // namespace mirel
