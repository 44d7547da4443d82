/*
 * Decodes the request counters of one reply object into a new record, through a table of member
 * names.
 */
#include "services/ktv/MusicCount.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<MusicCount>& Fields() {
  static const NamedFields<MusicCount> fields = NamedFields<MusicCount>("song counters")
      .Int("clickNum", &MusicCount::clickNum)
      .Int("overNum", &MusicCount::overNum)
      .Int("likeNum", &MusicCount::likeNum);
  return fields;
}

}  // namespace

std::shared_ptr<MusicCount> MusicCount::FromJson(const JsonValue& object) {
  auto record = std::make_shared<MusicCount>();
  // An exception from Read leaves before the return, so the caller never gets a half-filled
  // record.
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
