/*
 * Decodes a singer page. Plain members go through the name table, while the nested song array goes
 * through ReadSongs, which hands each element to Music::FromJson.
 */
#include "services/ktv/SingerContents.h"

#include "services/NamedFields.h"

namespace mirel::JsonDataDecode {
namespace {

using Fields = NamedFields<SingerContents>;

void ReadSongs(SingerContents& page, const JsonValue& value) {
  // Emptied before the checks, so the list ends up with songs of this value only, and null means
  // no songs.
  page.musicList.clear();
  if (value.IsNull()) return;
  if (!value.IsArray()) Fields::Refuse("singer", "musicList", "an array of songs or null", value);
  // Songs keep the order of the reply; an exception from one element ends the whole decode.
  for (JsonValue item : value.Items()) page.musicList.push_back(Music::FromJson(item));
}

const Fields& SingerFields() {
  static const Fields fields = Fields("singer")
                                   .Int("id", &SingerContents::id)
                                   .Text("code", &SingerContents::code)
                                   .Text("name", &SingerContents::name)
                                   .Text("introduction", &SingerContents::introduction)
                                   .Text("posters", &SingerContents::posters)
                                   .Custom("musicList", ReadSongs);
  return fields;
}

}  // namespace

std::shared_ptr<SingerContents> SingerContents::FromJson(const JsonValue& object) {
  auto record = std::make_shared<SingerContents>();
  SingerFields().Read(object, *record);
  return record;
}

}  // namespace mirel::JsonDataDecode
