#include "services/DataHandler_Film.h"

#include <utility>

#include "core/ExceptionCenter.h"
#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/RecordList.h"

namespace mirel {

std::string DataHandler_Film::HomeRequestBody() {
  JsonWriter body;
  body["condition"] = JsonWriter::object();
  body["condition"][""] = "";
  body["pageNo"] = 1;
  body["pageSize"] = 200;
  return ToCompactString(body);
}

ReplyHandle DataHandler_Film::GetMainDatas(const TaskOwnerPtr& owner, HomeCallback callback) {
  const std::string url = ProjectConfig::ServiceHead() + URL_WebHomeRecommendList;
  const std::string body = HomeRequestBody();
  Log::Debug("首页推荐请求: {} {}", HttpUtility::LoggableUrl(url), body);
  if (!HttpUtility::Instance) {
    Log::Error("DataHandler_Film: no HTTP client for the home recommendations; nothing sent");
    return {};
  }
  return HttpUtility::Instance->PostJson(
      owner, url, body, [callback = std::move(callback)](const std::optional<std::string>& reply) {
        std::optional<BaseAsset_HomeList> records = DecodeHomeAssets(reply);
        if (records && callback) callback(*records);
      });
}

std::optional<BaseAsset_HomeList> DataHandler_Film::DecodeHomeAssets(const std::optional<std::string>& reply) {
  if (!reply) {
    Log::Error("DataHandler_Film: the home recommendations did not arrive");
    return std::nullopt;
  }
  Log::Debug("首页推荐数据: {}", *reply);
  const JsonDocument doc = JsonDocument::Parse(*reply);
  if (!doc.Ok()) {
    Log::Error("DataHandler_Film: the home reply is not JSON: {}", doc.Error());
    return std::nullopt;
  }
  const JsonValue items = doc.Root()["data"]["data"];
  if (!items.IsArray()) {
    Log::Error("DataHandler_Film: the home reply has no data.data list");
    return std::nullopt;
  }
  return RecordList::Build(
      items, ElementFailure::SkipElement,
      [](const JsonValue& item, int) { return std::make_shared<BaseAsset_Home>(item); },
      [](const JsonError& error) {
        Log::Error("DataHandler_Film: home record skipped: {}", error.what());
        ExceptionCenter::Log(kHomeRecordFault);
      });
}

}  // namespace mirel
