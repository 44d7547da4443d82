#pragma once
// The client of the content server's film and TV catalogue. Stateless: every operation is a
// static function that sends one request through HttpUtility::Instance and hands the decoded
// records to the caller's callback. Addresses are ProjectConfig::ServiceHead() followed by the
// path fields below.
//
//   DataHandler_Film::GetMainDatas(Owner(), [](const BaseAsset_HomeList& records) { home.Init(records); });
//
// Requests are sent for an owner and return its ReplyHandle (core/ReplyHandle.h).
//
// The home recommendations: a paged query for everything ({"condition":{"":""},"pageNo":1,
// "pageSize":200}); the records of data.data, in the server's order. The envelope's code is not
// looked at. A reply that is missing (the request failed), is not JSON or has no data.data
// array calls no callback. An element that cannot be read is skipped: its fault goes to the
// debug log and "首页推荐位数据异常!" to the error sink; the others are delivered.
//
// The catalogue: every operation below sends one request (the detail chain three) and calls its
// callback at most once, later, inside the transport's pump. A request that fails, or a reply
// that is not JSON or lacks a member the decoder reads, calls nothing. Lists are fetched as one
// page large enough for the whole list (100, 200, 1000) or for what a page shows (5, 24, 50).
//
//   categories  GetAssetsType(cb, "1", {})     every element that reads; others skipped
//                                               (error sink "影视分类数据异常!")
//   recommend   GetFilmRecommend(id, cb)        null when totalCount is "0"
//   zones       GetFilmArea(id, cb)             null when totalCount is 0 ("分区列表为空!");
//                                               unreadable zones skipped ("影视分区数据异常!")
//   zone items  GetAreaAsset(kind, cb)          the same zone, its M_Assets filled; an empty zone
//                                               ("分区内容为空!") keeps the items it had
//   detail      GetTeleplayInfoById(id, cb)     the film, then its episodes (M_Contents, null
//                                               when none), then similar titles (M_Tjw, without
//                                               the first entry named as the film)
//   filtered    GetAssetList(body, cb, bus)     [] when code is not "0" or totalCount is "0";
//                                               `over` on `bus` after a callback with items
//   lists       GetHotFilmAssetList / GetFreeList / GetNewList: [] unless code is "0" and
//               totalCount is not "0"
// Apart from the categories and zones, an element that cannot be read ends the decode.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ReplyHandle.h"
#include "services/BaseAsset_Home.h"
#include "services/CatalogueRequest.h"
#include "services/Data_Film.h"
#include "services/Data_FilmContent.h"

namespace mirel {

class EventBus;

using FilmContentList = std::vector<Data_FilmContentPtr>;
using MaybeFilmContents = std::optional<FilmContentList>;

class DataHandler_Film {
 public:
  using HomeCallback = std::function<void(const BaseAsset_HomeList&)>;

  // ---- paths --------------------------------------------------------------------------------
  static inline const std::string URL_WebHomeRecommendList =
      "/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged";
  static inline const std::string URL_GetTeleplayCategoryList = "/api/open/portal/v1/category/TCategoryVoListAndPage";
  static inline const std::string URL_GetTeleplayRecommend =
      "/api/open/portal/v1/teleplay-recommend/getTeleplayRecommendVoPaged";
  static inline const std::string URL_GetTeleplayPrefecture =
      "/api/open/portal/v1/teleplayPrefecture/getTeleplayPrefectureVoPaged";
  static inline const std::string URL_GetgetTeleplayPrefectureContent =
      "/api/open/portal/v1/teleplayPrefectureContent/getTeleplayPrefectureContentVoPaged";
  static inline const std::string URL_GetTeleplayInfoById = "/api/open/portal/v1/teleplay/getTeleplayInfo/";
  static inline const std::string URL_GetFilmsContentList = "/api/open/portal/v1/filmsContent/getFilmsContentVoPaged";
  static inline const std::string URL_GetTeleplayList = "/api/open/portal/v1/teleplay/getTeleplayVoPaged";

  // The error sink's texts.
  static inline const std::string kCategoryFault = "影视分类数据异常!";
  static inline const std::string kZoneFault = "影视分区数据异常!";
  static inline const std::string kNoZones = "分区列表为空!";
  static inline const std::string kEmptyZone = "分区内容为空!";

