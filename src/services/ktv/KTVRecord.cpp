#include "services/ktv/KTVRecord.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<KTVRecord>& Fields() {
  static const NamedFields<KTVRecord> fields = NamedFields<KTVRecord>("karaoke history entry")
      .Int("id", &KTVRecord::id)
      .Int("watchId", &KTVRecord::watchId)
      .Text("singerCode", &KTVRecord::singerCode)
      .Text("singer", &KTVRecord::singer)
      .Text("likeFlag", &KTVRecord::likeFlag)
      .Text("name", &KTVRecord::name);
  return fields;
}

}  // namespace

std::shared_ptr<KTVRecord> KTVRecord::FromJson(const JsonValue& object) {
  auto record = std::make_shared<KTVRecord>();
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
