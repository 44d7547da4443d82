#include "services/ktv/Music.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<Music>& Fields() {
  static const NamedFields<Music> fields = NamedFields<Music>("song")
      .Text("likeFlag", &Music::likeFlag)
      .Int("id", &Music::id)
      .Text("name", &Music::name)
      .Text("singer", &Music::singer)
      .Text("singerCode", &Music::singerCode)
      .Text("contentUrl", &Music::contentUrl)
      .Text("lyricUrl", &Music::lyricUrl)
      .Text("posterUrl", &Music::posterUrl)
      .Text("contentCode", &Music::contentCode)
      .Text("channelType", &Music::channelType);
  return fields;
}

}  // namespace

std::shared_ptr<Music> Music::FromJson(const JsonValue& object) {
  auto record = std::make_shared<Music>();
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
