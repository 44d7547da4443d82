#include "services/ktv/KTVData.h"

namespace mirel::JsonDataDecode {

MusicCount KTVData::musicCount;

}  // namespace mirel::JsonDataDecode
