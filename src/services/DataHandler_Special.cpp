/*
 * Asks the content server for special topics and turns the replies into records. Each getter
 * starts one request and hands its reply text to the matching decoder, and the caller's callback
 * runs only on a result that decoded. The decoders take the reply as an optional text and touch no
 * network, so they can be run on their own with a sample reply.
 */
#include "services/DataHandler_Special.h"

#include <utility>

#include "platform/json/JsonFields.h"
#include "services/BaseAssetFillings.h"
#include "services/RecordList.h"

namespace mirel {
namespace {

using CR = CatalogueRequest;

}  // namespace

std::string DataHandler_Special::ContentInfoBody(const std::string& orderByType) {
  return CR::PagedBody(CR::Condition({{"orderByType", orderByType}}), CR::PageMember::PageNo, 3);
}

// Reads the topic itself first and its items second, because a bad background picture must refuse
// the whole topic while a bad item costs only that item.
std::optional<Data_SpecialPtr> DataHandler_Special::DecodeSpecialInfo(const std::optional<std::string>& reply,
                                                                      int type) {
  if (reply) Log::Debug("专题数据: {}", *reply);
  auto topic = CR::Decode("专题", reply, [type](const JsonValue& root) -> Data_SpecialPtr {
    const JsonValue data = JsonFields::Member(root, "data");
    if (data.IsNull()) {
      Log::Debug("{}", kEmptyTopic);
      return nullptr;
    }
    auto special = std::make_shared<Data_Special>(data);
    const JsonValue list = JsonFields::Member(data, "specialContentVoList");
    // An absent or non-array list leaves M_Contents empty, and the topic is still delivered.
    if (list.IsArray()) {
      const auto kind = static_cast<AssetType>(type);
      special->M_Contents = RecordList::Build(
          list, ElementFailure::SkipElement,
          [kind](const JsonValue& item, int) {
            BaseAssetPtr asset = BaseAssetFillings::TopicContent(item, kind);
            Log::Debug("专题内容图片: {}", asset->imgUrl);
            return asset;
          },
          [](const JsonError& error) { Log::Debug("专题内容: {}", error.what()); });
    }
    return special;
  });
  // Two failures meet here: the outer optional is empty when decoding failed, and the inner
  // pointer is null when "data" was null. Both become nullopt, so a caller that gets a value can
  // use the pointer.
  if (!topic || !*topic) return std::nullopt;
  return topic;
}

std::optional<BaseAssetList> DataHandler_Special::DecodeSpecialContentInfo(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("专题列表数据: {}", *reply);
  return CR::Decode("专题列表", reply, [](const JsonValue& root) {
    // A total of "0" is only logged. The list is still built from the reply and delivered.
    if (CR::TotalText(root) == "0") Log::Debug("{}", kEmptyList);
    return CR::Assets(root, &BaseAssetFillings::TopicListItem);
  });
}

void DataHandler_Special::GetSpecialInfo(const std::string& id, int type, SpecialCallback callback) {
  // The item kind is not part of the request; it travels in the lambda until the reply is decoded.
  CR::Get("专题", URL_GetSpecialInfo, id, [type, callback = std::move(callback)](const std::string& reply) {
    if (auto topic = DecodeSpecialInfo(reply, type); topic && callback) callback(*topic);
  });
}

void DataHandler_Special::GetSpecialContentInfo(const std::string& OrderByType, AssetsCallback callback) {
  CR::PostDecoded("专题列表", URL_GetSpecialContentInfo, ContentInfoBody(OrderByType),
                  &DecodeSpecialContentInfo, std::move(callback));
}

}  // namespace mirel
