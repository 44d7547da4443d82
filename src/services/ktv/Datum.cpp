#include "services/ktv/Datum.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<Datum>& Fields() {
  static const NamedFields<Datum> fields =
      NamedFields<Datum>("song entry")
          .Int("id", &Datum::id)
          .Int("musicId", &Datum::musicId)
          .Text("musicName", &Datum::musicName)
          .Text("singer", &Datum::singer)
          .Text("contentUrl", &Datum::contentUrl)
          .Custom("lyricUrl", [](Datum& datum, const JsonValue& value) { datum.lyricUrl = value.ToJson(); })
          .Text("posterUrl", &Datum::posterUrl)
          .Text("contentCode", &Datum::contentCode)
          .Text("channelType", &Datum::channelType);
  return fields;
}

}  // namespace

std::shared_ptr<Datum> Datum::FromJson(const JsonValue& object) {
  auto record = std::make_shared<Datum>();
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
