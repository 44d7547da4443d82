#pragma once
// A category of the category bar, or a zone of a category page, with the items of the zone once
// the zone-contents request has filled them.

#include <memory>
#include <string>

#include "services/BaseAsset.h"

namespace mirel {

class Data_AssetKind {
 public:
  Data_AssetKind() = default;

  // A category list element: text "id", "name", "pid", "levels", "categoryType".
  static std::shared_ptr<Data_AssetKind> Category(const JsonValue& item, AssetType kind);
  // A zone list element: text "id", "name"; the category members stay unset.
  static std::shared_ptr<Data_AssetKind> Zone(const JsonValue& item, AssetType kind);

  std::string M_Name;
  std::string M_TargetId;    // the category id, or the zone id
  std::string categoryType;
  std::string pid;           // parent category id
  std::string levels;        // "1" for a top category
  BaseAssetList M_Assets;    // the zone's items, from the zone-contents request
  AssetType M_Type = AssetType::Null;
};

using Data_AssetKindPtr = std::shared_ptr<Data_AssetKind>;

}  // namespace mirel
