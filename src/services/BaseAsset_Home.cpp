/*
 * Builds a home record in two stages: the base constructor reads the recommendation members, then
 * the body adds kind, area and contentType.
 */
#include "services/BaseAsset_Home.h"

#include "platform/json/JsonFields.h"

namespace mirel {

BaseAsset_Home::BaseAsset_Home(const JsonValue& item) : BaseAsset(item) {
  type = static_cast<AssetType>(JsonFields::IntParse(item, "type"));
  plateLocation = JsonFields::StrictInt(item, "plateLocation");
  contentType = JsonFields::StrictString(item, "contentType");
}

}  // namespace mirel
