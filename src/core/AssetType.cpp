/*
 * Turns content kinds and list orderings into text for display or logs. The two enums number their
 * entries separately: HOT is 5 as an AssetType but 4 as an ActiveType.
 */
#include "core/AssetType.h"

#include <string>

namespace mirel {

std::string AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Null: return "Null";
    case AssetType::MOVIE: return "MOVIE";
    case AssetType::READ: return "READ";
    case AssetType::KTV: return "KTV";
    case AssetType::APP: return "APP";
    case AssetType::HOT: return "HOT";
  }
  // Reached by a number cast to the enum without an enumerator, so 9 gives "9".
  return std::to_string(static_cast<int>(type));
}

std::string ActiveTypeName(ActiveType type) {
  switch (type) {
    case ActiveType::SPECIAL: return "SPECIAL";
    case ActiveType::NEWEST: return "NEWEST";
    case ActiveType::HOT: return "HOT";
    case ActiveType::PRAISE: return "PRAISE";
    case ActiveType::SPECIALENTER: return "SPECIALENTER";
    case ActiveType::NEWESTACTIVE: return "NEWESTACTIVE";
    case ActiveType::RANKLIST: return "RANKLIST";
    case ActiveType::FREE: return "FREE";
  }
  // Numbering starts at 2 here, so 1 comes out as "1".
  return std::to_string(static_cast<int>(type));
}

}  // namespace mirel
