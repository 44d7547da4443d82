#pragma once
// A singer of singer lists and search results,
// read from a reply by member name (NamedFields).

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class Search_Singer {
 public:
  // Raises JsonError when `object` is not an object or a listed member has the wrong kind.
  static std::shared_ptr<Search_Singer> FromJson(const JsonValue& object);

  int id = 0;  // singer id
  std::string code;  // singer code
  std::string name;
  std::string posters;  // portrait picture
};

using Search_SingerPtr = std::shared_ptr<Search_Singer>;

}  // namespace mirel::JsonDataDecode
