#pragma once
// Content kinds and list orderings as the server numbers them; they travel as event payloads and
// as watch, favourite and topic kinds on the wire.

#include <string_view>

namespace mirel {

enum class AssetType { Null = 0, MOVIE = 1, READ = 2, KTV = 3, APP = 4, HOT = 5 };

enum class ActiveType {
  SPECIAL = 2,
  NEWEST = 3,
  HOT = 4,
  PRAISE = 5,
  SPECIALENTER = 6,
  NEWESTACTIVE = 7,
  RANKLIST = 8,
  FREE = 9,
};

// The enumerator's name ("MOVIE"), or the number as text for a value outside the list.
std::string AssetTypeName(AssetType type);
std::string ActiveTypeName(ActiveType type);

}  // namespace mirel
