#pragma once
// The client of the content server's public karaoke catalogue: the karaoke category tree, a
// category page's recommendations and zones, the songs of a zone, one song's detail, and the
// filtered, free and newest song lists. Stateless: every operation sends one request through
// HttpUtility::Instance and hands the decoded records to the callback. Addresses are
// ProjectConfig::ServiceHead() followed by the path fields below.
//
//   DataHandler_Ktv::GetKtvContent(Owner(), "7", [](Data_KtvPtr song) { player.Play(song); });
//
// A request that fails at the transport calls nothing. The decoders judge by the reply's data
// member (only the free and newest lists look at code: a refusal gives them an empty list); a
// reply that is not JSON, or whose data lacks a member a decoder reads, is logged and calls
// nothing.

#include <functional>
#include <optional>
#include <string>

#include "core/ReplyHandle.h"
#include "platform/bus/EventBus.h"
#include "services/BaseAsset.h"
#include "services/Data_AssetKind.h"
#include "services/Data_Ktv.h"

namespace mirel {

class DataHandler_Ktv {
 public:
  using Reply = std::optional<std::string>;
  using KindsCallback = std::function<void(std::vector<Data_AssetKindPtr>)>;
  // Null (nullopt) where the operation says so.
  using MaybeKindsCallback = std::function<void(std::optional<std::vector<Data_AssetKindPtr>>)>;
  using AssetsCallback = std::function<void(BaseAssetList)>;
  using MaybeAssetsCallback = std::function<void(std::optional<BaseAssetList>)>;
  using KindCallback = std::function<void(Data_AssetKindPtr)>;
  using KtvCallback = std::function<void(Data_KtvPtr)>;

  // ---- paths --------------------------------------------------------------------------------
  static inline const std::string URL_GetCategoryList = "/api/open/portal/v1/category/TCategoryVoListAndPage";
  static inline const std::string URL_GetPortableMusicRecommendList =
      "/api/open/portal/v1/portableMusicRecommend/getPortableMusicRecommendVoPaged";
  static inline const std::string URL_GetPortableMusicPrefecture =
      "/api/open/portal/v1/portableMusicPrefecture/getPortableMusicPrefectureVoPaged";
  static inline const std::string URL_GetPortableMusicPrefectureContent =
      "/api/open/portal/v1/portableMusicPrefectureContent/getPortableMusicPrefectureContentVoPaged";
  static inline const std::string URL_GetPortableMusicInfo = "/api/open/portal/v1/portableMusic/getPortableMusicInfo/";
  static inline const std::string URL_GetPortableMusicList = "/api/open/portal/v1/portableMusic/getPortableMusicVoPaged";

  // Logged when a category page has no recommendations.
  static inline const std::string kEmptyCategory = "当前分类内容为空!";

  // ---- operations ---------------------------------------------------------------------------
  // "levels" and "pid" are left out of the condition when absent.
  static ReplyHandle GetAssetsType(const TaskOwnerPtr& owner, KindsCallback callback, const std::optional<std::string>& level,
                            const std::optional<std::string>& pid);
  // Null when the category page has no recommendations.
  static ReplyHandle GetKtvRecommend(const TaskOwnerPtr& owner, const std::optional<std::string>& id, MaybeAssetsCallback callback);
  // The zones of a category page; null when there are none.
  static ReplyHandle GetKtvArea(const TaskOwnerPtr& owner, const std::optional<std::string>& areaId, MaybeKindsCallback callback);
  // `kind` comes back with M_Assets filled; null when the zone is empty.
  static ReplyHandle GetAreaAsset(const TaskOwnerPtr& owner, Data_AssetKindPtr kind, KindCallback callback);
  static ReplyHandle GetKtvContent(const TaskOwnerPtr& owner, const std::string& id, KtvCallback callback);
  // `json` is sent unchanged. After a non-empty list has been delivered, "over" is broadcast on
  // `bus` when one is given.
  static ReplyHandle GetAssetList(const TaskOwnerPtr& owner, const std::string& json, AssetsCallback callback, EventBus* bus = nullptr);
  static ReplyHandle GetFreeList(const TaskOwnerPtr& owner, const std::optional<std::string>& categoryId, AssetsCallback callback);
  static ReplyHandle GetNewList(const TaskOwnerPtr& owner, const std::optional<std::string>& categoryId, AssetsCallback callback);

  // ---- bodies (compact, members in order) ----------------------------------------------------
  static std::string AssetsTypeBody(const std::optional<std::string>& level, const std::optional<std::string>& pid) {
    return CategoryListBody("3", level, pid);
  }
  // The category tree's body for a category type ("3" the karaoke songs, "5" the singers).
  static std::string CategoryListBody(const std::string& categoryType, const std::optional<std::string>& level,
                                      const std::optional<std::string>& pid);
  static std::string CategoryPageBody(const std::optional<std::string>& categoryId);  // recommendations and zones
  static std::string AreaAssetBody(const std::string& prefectureId);
  static std::string FreeListBody(const std::optional<std::string>& categoryId);
  static std::string NewListBody(const std::optional<std::string>& categoryId);

  // ---- decoders: nothing when the reply does not decode (logged) ----------------------------
  static std::optional<std::vector<Data_AssetKindPtr>> DecodeKTVType(const Reply& reply);
  static std::optional<std::optional<BaseAssetList>> DecodeKtvRecommend(const Reply& reply);
  static std::optional<std::optional<std::vector<Data_AssetKindPtr>>> DecodeKtvArea(const Reply& reply);
  // The zone's songs; the inner null when the zone is empty.
  static std::optional<std::optional<BaseAssetList>> DecodeAreaAsset(const Reply& reply);
  static std::optional<Data_KtvPtr> DecodeKtvContent(const Reply& reply);
  static std::optional<BaseAssetList> DecodeAssetList(const Reply& reply);
  // The free and the newest lists decode alike.
  static std::optional<BaseAssetList> DecodeFreeAssetList(const Reply& reply);
  static std::optional<BaseAssetList> DecodeNewAssetList(const Reply& reply) { return DecodeFreeAssetList(reply); }
};

}  // namespace mirel
