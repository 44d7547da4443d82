#pragma once
// The direction of a focus move, as the jump tables name it.

namespace mirel {

enum class PosDir { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

}  // namespace mirel
