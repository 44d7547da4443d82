#pragma once
// The behaviour classes of the search folder, so that layouts can name them.

namespace mirel {

void RegisterSearchBehaviours();

}  // namespace mirel
