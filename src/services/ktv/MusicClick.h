#pragma once
// An entry of the user's request list (requested or sung),
// read from a reply by member name (NamedFields).

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel::JsonDataDecode {

class MusicClick {
 public:
  // Raises JsonError when `object` is not an object or a listed member has the wrong kind.
  static std::shared_ptr<MusicClick> FromJson(const JsonValue& object);

  // How the song lists know the song: its id, the entry id of request and history rows
  // (-1 when the record has none), and the singer.
  int SongId() const { return musicId; }
  int EntryId() const { return id; }
  const std::string& SingerCode() const { return singerCode; }
  bool Liked() const { return likeFlag == "1"; }

  int id = 0;  // id of the request entry: top, delete and sung use it
  std::string musicName;  // song title
  std::string singer;
  int musicId = 0;  // song id
  std::string likeFlag;  // "1" when liked
  std::string singerCode;
  std::string channelType;
  std::string contentCode;
  std::string topFlag;  // set-on-top marker as the server sends it
  std::string contentUrl;  // media reference handed to the host when the entry plays next
};

using MusicClickPtr = std::shared_ptr<MusicClick>;

}  // namespace mirel::JsonDataDecode
