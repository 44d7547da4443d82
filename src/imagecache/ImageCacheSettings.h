#pragma once
// Budgets of the image cache. Posters are requested for the whole run and a long session would
// otherwise fill memory and the data folder without end, so both caches drop their least
// recently used pictures once they pass these budgets. In memory, the pictures that images of
// the pages on the panel stack show are always kept; of the others, only about one page ahead.

#include <cstddef>
#include <cstdint>

#include "platform/image/PictureLimits.h"

namespace mirel {

struct ImageCacheSettings {
  // Pixel bytes of the pictures kept in memory (a 300 x 420 poster holds about 0.5 MB).
  size_t memoryBudgetBytes = size_t{256} << 20;
  // Pixel bytes of the pictures kept in memory that no page shows any more, for the next page to
  // find at once: what one page can show, the glasses display (1920 x 1080 RGBA, 8.3 MB) three
  // times over, since a page's rows reach beyond the screen and pictures arrive larger than they
  // are shown. Within memoryBudgetBytes.
  size_t aheadBytes = size_t{3} * 1920 * 1080 * 4;
  // Bytes of the PNG files kept in the "ImageCache" folder.
  uintmax_t diskBudgetBytes = uintmax_t{512} << 20;
  // Pictures beyond these are refused from their header, never decoded and never kept.
  PictureLimits pictureLimits;
};

}  // namespace mirel
