#pragma once
// The behaviour classes of the app pages, so that layouts can name them.

namespace mirel {

void RegisterAppsBehaviours();

}  // namespace mirel
