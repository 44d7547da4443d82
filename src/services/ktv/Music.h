#pragma once
// A catalogue song (song search results, a singer's songs),
// read from a reply by member name (NamedFields).

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class Music {
 public:
  // Raises JsonError when `object` is not an object or a listed member has the wrong kind.
  static std::shared_ptr<Music> FromJson(const JsonValue& object);

  // How the song lists know the song: its id, the entry id of request and history rows
  // (-1 when the record has none), and the singer.
  int SongId() const { return id; }
  int EntryId() const { return -1; }
  const std::string& SingerCode() const { return singerCode; }
  bool Liked() const { return likeFlag == "1"; }

  std::string likeFlag;  // "1" when the user likes the song
  int id = 0;  // song id, used by request and like operations
  std::string name;  // song title
  std::string singer;  // singer name(s)
  std::string singerCode;  // key of the singer page
  std::string contentUrl;  // media reference: a file name for the host, or an address
  std::string lyricUrl;  // LRC lyric file
  std::string posterUrl;  // cover picture
  std::string contentCode;
  std::string channelType;  // "2": contentUrl plays as it is
};

using MusicPtr = std::shared_ptr<Music>;

}  // namespace mirel::JsonDataDecode
