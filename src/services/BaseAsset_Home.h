#pragma once
// One record of the home recommendations: a list item (the recommendation form of BaseAsset)
// with the home area it belongs to.
//
//   plateLocation 1 with location 1   the carousel
//   plateLocation 1, any other location  row 1
//   plateLocation 2, 3, 4             rows 2, 3, 4
//   any other plateLocation           not shown
//
// Built from one element of the home reply; raises JsonError when a member is missing or of the
// wrong kind.

#include <memory>
#include <vector>

#include "services/BaseAsset.h"

namespace mirel {

class BaseAsset_Home : public BaseAsset {
 public:
  BaseAsset_Home() = default;
  // The recommendation members of BaseAsset, then "type" (its text form parsed as a decimal
  // integer), "plateLocation" (a JSON integer) and "contentType" (a JSON string).
  explicit BaseAsset_Home(const JsonValue& item);

  int plateLocation = 0;
};

using BaseAsset_HomePtr = std::shared_ptr<BaseAsset_Home>;
using BaseAsset_HomeList = std::vector<BaseAsset_HomePtr>;

}  // namespace mirel
