/*
 * Decodes one request-list entry: a table pairs reply member names with MusicClick fields, and
 * FromJson fills a new record through it.
 */
#include "services/ktv/MusicClick.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

const NamedFields<MusicClick>& Fields() {
  // Built on the first call and shared by later ones. A field added to the class keeps its default
  // value until it is listed here too.
  static const NamedFields<MusicClick> fields = NamedFields<MusicClick>("requested song")
      .Int("id", &MusicClick::id)
      .Text("musicName", &MusicClick::musicName)
      .Text("singer", &MusicClick::singer)
      .Int("musicId", &MusicClick::musicId)
      .Text("likeFlag", &MusicClick::likeFlag)
      .Text("singerCode", &MusicClick::singerCode)
      .Text("channelType", &MusicClick::channelType)
      .Text("contentCode", &MusicClick::contentCode)
      .Text("topFlag", &MusicClick::topFlag)
      .Text("contentUrl", &MusicClick::contentUrl);
  return fields;
}

}  // namespace

std::shared_ptr<MusicClick> MusicClick::FromJson(const JsonValue& object) {
  auto record = std::make_shared<MusicClick>();
  Fields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
