#pragma once
// One special topic: its background picture and its items.

#include <memory>
#include <string>

#include "services/BaseAsset.h"

namespace mirel {

class Data_Special {
 public:
  Data_Special() = default;
  // `coverUrl` from strict string "specialBackground" of the topic reply's data object (JsonError
  // otherwise); the items are the topic service's to fill.
  explicit Data_Special(const JsonValue& data);

  std::string coverUrl;
  BaseAssetList M_Contents;
};

using Data_SpecialPtr = std::shared_ptr<Data_Special>;

}  // namespace mirel
