#pragma once
// What the karaoke panels share: the latest request-desk counters from the server. The desk and
// the search and singer pages replace them on every count reply; the search page adjusts likeNum
// when a like changes. Main thread only.

#include "services/ktv/MusicCount.h"

namespace mirel::JsonDataDecode {

class KTVData {
 public:
  static MusicCount musicCount;
};

}  // namespace mirel::JsonDataDecode
