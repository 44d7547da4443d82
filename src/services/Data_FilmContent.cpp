/*
 * Fills one episode from its list element; the position comes from the caller, not the JSON.
 */
#include "services/Data_FilmContent.h"

#include "platform/json/JsonFields.h"

namespace mirel {

Data_FilmContent::Data_FilmContent(int index, const JsonValue& item) {
  recordId = JsonFields::Text(item, "id");
  Id = JsonFields::Text(item, "contentCode");
  M_Index = index;
  Name = JsonFields::Text(item, "name");
  ShortUrl = JsonFields::SafeText(item, "shortUrl");
  PositiveUrl = JsonFields::Text(item, "positiveUrl");
  // Same member as Id, but kept in its own field.
  contentCode = JsonFields::SafeText(item, "contentCode");
}

}  // namespace mirel
