/*
 * Posts one request for a page of 100 carousel messages and passes the reply to DecodeMessage,
 * whose outer optional decides whether the callback runs at all and whose inner one tells a list
 * from null.
 */
#include "services/DataHandler_Message.h"

#include <utility>

#include "platform/json/JsonFields.h"
#include "platform/json/JsonWriter.h"
#include "services/CatalogueRequest.h"
#include "services/RecordList.h"

namespace mirel {

std::string DataHandler_Message::MessageBody() {
  JsonWriter body;
  body["pageIndex"] = 1;
  body["pageSize"] = 100;
  return ToCompactString(body);
}

std::optional<std::optional<MessageList>> DataHandler_Message::DecodeMessage(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("轮播消息数据: {}", *reply);
  return CatalogueRequest::Decode("轮播消息", reply, [](const JsonValue& root) -> std::optional<MessageList> {
    const int code = JsonFields::StrictInt(root, "code");
    const int total = JsonFields::StrictInt(root, "total");
    // Both integers are read before this test, so an unreadable total calls nothing even when code
    // is already not 1. With code 1 and total 0 the inner optional is empty and the callback
    // receives null.
    if (code != 1 || total == 0) {
      Log::Debug("{}", root["message"].ToText());
      return std::nullopt;
    }
    return RecordList::Build(JsonFields::Member(root, "rows"), ElementFailure::StopDecode,
                             [](const JsonValue& item, int) { return std::make_shared<Data_Message>(item); });
  });
}

void DataHandler_Message::GetMessage(MessageCallback callback) {
  CatalogueRequest::Post("轮播消息", URL_GetCarouselMessageList, MessageBody(),
                         [callback = std::move(callback)](const std::optional<std::string>& reply) {
                           if (auto messages = DecodeMessage(reply); messages && callback) callback(*messages);
                         });
}

}  // namespace mirel
