#pragma once
// A singer page: the singer and the singer's songs, read from a reply by member name.

#include <memory>
#include <string>
#include <vector>

#include "services/ktv/Music.h"

namespace mirel::JsonDataDecode {

class SingerContents {
 public:
  // As the other records; "musicList" must be an array of song objects, and null or absent
  // leaves the page without songs.
  static std::shared_ptr<SingerContents> FromJson(const JsonValue& object);

  int id = 0;                      // singer id
  std::string code;                // singer code
  std::string name;
  std::string introduction;        // biography
  std::string posters;             // portrait picture
  std::vector<MusicPtr> musicList;
};

using SingerContentsPtr = std::shared_ptr<SingerContents>;

}  // namespace mirel::JsonDataDecode
