/*
 * Copies the film detail reply into a film record, with a stricter or looser reader chosen for
 * each member.
 */
#include "services/Data_Film.h"

#include "platform/json/JsonFields.h"
#include "services/RecordFields.h"

namespace mirel {

// An exception from one of these reads leaves the constructor, so no half-filled film can exist.
// M_Contents and M_Tjw are not touched.
Data_Film::Data_Film(const JsonValue& data) {
  using F = JsonFields;
  recordId = F::Text(data, "id");
  Id = F::Text(data, "teleplayCode");
  Name = F::Text(data, "name");
  Synopsis = F::Text(data, "synopsis");
  posterUrl = F::Text(data, "posterUrl");
  Grade = RecordFields::FloatParse(data, "grade");
  lableIds = F::Text(data, "lableIds");
  categoryIds = F::Text(data, "categoryIds");
  costTypes = F::Text(data, "costTypes");
  director = F::Text(data, "director");
  protagonist = F::Text(data, "protagonist");
  region = F::Text(data, "region");
  showEpoch = F::Text(data, "showEpoch");
  language = F::Text(data, "language");
  spell = F::Text(data, "spell");
  lableNames = F::Text(data, "lableNames");
  costTypeNams = F::Text(data, "costTypeNams");
  // The safe readers let a null through as empty text, where F::Text would refuse the film.
  categoryNames = F::SafeText(data, "categoryNames");
  // Null becomes kDefaultTowCategory.
  towCategory = RecordFields::TextOrNull(data, "towCategory", kDefaultTowCategory);
  collectStatus = F::Flag(data, "collectStatus");
  showTwoName = F::SafeFlag(data, "showContentName");
  channelType = F::SafeText(data, "channelType");
}

}  // namespace mirel
