/*
 * Queries the app catalogue and turns the JSON replies into records for the caller. Typically a
 * Body function builds the paged query, CatalogueRequest sends it, a Decode function reads the
 * reply, and the callback runs only if the decode gave a value. Some decoders return an optional
 * inside an optional: an empty outer one means the reply was unusable and the caller hears
 * nothing, an empty inner one means the server has nothing to show, which the caller receives as
 * null.
 */
#include "services/DataHandler_App.h"

#include <utility>

#include "core/ExceptionCenter.h"
#include "platform/json/JsonFields.h"
#include "services/BaseAssetFillings.h"
#include "services/RecordList.h"

namespace mirel {
namespace {

using CR = CatalogueRequest;
using PM = CatalogueRequest::PageMember;

// Called before parsing, so the raw text is in the debug log even when the decode then fails. An
// absent reply writes nothing here.
void LogReply(const char* what, const std::optional<std::string>& reply) {
  if (reply) Log::Debug("{}: {}", what, *reply);
}

}  // namespace

// A missing level or pid is left out of the condition, not sent empty: level "1" without pid gives
// categoryType and levels only.
std::string DataHandler_App::CategoryBody(const std::optional<std::string>& level,
                                          const std::optional<std::string>& pid) {
  JsonWriter c = CR::Condition({{"categoryType", "4"}});
  if (level) c["levels"] = *level;
  if (pid) c["pid"] = *pid;
  return CR::PagedBody(c, PM::PageNo, 100);
}

std::string DataHandler_App::RecommendBody(const std::string& id) {
  return CR::PagedBody(CR::Condition({{"categoryId", id}}), PM::PageNo, 100);
}

// Equal to RecommendBody for the same id; the path it is posted to decides whether recommendations
// or zones come back.
std::string DataHandler_App::AreaBody(const std::string& areaId) {
  return CR::PagedBody(CR::Condition({{"categoryId", areaId}}), PM::PageNo, 100);
}

// Unlike the other bodies here, this one uses the PageIndex member and a page of 500, so it cannot
// share their settings.
std::string DataHandler_App::AreaAssetBody(const std::string& zoneId) {
  return CR::PagedBody(CR::Condition({{"prefectureId", zoneId}}), PM::PageIndex, 500);
}

std::optional<AssetKindList> DataHandler_App::DecodeAssetsType(const std::optional<std::string>& reply) {
  LogReply("APP分类数据", reply);
  return CR::Decode("APP分类", reply, [](const JsonValue& root) {
    // An unreadable category costs only itself: of three elements with a bad second one, two
    // records are returned and the sink gets one entry.
    return RecordList::Build(
        CR::Items(root), ElementFailure::SkipElement,
        [](const JsonValue& item, int) { return Data_AssetKind::Category(item, AssetType::APP); },
        [](const JsonError& error) {
          Log::Error("APP分类: category skipped: {}", error.what());
          ExceptionCenter::Log(kCategoryFault);
        });
  });
}

std::optional<MaybeAssets> DataHandler_App::DecodeAPPRecommend(const std::optional<std::string>& reply) {
  LogReply("APP推荐数据", reply);
  // The return type is spelled out because the lambda returns either nullopt or a list. The
  // nullopt still counts as a decoded reply, so the callback runs with null.
  return CR::Decode("APP推荐", reply, [](const JsonValue& root) -> MaybeAssets {
    if (CR::TotalText(root) == "0") {
      ExceptionCenter::Log(kNoRecommend);
      Log::Debug("{}", kNoRecommend);
      return std::nullopt;
    }
    return CR::Assets(root, &BaseAssetFillings::AppRecommendation);
  });
}

std::optional<MaybeKinds> DataHandler_App::DecodeAPPArea(const std::optional<std::string>& reply) {
  LogReply("APP分区数据", reply);
  return CR::Decode("APP分区", reply, [](const JsonValue& root) -> MaybeKinds {
    // Tested before the items are read. A nonzero count whose zones are all unreadable therefore
    // gives an empty list, not null.
    if (CR::TotalCount(root) == 0) {
      ExceptionCenter::Log(kNoZones);
      return std::nullopt;
    }
    return RecordList::Build(
        CR::Items(root), ElementFailure::SkipElement,
        [](const JsonValue& item, int) { return Data_AssetKind::Zone(item, AssetType::APP); },
        [](const JsonError& error) {
          Log::Error("APP分区: zone skipped: {}", error.what());
          ExceptionCenter::Log(kZoneFault);
        });
  });
}

std::optional<MaybeAssets> DataHandler_App::DecodeAreaAsset(const std::optional<std::string>& reply) {
  LogReply("APP分区内容数据", reply);
  return CR::Decode("APP分区内容", reply, [](const JsonValue& root) -> MaybeAssets {
    if (CR::TotalCount(root) == 0) {
      ExceptionCenter::Log(kEmptyZone);
      return std::nullopt;
    }
    return CR::Assets(root, &BaseAssetFillings::AppZoneContent);
  });
}

std::optional<Data_APPPtr> DataHandler_App::DecodeAPPContent(const std::optional<std::string>& reply) {
  LogReply("APP详情数据", reply);
  return CR::Decode("APP详情", reply,
                    [](const JsonValue& root) { return Data_APP::FromJson(JsonFields::Member(root, "data")); });
}

std::optional<BaseAssetList> DataHandler_App::DecodeAssetList(const std::optional<std::string>& reply) {
  LogReply("APP筛选数据", reply);
  return CR::Decode("APP筛选", reply, [](const JsonValue& root) {
    // An empty result is a list without items, not null as in DecodeAPPRecommend, so the receiver
    // needs no null test.
    if (CR::TotalText(root) == "0") return BaseAssetList{};
    return CR::Assets(root, &BaseAssetFillings::AppFilteredItem);
  });
}

void DataHandler_App::GetAssetsType(KindsCallback callback, const std::optional<std::string>& level,
                                    const std::optional<std::string>& pid) {
  CR::PostDecoded("APP分类", URL_GetAppCategoryList, CategoryBody(level, pid), &DecodeAssetsType, std::move(callback));
}

void DataHandler_App::GetAPPRecommend(const std::string& id, MaybeAssetsCallback callback) {
  CR::PostDecoded("APP推荐", URL_GetAppRecommendList, RecommendBody(id), &DecodeAPPRecommend, std::move(callback));
}

void DataHandler_App::GetAPPArea(const std::string& areaId, MaybeKindsCallback kindEvent) {
  CR::PostDecoded("APP分区", URL_GetAppPrefectureList, AreaBody(areaId), &DecodeAPPArea, std::move(kindEvent));
}

// The zone must be present because its M_TargetId goes into the body; without one the callback
// does not run.
void DataHandler_App::GetAreaAsset(const Data_AssetKindPtr& kind, KindCallback callback) {
  if (!kind) {
    Log::Error("APP分区内容: no zone given; nothing sent");
    return;
  }
  CR::Post("APP分区内容", URL_GetAppPrefectureContentList, AreaAssetBody(kind->M_TargetId),
           [kind, callback = std::move(callback)](const std::optional<std::string>& reply) {
             CR::DeliverZoneOrNull(kind, DecodeAreaAsset(reply), callback);
           });
}

void DataHandler_App::GetAPPContent(const std::string& id, AppCallback callback) {
  // Decoding comes before the test of callback, so the reply is logged and parsed even when no
  // callback was given.
  CR::Get("APP详情", URL_GetAppInfo, id, [callback = std::move(callback)](const std::string& reply) {
    if (auto app = DecodeAPPContent(reply); app && callback) callback(*app);
  });
}

// Conditions and paging are the caller's, as jsonData goes out unchanged. The bus is held as a
// plain pointer until the reply arrives, so it must still exist then.
void DataHandler_App::GetAssetList(const std::string& jsonData, AssetsCallback callback, EventBus* bus) {
  CR::Post("APP筛选", URL_getAppList, jsonData,
           [callback = std::move(callback), bus](const std::optional<std::string>& reply) {
             CR::DeliverFiltered(DecodeAssetList(reply), callback, bus);
           });
}

}  // namespace mirel
