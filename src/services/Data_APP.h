#pragma once
// One app of the app catalogue.

#include <memory>
#include <string>
#include <vector>

#include "services/BaseAsset.h"

namespace mirel {

class Data_APP {
 public:
  Data_APP() = default;
  // Reads the app detail's data object member by member: each member whose name is exactly that
  // of a field below (case counts) sets that field, a later repeat of a name wins, and members
  // without a field (and "M_Tjw", which is ours) are skipped. "id" must be a JSON integer (32
  // bits), the texts JSON strings or null (null leaves ""), "publicityImgs" an array of strings or
  // null. Anything else, or data that is not an object, raises JsonError naming the member.
  static std::shared_ptr<Data_APP> FromJson(const JsonValue& data);

  int id = 0;
  std::string name;
  std::string introduce;
  std::string iconUrl;
  std::string dowloadUrl;   // where to get the app when it is not installed
  std::string packageName;  // Android package, to check for and launch the installed app
  std::string lableIds;
  std::string lableNames;
  std::string categoryNames;
  std::string categoryIds;
  std::vector<std::string> publicityImgs;  // screenshot addresses
  BaseAssetList M_Tjw;                     // similar apps; no reply fills it
};

using Data_APPPtr = std::shared_ptr<Data_APP>;

}  // namespace mirel
