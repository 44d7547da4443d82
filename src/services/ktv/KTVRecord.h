#pragma once
// An entry of the user's karaoke history,
// read from a reply by member name (NamedFields).

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class KTVRecord {
 public:
  // Raises JsonError when `object` is not an object or a listed member has the wrong kind.
  static std::shared_ptr<KTVRecord> FromJson(const JsonValue& object);

  // How the song lists know the song: its id, the entry id of request and history rows
  // (-1 when the record has none), and the singer.
  int SongId() const { return watchId; }
  int EntryId() const { return id; }
  const std::string& SingerCode() const { return singerCode; }
  bool Liked() const { return likeFlag == "1"; }

  int id = 0;  // id of the history entry (deletes it)
  int watchId = 0;  // song id
  std::string singerCode;
  std::string singer;
  std::string likeFlag;  // "1" when liked
  std::string name;  // song title
};

using KTVRecordPtr = std::shared_ptr<KTVRecord>;

}  // namespace mirel::JsonDataDecode
