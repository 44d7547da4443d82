#pragma once
// The client of the content server's special topics: one topic (its background picture and its
// items of any kind) and the topic lists of the topics entry page. Stateless; each operation
// sends one request through HttpUtility::Instance and calls its callback at most once.
//
//   DataHandler_Special::GetSpecialInfo(item.contentId, int(item.type), [](const Data_SpecialPtr& t) { … });
//   DataHandler_Special::GetSpecialContentInfo("1", [](const BaseAssetList& topics) { … });
//
// A topic whose data is null ("专题内容为空!" in the debug log), or that lacks "data",
// "specialBackground" (a string) or "specialContentVoList", calls nothing. Items that cannot be
// read are skipped (logged); a content list that is null or not an array gives a topic without
// items. Each item gets the kind the caller gave. A topic list's element that cannot be read
// ends its decode; each topic opens as a topic (contentType "2") whose items are of kind
// "category".

#include <functional>
#include <optional>
#include <string>

#include "services/CatalogueRequest.h"
#include "services/Data_Special.h"

namespace mirel {

class DataHandler_Special {
 public:
  static inline const std::string URL_GetSpecialInfo = "/api/open/portal/v1/special/getSpecialInfo/";
  static inline const std::string URL_GetSpecialContentInfo = "/api/open/portal/v1/special/getSpecialListPage";

  static inline const std::string kEmptyTopic = "专题内容为空!";
  static inline const std::string kEmptyList = "数据为空";

  using SpecialCallback = std::function<void(const Data_SpecialPtr&)>;

  // `type`: the AssetType number given to the topic's items.
  static void GetSpecialInfo(const std::string& id, int type, SpecialCallback callback);
  // `OrderByType` "1" or "2": the two rows of the topics entry page.
  static void GetSpecialContentInfo(const std::string& OrderByType, AssetsCallback callback);

  // ---- bodies and decoders, for the requests above and their tests --------------------------
  static std::string ContentInfoBody(const std::string& orderByType);
  static std::optional<Data_SpecialPtr> DecodeSpecialInfo(const std::optional<std::string>& reply, int type);
  static std::optional<BaseAssetList> DecodeSpecialContentInfo(const std::optional<std::string>& reply);
};

}  // namespace mirel
