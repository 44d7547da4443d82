#pragma once
// The client of the content server's special topics: one topic (its background picture and its
// items of any kind) and the topic lists of the topics entry page. Stateless; each operation
// sends one request through HttpUtility::Instance and calls its callback at most once.
//
//   DataHandler_Special::GetSpecialInfo(Owner(), item.contentId, int(item.type), [](const Data_SpecialPtr& t) { … });
//   ReplyHandle h = DataHandler_Special::GetSpecialContentInfo(Owner(), "1", [](const BaseAssetList& topics) { … });
//
// Every operation is sent for an owner (normally the asking page's Owner()) and returns its
// ReplyHandle (core/ReplyHandle.h): nothing is called once the owner is gone or disabled, and
// Cancel() stops the request.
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

#include "core/ReplyHandle.h"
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
  static ReplyHandle GetSpecialInfo(const TaskOwnerPtr& owner,
                                    const std::string& id, int type, SpecialCallback callback);
  // `OrderByType` "1" or "2": the two rows of the topics entry page.
  static ReplyHandle GetSpecialContentInfo(const TaskOwnerPtr& owner,
                                           const std::string& OrderByType, AssetsCallback callback);

  // ---- bodies and decoders, for the requests above and their tests --------------------------
  static std::string ContentInfoBody(const std::string& orderByType);
  static std::optional<Data_SpecialPtr> DecodeSpecialInfo(const std::optional<std::string>& reply, int type);
  static std::optional<BaseAssetList> DecodeSpecialContentInfo(const std::optional<std::string>& reply);
};

}  // namespace mirel
