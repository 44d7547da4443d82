#pragma once
// The client of the carousel messages, requested once when the main stage starts. The reply is
// of the carousel-message family: {"code":1,"total":n,"rows":[…],"message":…}.
//
//   DataHandler_Message::GetMessage([](const std::optional<MessageList>& messages) { … });
//
// "code" the integer 1 and "total" a non-zero integer: one Data_Message per row (a row that
// cannot be read ends the decode). Any other integers: "message" goes to the debug log and the
// callback receives null. A "code" or "total" that is not an integer, a failed request or a
// reply that is not JSON calls nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/Data_Message.h"

namespace mirel {

using MessageList = std::vector<Data_MessagePtr>;

class DataHandler_Message {
 public:
  static inline const std::string URL_GetCarouselMessageList = "/web-carouselMessage/getCarouselMessageList";

  using MessageCallback = std::function<void(const std::optional<MessageList>&)>;

  static void GetMessage(MessageCallback callback);

  static std::string MessageBody();
  static std::optional<std::optional<MessageList>> DecodeMessage(const std::optional<std::string>& reply);
};

}  // namespace mirel
