/*
 * Fills a carousel message in its initialiser list, so a wrongly typed member prevents
 * construction.
 */
#include "services/Data_Message.h"

#include "platform/json/JsonFields.h"

namespace mirel {

Data_Message::Data_Message(const JsonValue& item)
    : id(JsonFields::StrictInt(item, "id")),
      intervalTime(JsonFields::StrictInt(item, "intervalTime")),
      content(JsonFields::StrictString(item, "content")) {}

}  // namespace mirel
