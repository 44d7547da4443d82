/*
 * Fills one chapter, tolerating members that cannot be read.
 */
#include "services/Data_ReadContent.h"

#include "platform/json/JsonFields.h"
#include "platform/log/Log.h"

namespace mirel {

Data_ReadContent::Data_ReadContent(const JsonValue& item, int index) {
  // Set outside the try block, so even a chapter with nothing readable keeps its place in the
  // list.
  M_Index = index;
  try {
    recordId = JsonFields::Text(item, "id");
    Id = JsonFields::Text(item, "itemCode");
    Name = JsonFields::Text(item, "name");
    ContentUrl = JsonFields::Text(item, "contentUrl");
  } catch (const JsonError& error) {
    Log::Debug("fiction chapter {}: {}", index, error.what());
  }
}

}  // namespace mirel
