#pragma once
// One chapter of a fiction.

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel {

class Data_ReadContent {
 public:
  Data_ReadContent() = default;
  // Chapter `index` (0-based, in reply order). The index is set first; then text "id",
  // "itemCode", "name", "contentUrl" in that order. A member that cannot be read is noted in the
  // debug log and ends the filling: the chapter keeps what it has and never raises.
  Data_ReadContent(const JsonValue& item, int index);

  std::string recordId;
  std::string Id;
  std::string Name;
  std::string ContentUrl;  // address of the chapter's plain text
  int M_Index = 0;
};

using Data_ReadContentPtr = std::shared_ptr<Data_ReadContent>;

}  // namespace mirel
