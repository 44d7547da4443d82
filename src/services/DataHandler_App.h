#pragma once
// The client of the content server's app catalogue: the app category bar, a category's
// recommendations and zones, a zone's contents, the filtered list and the detail of one app.
// Stateless, like the film service: each operation sends one request through
// HttpUtility::Instance and calls its callback at most once; a failed request, or a reply that
// is not JSON or lacks a member the decoder reads, calls nothing. Every decoder first writes the
// reply to the debug log.
//
//   categories  GetAssetsType(owner, cb, "1", {})   bad categories skipped ("APP分类数据异常!")
//   recommend   GetAPPRecommend(owner, id, cb)      null when totalCount is "0" ("当前分类内容为空!");
//                                                   no contentType, so each opens its app page
//   zones       GetAPPArea(owner, id, cb)           null when totalCount is 0 ("APP分区列表为空!");
//                                                   bad zones skipped ("APP分区数据异常!")
//   zone items  GetAreaAsset(owner, kind, cb)       the zone with M_Assets filled; null when empty
//                                                   ("分区内容为空!")
//   detail      GetAPPContent(owner, id, cb)        the Data_APP read member by member from data
//   filtered    GetAssetList(owner, body, cb, bus)  [] when totalCount is "0"; `over` on `bus` after a
//                                                   callback with items; code not looked at
// Every operation is sent for an owner (normally the asking page's Owner()) and returns its
// ReplyHandle (core/ReplyHandle.h): nothing is called once the owner is gone or disabled, and
// Cancel() stops the request (in a detail chain, whichever step is in flight).
// Apps have their own category path. An element that cannot be read ends the decode, except in
// the category and zone lists.

#include <functional>
#include <optional>
#include <string>

#include "core/ReplyHandle.h"
#include "services/CatalogueRequest.h"
#include "services/Data_APP.h"

namespace mirel {

class EventBus;

class DataHandler_App {
 public:
  static inline const std::string URL_GetAppCategoryList = "/api/open/portal/v1/app/getAppCategoryList";
  static inline const std::string URL_GetAppPrefectureList = "/api/open/portal/v1/appPrefecture/appPrefectureVoPaged";
  static inline const std::string URL_GetAppPrefectureContentList =
      "/api/open/portal/v1/appPrefecture/getAppPrefectureContentList";
  static inline const std::string URL_GetAppRecommendList = "/api/open/portal/v1/appRecommend/appRecommendVoPaged";
  static inline const std::string URL_getAppList = "/api/open/portal/v1/app/TAppPaged";
  static inline const std::string URL_GetAppInfo = "/api/open/portal/v1/app/TApp/";

  // The error sink's texts.
  static inline const std::string kCategoryFault = "APP分类数据异常!";
  static inline const std::string kNoRecommend = "当前分类内容为空!";
  static inline const std::string kNoZones = "APP分区列表为空!";
  static inline const std::string kZoneFault = "APP分区数据异常!";
  static inline const std::string kEmptyZone = "分区内容为空!";

  using AppCallback = std::function<void(const Data_APPPtr&)>;

  static ReplyHandle GetAssetsType(const TaskOwnerPtr& owner,
                                   KindsCallback callback, const std::optional<std::string>& level,
                            const std::optional<std::string>& pid);
  static ReplyHandle GetAPPRecommend(const TaskOwnerPtr& owner,
                                     const std::string& id, MaybeAssetsCallback callback);
  static ReplyHandle GetAPPArea(const TaskOwnerPtr& owner,
                                const std::string& areaId, MaybeKindsCallback kindEvent);
  static ReplyHandle GetAreaAsset(const TaskOwnerPtr& owner,
                                  const Data_AssetKindPtr& kind, KindCallback callback);
  static ReplyHandle GetAPPContent(const TaskOwnerPtr& owner, const std::string& id, AppCallback callback);
  static ReplyHandle GetAssetList(const TaskOwnerPtr& owner,
                                  const std::string& jsonData, AssetsCallback callback, EventBus* bus);

  // ---- bodies and decoders, for the requests above and their tests --------------------------
  static std::string CategoryBody(const std::optional<std::string>& level, const std::optional<std::string>& pid);
  static std::string RecommendBody(const std::string& id);
  static std::string AreaBody(const std::string& areaId);
  static std::string AreaAssetBody(const std::string& zoneId);

  static std::optional<AssetKindList> DecodeAssetsType(const std::optional<std::string>& reply);
  static std::optional<MaybeAssets> DecodeAPPRecommend(const std::optional<std::string>& reply);
  static std::optional<MaybeKinds> DecodeAPPArea(const std::optional<std::string>& reply);
  static std::optional<MaybeAssets> DecodeAreaAsset(const std::optional<std::string>& reply);
  static std::optional<Data_APPPtr> DecodeAPPContent(const std::optional<std::string>& reply);
  static std::optional<BaseAssetList> DecodeAssetList(const std::optional<std::string>& reply);
};

}  // namespace mirel
