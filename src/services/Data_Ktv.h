#pragma once
// One karaoke song of the catalogue.

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel {

class Data_Ktv {
 public:
  Data_Ktv() = default;
  // Every member read as safe text (null gives ""), `collectStatus` true when that text is "1".
  // Raises JsonError when a member is absent.
  explicit Data_Ktv(const JsonValue& item);

  std::string Id;
  std::string Name;
  std::string Singer;
  std::string PosterUrl;
  std::string LyricUrl;    // LRC lyric file
  std::string ContentUrl;  // media reference; the resolved play address replaces it before playing
  std::string LableIds;
  std::string CostTypes;
  std::string CategoryIds;
  bool collectStatus = false;
  std::string channelType;  // "2": ContentUrl plays as it is
};

using Data_KtvPtr = std::shared_ptr<Data_Ktv>;

}  // namespace mirel
