#include "services/ktv/LikeMusic.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<LikeMusic>& Fields() {
  static const NamedFields<LikeMusic> fields = NamedFields<LikeMusic>("liked song")
      .Int("id", &LikeMusic::id)
      .Int("musicId", &LikeMusic::musicId)
      .Text("musicName", &LikeMusic::musicName)
      .Text("singer", &LikeMusic::singer)
      .Text("singerCode", &LikeMusic::singerCode)
      .Text("contentUrl", &LikeMusic::contentUrl)
      .Text("lyricUrl", &LikeMusic::lyricUrl)
      .Text("posterUrl", &LikeMusic::posterUrl)
      .Text("contentCode", &LikeMusic::contentCode)
      .Text("channelType", &LikeMusic::channelType);
  return fields;
}

}  // namespace

std::shared_ptr<LikeMusic> LikeMusic::FromJson(const JsonValue& object) {
  auto record = std::make_shared<LikeMusic>();
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
