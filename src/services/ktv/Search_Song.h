#pragma once
// A song of song search data (no operation decodes it yet),
// read from a reply by member name (NamedFields).

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class Search_Song {
 public:
  // Raises JsonError when `object` is not an object or a listed member has the wrong kind.
  static std::shared_ptr<Search_Song> FromJson(const JsonValue& object);

  int id = 0;
  std::string name;
  std::string singer;
  std::string singerCode;
  std::string posterUrl;
};

using Search_SongPtr = std::shared_ptr<Search_Song>;

}  // namespace mirel::JsonDataDecode
