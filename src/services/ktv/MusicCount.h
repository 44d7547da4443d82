#pragma once
// The three counters of the request desk,
// read from a reply by member name (NamedFields).

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class MusicCount {
 public:
  // Raises JsonError when `object` is not an object or a listed member has the wrong kind.
  static std::shared_ptr<MusicCount> FromJson(const JsonValue& object);

  int clickNum = 0;  // requested songs
  int overNum = 0;  // sung songs
  int likeNum = 0;  // liked songs
};

using MusicCountPtr = std::shared_ptr<MusicCount>;

}  // namespace mirel::JsonDataDecode
