#pragma once
// One fiction with its chapters and similar titles once the detail chain has fetched them.

#include <memory>
#include <string>
#include <vector>

#include "services/BaseAsset.h"
#include "services/Data_ReadContent.h"

namespace mirel {

class Data_Read {
 public:
  Data_Read() = default;
  // From the detail reply's data object, reading "id", "fictionCode", "name", "author",
  // "coverUrl", "synopsis", "lableIds", "costTypes", "categoryIds", "spell", "twoCategoryIds",
  // "collectStatus" (flag), then the safe texts "oneCategoryName", "twoCategoryName",
  // "channelType". A member that cannot be read is noted in the debug log and ends the filling:
  // the record keeps the fields read so far and never raises. A record without `Id` is one the
  // detail chain does not deliver.
  explicit Data_Read(const JsonValue& data);

  std::string Id;              // "fictionCode": key of the chapter request
  std::string recordId;        // "id": the server record (favourites, history)
  std::string Name;
  std::string Author;
  std::string CoverUrl;
  std::string Synopsis;
  std::string lableIds;
  std::string CostTypes;
  std::string CategoryIds;     // the first id drives the similar-titles request
  std::string spell;
  std::string twoCategoryIds;
  bool collectStatus = false;
  std::string oneCategoryName;
  std::string twoCategoryName;
  std::string channelType;
  std::vector<Data_ReadContentPtr> M_Contents;
  BaseAssetList M_Tjw;
};

using Data_ReadPtr = std::shared_ptr<Data_Read>;

}  // namespace mirel
