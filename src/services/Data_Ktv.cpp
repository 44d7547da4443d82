/*
 * Fills a song record using the safe readers alone, so null members do not lose the song.
 */
#include "services/Data_Ktv.h"

#include "platform/json/JsonFields.h"

namespace mirel {

Data_Ktv::Data_Ktv(const JsonValue& item) {
  using F = JsonFields;
  Id = F::SafeText(item, "id");
  Name = F::SafeText(item, "name");
  Singer = F::SafeText(item, "singer");
  PosterUrl = F::SafeText(item, "posterUrl");
  LyricUrl = F::SafeText(item, "lyricUrl");
  ContentUrl = F::SafeText(item, "contentUrl");
  LableIds = F::SafeText(item, "lableIds");
  CostTypes = F::SafeText(item, "costTypes");
  CategoryIds = F::SafeText(item, "categoryIds");
  // A null here reads as empty text, which is not "1", and so gives false.
  collectStatus = F::SafeFlag(item, "collectStatus");
  channelType = F::SafeText(item, "channelType");
}

}  // namespace mirel
