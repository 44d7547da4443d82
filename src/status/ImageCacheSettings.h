#pragma once
// Budgets of the image cache. Posters are requested for the whole run and a long session would
// otherwise fill memory and the data folder without end, so both caches drop their least
// recently used pictures once they pass these budgets.

#include <cstddef>
#include <cstdint>

#include "platform/image/PictureLimits.h"

namespace mirel {

struct ImageCacheSettings {
  // Pixel bytes of the pictures kept in memory (a 300 x 420 poster holds about 0.5 MB).
  size_t memoryBudgetBytes = size_t{256} << 20;
  // Bytes of the PNG files kept in the "ImageCache" folder.
  uintmax_t diskBudgetBytes = uintmax_t{512} << 20;
  // Pictures beyond these are refused from their header, never decoded and never kept.
  PictureLimits pictureLimits;
};

}  // namespace mirel
