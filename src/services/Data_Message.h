#pragma once
// One carousel message.

#include <memory>
#include <string>

#include "platform/json/JsonValue.h"

namespace mirel {

class Data_Message {
 public:
  Data_Message() = default;
  // Strict int "id" and "intervalTime", strict string "content"; JsonError otherwise.
  explicit Data_Message(const JsonValue& item);

  int id = 0;
  int intervalTime = 0;
  std::string content;
};

using Data_MessagePtr = std::shared_ptr<Data_Message>;

}  // namespace mirel
