#pragma once
// The reading area's behaviour classes, registered so that layouts can name them.

namespace mirel {

void RegisterReadingBehaviours();

}  // namespace mirel
