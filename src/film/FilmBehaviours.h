#pragma once
// Registers the film area's page classes with the behaviour registry, so layouts can name them.

namespace mirel {

void RegisterFilmBehaviours();

}  // namespace mirel
