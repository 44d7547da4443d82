/*
 * Turns one song object of a reply into a new Search_Song, using a member table that later calls
 * share.
 */
#include "services/ktv/Search_Song.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<Search_Song>& Fields() {
  static const NamedFields<Search_Song> fields = NamedFields<Search_Song>("searched song")
      .Int("id", &Search_Song::id)
      .Text("name", &Search_Song::name)
      .Text("singer", &Search_Song::singer)
      .Text("singerCode", &Search_Song::singerCode)
      .Text("posterUrl", &Search_Song::posterUrl);
  return fields;
}

}  // namespace

std::shared_ptr<Search_Song> Search_Song::FromJson(const JsonValue& object) {
  // Each call allocates its own record, so the caller may change or keep it without affecting
  // another decode.
  auto record = std::make_shared<Search_Song>();
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
