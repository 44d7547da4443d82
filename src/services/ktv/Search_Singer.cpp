/*
 * Turns one singer object of a reply into a new Search_Singer, using a table of member names built
 * once.
 */
#include "services/ktv/Search_Singer.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<Search_Singer>& Fields() {
  // The quoted names must match the reply's spelling; the member pointers decide where each value
  // lands.
  static const NamedFields<Search_Singer> fields = NamedFields<Search_Singer>("singer")
      .Int("id", &Search_Singer::id)
      .Text("code", &Search_Singer::code)
      .Text("name", &Search_Singer::name)
      .Text("posters", &Search_Singer::posters);
  return fields;
}

}  // namespace

std::shared_ptr<Search_Singer> Search_Singer::FromJson(const JsonValue& object) {
  auto record = std::make_shared<Search_Singer>();
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
