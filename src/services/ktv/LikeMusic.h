#pragma once
// An entry of the user's liked songs,
// read from a reply by member name (NamedFields).

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class LikeMusic {
 public:
  // Raises JsonError when `object` is not an object or a listed member has the wrong kind.
  static std::shared_ptr<LikeMusic> FromJson(const JsonValue& object);

  // How the song lists know the song: its id, the entry id of request and history rows
  // (-1 when the record has none), and the singer.
  int SongId() const { return musicId; }
  int EntryId() const { return -1; }
  const std::string& SingerCode() const { return singerCode; }

  int id = 0;  // id of the like entry
  int musicId = 0;  // song id
  std::string musicName;  // song title
  std::string singer;
  std::string singerCode;
  std::string contentUrl;  // media reference
  std::string lyricUrl;  // LRC lyric file
  std::string posterUrl;
  std::string contentCode;
  std::string channelType;
};

using LikeMusicPtr = std::shared_ptr<LikeMusic>;

}  // namespace mirel::JsonDataDecode
