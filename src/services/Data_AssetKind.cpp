/*
 * Builds category and zone records from list elements, with the asset kind supplied by the caller
 * rather than read from the JSON.
 */
#include "services/Data_AssetKind.h"

#include "platform/json/JsonFields.h"

namespace mirel {

std::shared_ptr<Data_AssetKind> Data_AssetKind::Category(const JsonValue& item, AssetType kind) {
  auto record = std::make_shared<Data_AssetKind>();
  record->M_TargetId = JsonFields::Text(item, "id");
  record->M_Name = JsonFields::Text(item, "name");
  record->pid = JsonFields::Text(item, "pid");
  record->levels = JsonFields::Text(item, "levels");
  record->categoryType = JsonFields::Text(item, "categoryType");
  // Set last, so it is reached only when the five texts were read; a JsonError before it leaves no
  // record behind.
  record->M_Type = kind;
  return record;
}

// M_Assets stays empty here, since a zone element carries only the zone's identity.
std::shared_ptr<Data_AssetKind> Data_AssetKind::Zone(const JsonValue& item, AssetType kind) {
  auto record = std::make_shared<Data_AssetKind>();
  record->M_TargetId = JsonFields::Text(item, "id");
  record->M_Name = JsonFields::Text(item, "name");
  record->M_Type = kind;
  return record;
}

}  // namespace mirel
