#pragma once
// A song entry of request data that no operation decodes yet, read from a reply by member name.

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class Datum {
 public:
  // As the other records, except that "lyricUrl" takes any JSON value.
  static std::shared_ptr<Datum> FromJson(const JsonValue& object);

  int id = 0;
  int musicId = 0;
  std::string musicName;
  std::string singer;
  std::string contentUrl;
  std::string lyricUrl;  // the member's JSON text, whatever its kind ("" when absent)
  std::string posterUrl;
  std::string contentCode;
  std::string channelType;
};

using DatumPtr = std::shared_ptr<Datum>;

}  // namespace mirel::JsonDataDecode
