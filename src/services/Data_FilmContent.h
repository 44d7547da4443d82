#pragma once
// One episode of a film or series.

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel {

class Data_FilmContent {
 public:
  Data_FilmContent() = default;
  // Episode `index` (0-based, in reply order) from one element of the episode list: text "id",
  // "contentCode", "name", "positiveUrl"; "shortUrl" may be null (""); `contentCode` is the safe
  // text of "contentCode". Raises JsonError when a member cannot be read.
  Data_FilmContent(int index, const JsonValue& item);

  std::string recordId;
  std::string Id;
  std::string Name;
  std::string PositiveUrl;
  std::string ShortUrl;
  int M_Index = 0;
  std::string contentCode;  // media reference for the player or the host's address lookup
};

using Data_FilmContentPtr = std::shared_ptr<Data_FilmContent>;

}  // namespace mirel
