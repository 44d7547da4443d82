#pragma once
// The client of the content server's fiction catalogue: the category bar, a category's
// recommendations and zones, a zone's contents, the filtered, free and newest lists, and the
// detail of one fiction with its chapter list and similar titles. Stateless, like the film
// service: each operation sends one request through HttpUtility::Instance (the detail chain
// three) and calls its callback at most once; a failed request, or a reply that is not JSON or
// lacks a member the decoder reads, calls nothing.
//
//   categories  GetAssetsType(cb, "1", {})   unreadable categories skipped silently
//   zones       GetReadArea(id, cb)          null when totalCount is 0; bad zones skipped
//   recommend   GetReadRecommend(id, cb)     null when totalCount is "0"
//   zone items  GetAreaAsset(kind, cb)       the zone with M_Assets filled; null when empty
//   detail      GetReadInfo(id, cb)          the fiction with chapters and similar titles; never
//                                            delivered without a fiction code ("阅读数据获取为空!"),
//                                            when the chapter reply's code is not "0" (its
//                                            message is logged) or without chapters
//                                            ("小说内容为空!")
//   filtered    GetAssetList(body, cb, bus)  [] when totalCount is "0"; `over` on `bus` after a
//                                            callback with items; code not looked at
//   similar     GetRecommendByType(id, cb)   the list, also when empty
//   lists       GetFreeList / GetNewList     [] unless code is "0" and totalCount is not "0"
// The fiction list filters by "categoryIds" (plural). An element that cannot be read ends the
// decode, except in the category and zone lists.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/CatalogueRequest.h"
#include "services/Data_Read.h"
#include "services/Data_ReadContent.h"

namespace mirel {

class EventBus;

class DataHandler_Read {
 public:
  static inline const std::string URL_WebFictionGetFictionCategoryList =
      "/api/open/portal/v1/category/TCategoryVoListAndPage";
  static inline const std::string URL_WebFictionGetFicitonPrefectureList =
      "/api/open/portal/v1/fictionPrefecture/getFictionPrefectureVoPaged";
  static inline const std::string URL_WebFictionGetFicitonRecommendList =
      "/api/open/portal/v1/fictionRecommend/getFictionRecommendVoPaged";
  static inline const std::string URL_WebFictionGetFictionPrefectureContentList =
      "/api/open/portal/v1/fictionPrefectureContent/getFictionPrefectureContentVoPaged";
  static inline const std::string URL_WebFictionGetFictionInfo = "/api/open/portal/v1/fiction/getFictionInfo/";
  static inline const std::string URL_WebFictionGetFictionContentList =
      "/api/open/portal/v1/fictionContent/getFictionContentPaged";
  static inline const std::string URL_WebFictionGetFictionList = "/api/open/portal/v1/fiction/getFictionVoPaged";

  // Debug-log texts of the detail chain and the recommendations.
  static inline const std::string kNoFictionCode = "阅读数据获取为空!";
  static inline const std::string kNoChapters = "小说内容为空!";
  static inline const std::string kNoRecommend = "当前分类内容为空!";

  using ReadCallback = std::function<void(const Data_ReadPtr&)>;

  static void GetAssetsType(KindsCallback callback, const std::optional<std::string>& level,
                            const std::optional<std::string>& pid);
  static void GetReadArea(const std::string& areaId, MaybeKindsCallback kindEvent);
  static void GetReadRecommend(const std::string& id, MaybeAssetsCallback callback);
  static void GetAreaAsset(const Data_AssetKindPtr& kind, KindCallback callback);
  static void GetReadInfo(const std::string& id, ReadCallback callback);
  // The second step of GetReadInfo: the chapters of `data`, then its similar titles.
  static void GetReadContentRecommend(const Data_ReadPtr& data, ReadCallback callback);
  static void GetAssetList(const std::string& jsonData, AssetsCallback callback, EventBus* bus);
  static void GetRecommendByType(const std::optional<std::string>& id, AssetsCallback callback);
  static void GetFreeList(const std::optional<std::string>& id, AssetsCallback callback);
  static void GetNewList(const std::optional<std::string>& id, AssetsCallback callback);

  // ---- bodies and decoders, for the requests above and their tests --------------------------
  static std::string CategoryBody(const std::optional<std::string>& level, const std::optional<std::string>& pid);
  static std::string AreaBody(const std::string& areaId);
  static std::string RecommendBody(const std::string& id);
  static std::string AreaAssetBody(const std::string& zoneId);
  static std::string ContentsBody(const std::string& fictionCode);
  static std::string RecommendByTypeBody(const std::optional<std::string>& id);
  static std::string FreeBody(const std::optional<std::string>& id);
  static std::string NewBody(const std::optional<std::string>& id);

  static std::optional<AssetKindList> DecodeAssetsType(const std::optional<std::string>& reply);
  static std::optional<MaybeKinds> DecodeReadArea(const std::optional<std::string>& reply);
  static std::optional<MaybeAssets> DecodeReadRecommend(const std::optional<std::string>& reply);
  // The zone's items, or null (the zone is empty); nothing when the callback must not run.
  static std::optional<MaybeAssets> DecodeAreaAsset(const std::optional<std::string>& reply);
  // The record, or nothing when it cannot be delivered (no reply, not JSON, no fiction code).
  static std::optional<Data_ReadPtr> DecodeReadInfo(const std::optional<std::string>& reply);
  // The chapters, or nothing when the chain stops here.
  static std::optional<std::vector<Data_ReadContentPtr>> DecodeContents(const std::optional<std::string>& reply);
  static std::optional<BaseAssetList> DecodeAssetList(const std::optional<std::string>& reply);
  static std::optional<BaseAssetList> DecodeRecommendByType(const std::optional<std::string>& reply);
  static std::optional<BaseAssetList> DecodePlainList(const std::optional<std::string>& reply);
};

}  // namespace mirel
