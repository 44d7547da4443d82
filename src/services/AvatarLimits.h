#pragma once
// Bounds of an avatar package. The package comes from the server and becomes part of the scene;
// one with a hundred thousand nodes would freeze the portal and leave every frame slow, and its
// pictures could ask for any amount of memory. A package beyond any of these bounds is refused
// (and logged) as a whole, and the avatar shown before stays.

#include <cstddef>

#include "platform/image/PictureLimits.h"

namespace mirel {

struct AvatarLimits {
  size_t maxBytes = size_t{8} << 20;  // the package file
  int maxNodes = 1000;                // nodes of the model, the root included
  int maxDepth = 32;                  // levels of nodes below the root
  int maxPictures = 64;
  PictureLimits pictures{2048, 2048, int64_t{2048} * 2048};  // each picture
};

}  // namespace mirel
