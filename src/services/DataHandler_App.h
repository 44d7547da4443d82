#pragma once
// The client of the content server's app catalogue: the app category bar, a category's
// recommendations and zones, a zone's contents, the filtered list and the detail of one app.
// Stateless, like the film service: each operation sends one request through
// HttpUtility::Instance and calls its callback at most once; a failed request, or a reply that
// is not JSON or lacks a member the decoder reads, calls nothing. Every decoder first writes the
// reply to the debug log.
//
//   categories  GetAssetsType(cb, "1", {})  bad categories skipped ("APP分类数据异常!")
//   recommend   GetAPPRecommend(id, cb)     null when totalCount is "0" ("当前分类内容为空!");
//                                           no contentType, so each opens its app page
//   zones       GetAPPArea(id, cb)          null when totalCount is 0 ("APP分区列表为空!");
//                                           bad zones skipped ("APP分区数据异常!")
//   zone items  GetAreaAsset(kind, cb)      the zone with M_Assets filled; null when empty
//                                           ("分区内容为空!")
//   detail      GetAPPContent(id, cb)       the Data_APP read member by member from data
//   filtered    GetAssetList(body, cb, bus) [] when totalCount is "0"; `over` on `bus` after a
//                                           callback with items; code not looked at
// Apps have their own category path. An element that cannot be read ends the decode, except in
// the category and zone lists.

#include <functional>
#include <optional>
#include <string>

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

  static void GetAssetsType(KindsCallback callback, const std::optional<std::string>& level,
                            const std::optional<std::string>& pid);
  static void GetAPPRecommend(const std::string& id, MaybeAssetsCallback callback);
  static void GetAPPArea(const std::string& areaId, MaybeKindsCallback kindEvent);
  static void GetAreaAsset(const Data_AssetKindPtr& kind, KindCallback callback);
  static void GetAPPContent(const std::string& id, AppCallback callback);
  static void GetAssetList(const std::string& jsonData, AssetsCallback callback, EventBus* bus);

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
