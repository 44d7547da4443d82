/*
 * Takes the topic's background address from the reply's data object.
 */
#include "services/Data_Special.h"

#include "platform/json/JsonFields.h"

namespace mirel {

Data_Special::Data_Special(const JsonValue& data)
    : coverUrl(JsonFields::StrictString(data, "specialBackground")) {}

}  // namespace mirel