  using FilmCallback = std::function<void(const Data_FilmPtr&)>;
  using ContentsCallback = std::function<void(const MaybeFilmContents&)>;

  // ---- the catalogue ------------------------------------------------------------------------
  static void GetAssetsType(KindsCallback callback, const std::optional<std::string>& level,
                            const std::optional<std::string>& pid);
  static void GetFilmRecommend(const std::string& id, MaybeAssetsCallback callback);
  static void GetFilmArea(const std::string& areaId, MaybeKindsCallback kindEvent);
  static void GetAreaAsset(const Data_AssetKindPtr& kind, KindCallback callback);
  static void GetTeleplayInfoById(const std::string& id, FilmCallback callback);
  static void GetFilmsContentList(const std::string& code, ContentsCallback callback);
  // `jsonData` is the caller's body, sent unchanged; `bus` hears `over` (nullptr: no one).
  static void GetAssetList(const std::string& jsonData, AssetsCallback callback, EventBus* bus);
  static void GetRecommendByType(const std::optional<std::string>& id, MaybeAssetsCallback callback);
  // `playType` "1": the hot list; "2": the high-score list.
  static void GetHotFilmAssetList(const std::optional<std::string>& id, const std::string& playType,
                                  AssetsCallback callback);
  static void GetFreeList(const std::optional<std::string>& id, AssetsCallback callback);
  static void GetNewList(const std::optional<std::string>& id, AssetsCallback callback);

  // ---- bodies and decoders, for the requests above and their tests --------------------------
  static std::string CategoryBody(const std::optional<std::string>& level, const std::optional<std::string>& pid);
  static std::string RecommendBody(const std::string& id);
  static std::string AreaBody(const std::string& areaId);
  static std::string AreaAssetBody(const std::string& zoneId);
  static std::string ContentsBody(const std::string& code);
  static std::string RecommendByTypeBody(const std::optional<std::string>& id);
  static std::string HotBody(const std::optional<std::string>& id, const std::string& playType);
  static std::string FreeBody(const std::optional<std::string>& id);
  static std::string NewBody(const std::optional<std::string>& id);

  static std::optional<AssetKindList> DecodeAssetsType(const std::optional<std::string>& reply);
  static std::optional<MaybeAssets> DecodeFilmRecommend(const std::optional<std::string>& reply);
  static std::optional<MaybeKinds> DecodeFilmArea(const std::optional<std::string>& reply);
  // Fills `kind` (when the reply decodes); false when the callback must not run.
  static bool DecodeAreaAsset(const std::optional<std::string>& reply, Data_AssetKind& kind);
  static std::optional<Data_FilmPtr> DecodeTeleplayInfo(const std::optional<std::string>& reply);
  static std::optional<MaybeFilmContents> DecodeFilmsContentList(const std::optional<std::string>& reply);
  static std::optional<BaseAssetList> DecodeAssetList(const std::optional<std::string>& reply);
  static std::optional<MaybeAssets> DecodeRecommendByType(const std::optional<std::string>& reply);
  // The hot list (contentType "1") and the free and newest lists.
  static std::optional<BaseAssetList> DecodeHotList(const std::optional<std::string>& reply);
  static std::optional<BaseAssetList> DecodePlainList(const std::optional<std::string>& reply);

  // The error sink's text for a home record that cannot be read.
  static inline const std::string kHomeRecordFault = "首页推荐位数据异常!";

  // Requests the home recommendations for `owner`; `callback` receives them (possibly none).
  // `failed` runs instead when no usable answer came (no reply, an HTTP error, a reply that does
  // not decode). Neither runs once the owner is gone or disabled.
  static ReplyHandle GetMainDatas(const TaskOwnerPtr& owner, HomeCallback callback,
                                  std::function<void()> failed = nullptr);

  // ---- the pieces, for the request above and its tests --------------------------------------
  // The home request's body, compact, members in order.
  static std::string HomeRequestBody();
  // The records of a home reply; absent (logged) when the reply does not decode.
  static std::optional<BaseAsset_HomeList> DecodeHomeAssets(const std::optional<std::string>& reply);
};

}  // namespace mirel
