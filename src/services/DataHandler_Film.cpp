/*
 * Fetches the home recommendations and the film catalogue and decodes the replies into records.
 * The home request stands apart: it goes to HttpUtility directly on behalf of an owner, returns a
 * handle and reports failure through a function of its own, while the catalogue requests go
 * through CatalogueRequest and leave the caller's callback uncalled when a reply cannot be used.
 * The film detail chains three requests, passing one shared record through their replies before
 * the caller sees it. The similar, hot, free, newest and filtered lists share one address, so
 * their bodies decide what comes back.
 */
#include "services/DataHandler_Film.h"

#include <utility>

#include "core/ExceptionCenter.h"
#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonFields.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/BaseAssetFillings.h"
#include "services/RecordList.h"

namespace mirel {

// Asks for a single page of 200 records. GetMainDatas sends this once, so records beyond the first
// 200 are not fetched.
std::string DataHandler_Film::HomeRequestBody() {
  JsonWriter body;
  body["condition"] = JsonWriter::object();
  body["condition"][""] = "";
  body["pageNo"] = 1;
  body["pageSize"] = 200;
  return ToCompactString(body);
}

// The address and body are built and logged before the client is looked for, so the debug log
// shows the request even when it is not sent.
ReplyHandle DataHandler_Film::GetMainDatas(const TaskOwnerPtr& owner, HomeCallback callback,
                                           std::function<void()> failed) {
  const std::string url = ProjectConfig::ServiceHead() + URL_WebHomeRecommendList;
  const std::string body = HomeRequestBody();
  Log::Debug("首页推荐请求: {} {}", HttpUtility::LoggableUrl(url), body);
  // Without a client the caller gets an empty handle, and neither callback nor failed runs.
  if (!HttpUtility::Instance) {
    Log::Error("DataHandler_Film: no HTTP client for the home recommendations; nothing sent");
    return {};
  }
  return HttpUtility::Instance->PostJson(
      owner, url, body,
      [callback = std::move(callback), failed = std::move(failed)](const std::optional<std::string>& reply) {
        // A missing reply and one that does not decode both arrive here as an absent result, so
        // failed covers them alike. A decoded list with no records is not a failure and goes to
        // callback.
        std::optional<BaseAsset_HomeList> records = DecodeHomeAssets(reply);
        if (!records) {
          if (failed) failed();
          return;
        }
        if (callback) callback(*records);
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
  // The list sits two levels down, in data inside data. The array test below covers a missing
  // level as well as a value of the wrong type, before Build walks the elements.
  const JsonValue items = doc.Root()["data"]["data"];
  if (!items.IsArray()) {
    Log::Error("DataHandler_Film: the home reply has no data.data list");
    return std::nullopt;
  }
  // Skipping keeps one bad record from costing the whole home page: of ten elements with one
  // unreadable, nine are returned.
  return RecordList::Build(
      items, ElementFailure::SkipElement,
      [](const JsonValue& item, int) { return std::make_shared<BaseAsset_Home>(item); },
      [](const JsonError& error) {
        Log::Error("DataHandler_Film: home record skipped: {}", error.what());
        ExceptionCenter::Log(kHomeRecordFault);
      });
}

// ---- the catalogue ---------------------------------------------------------------------------

namespace {

using CR = CatalogueRequest;
using PM = CatalogueRequest::PageMember;

// The hot, free and newest lists: built only when code is "0" and totalCount is not "0".
std::optional<BaseAssetList> DecodeCodedList(const char* what, const std::optional<std::string>& reply,
                                             BaseAssetPtr (*build)(const JsonValue&)) {
  if (reply) Log::Debug("{}: {}", what, *reply);
  return CR::Decode(what, reply, [build](const JsonValue& root) {
    // The code is tested first, and totalCount is not read when the code is anything but "0". A
    // reply with code "500" and no totalCount thus gives an empty list, which is still delivered,
    // and not a failed decode.
    if (CR::CodeText(root) != "0" || CR::TotalText(root) == "0") return BaseAssetList{};
    return CR::Assets(root, build);
  });
}

}  // namespace

// The members name and oneCategoryId are sent even though they are empty, while levels and pid
// appear only when given. The condition has three members with neither argument and five with
// both.
std::string DataHandler_Film::CategoryBody(const std::optional<std::string>& level,
                                           const std::optional<std::string>& pid) {
  JsonWriter c = CR::Condition({{"categoryType", "1"}, {"name", ""}, {"oneCategoryId", ""}});
  if (level) c["levels"] = *level;
  if (pid) c["pid"] = *pid;
  return CR::PagedBody(c, PM::PageNo, 100);
}

std::string DataHandler_Film::RecommendBody(const std::string& id) {
  return CR::PagedBody(CR::Condition({{"categoryId", id}, {"name", ""}}), PM::PageNo, 200);
}

// Equal to RecommendBody for the same id; GetFilmArea and GetFilmRecommend differ in address and
// decoder, not in body.
std::string DataHandler_Film::AreaBody(const std::string& areaId) {
  return CR::PagedBody(CR::Condition({{"categoryId", areaId}, {"name", ""}}), PM::PageNo, 200);
}

// The zone's id goes under prefectureId, not under categoryId as in AreaBody. The app client's
// counterpart uses PageIndex and 500 entries, so the two are not interchangeable.
std::string DataHandler_Film::AreaAssetBody(const std::string& zoneId) {
  return CR::PagedBody(CR::Condition({{"name", ""}, {"prefectureId", zoneId}}), PM::PageNo, 200);
}

// In the detail chain the code is the film record's Id. No second page is requested, so 1000 is
// the most episodes a film can get.
std::string DataHandler_Film::ContentsBody(const std::string& code) {
  return CR::PagedBody(CR::Condition({{"teleplayCode", code}}), PM::PageNo, 1000);
}

// An absent id still yields a categoryId member, through TextOrNull, whereas CategoryBody leaves
// its absent members out. Of the five entries at most, four remain once GetTeleplayInfoById has
// removed the film itself, or five if it was not among them.
std::string DataHandler_Film::RecommendByTypeBody(const std::optional<std::string>& id) {
  return CR::PagedBody(CR::Condition({{"categoryId", CR::TextOrNull(id)}}), PM::PageIndex, 5);
}

// playType is passed on as amountOfPlay without a check, so an unexpected value reaches the server
// as it is.
std::string DataHandler_Film::HotBody(const std::optional<std::string>& id, const std::string& playType) {
  return CR::PagedBody(CR::Condition({{"amountOfPlay", playType}, {"categoryId", CR::TextOrNull(id)}}), PM::PageNo, 24);
}

std::string DataHandler_Film::FreeBody(const std::optional<std::string>& id) {
  return CR::PagedBody(CR::Condition({{"costTypes", "1"}, {"categoryId", CR::TextOrNull(id)}}), PM::PageIndex, 50);
}

// The category is the only condition, so this differs from RecommendByTypeBody just in the page
// size, 24 instead of 5.
std::string DataHandler_Film::NewBody(const std::optional<std::string>& id) {
  return CR::PagedBody(CR::Condition({{"categoryId", CR::TextOrNull(id)}}), PM::PageIndex, 24);
}

std::optional<AssetKindList> DataHandler_Film::DecodeAssetsType(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("影视分类数据: {}", *reply);
  return CR::Decode("影视分类", reply, [](const JsonValue& root) {
    // The type is fixed to MOVIE here and not looked up in the reply. Ten elements with two bad
    // ones give eight records and two sink entries.
    return RecordList::Build(
        CR::Items(root), ElementFailure::SkipElement,
        [](const JsonValue& item, int) { return Data_AssetKind::Category(item, AssetType::MOVIE); },
        [](const JsonError& error) {
          Log::Error("影视分类: category skipped: {}", error.what());
          ExceptionCenter::Log(kCategoryFault);
        });
  });
}

std::optional<MaybeAssets> DataHandler_Film::DecodeFilmRecommend(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("影视推荐数据: {}", *reply);
  return CR::Decode("影视推荐", reply, [](const JsonValue& root) -> MaybeAssets {
    // Having nothing to recommend is a valid answer: the callback runs with null. Unlike an empty
    // zone list, it leaves no entry in the error sink.
    if (CR::TotalText(root) == "0") return std::nullopt;
    return CR::Assets(root, &BaseAssetFillings::FilmRecommendation);
  });
}

std::optional<MaybeKinds> DataHandler_Film::DecodeFilmArea(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("影视分区数据: {}", *reply);
  return CR::Decode("影视分区", reply, [](const JsonValue& root) -> MaybeKinds {
    // An empty list is reported once here and each unreadable zone separately below, with
    // different texts, so the sink can tell the two cases apart.
    if (CR::TotalCount(root) == 0) {
      ExceptionCenter::Log(kNoZones);
      return std::nullopt;
    }
    return RecordList::Build(
        CR::Items(root), ElementFailure::SkipElement,
        [](const JsonValue& item, int) { return Data_AssetKind::Zone(item, AssetType::MOVIE); },
        [](const JsonError& error) {
          Log::Error("影视分区: zone skipped: {}", error.what());
          ExceptionCenter::Log(kZoneFault);
        });
  });
}

bool DataHandler_Film::DecodeAreaAsset(const std::optional<std::string>& reply, Data_AssetKind& kind) {
  if (reply) Log::Debug("影视分区内容数据: {}", *reply);
  auto items = CR::Decode("影视分区内容", reply, [](const JsonValue& root) -> MaybeAssets {
    if (CR::TotalCount(root) == 0) {
      ExceptionCenter::Log(kEmptyZone);
      return std::nullopt;
    }
    return CR::Assets(root, &BaseAssetFillings::FilmZoneContent);
  });
  // Two layers are unpacked here. No outer value means the reply was unusable: false, and the zone
  // is untouched. An outer value without a list means an empty zone: true, and M_Assets stays as
  // it was. With a list, M_Assets is replaced as a whole, not appended to.
  if (!items) return false;
  if (*items) kind.M_Assets = std::move(**items);
  return true;
}

std::optional<Data_FilmPtr> DataHandler_Film::DecodeTeleplayInfo(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("视频详情数据: {}", *reply);
  return CR::Decode("视频详情", reply, [](const JsonValue& root) {
    // The record is shared, which lets the later steps of GetTeleplayInfoById fill in the same
    // object.
    return std::make_shared<Data_Film>(JsonFields::Member(root, "data"));
  });
}

std::optional<MaybeFilmContents> DataHandler_Film::DecodeFilmsContentList(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("剧集数据: {}", *reply);
  return CR::Decode("剧集", reply, [](const JsonValue& root) -> MaybeFilmContents {
    if (CR::TotalText(root) == "0") return std::nullopt;
    // StopDecode makes one unreadable episode fail the whole list, unlike the zones.
    // GetFilmsContentList then calls nothing, and a detail chain waiting on it ends there.
    return RecordList::Build(CR::Items(root), ElementFailure::StopDecode, [](const JsonValue& item, int index) {
      return std::make_shared<Data_FilmContent>(index, item);
    });
  });
}

std::optional<BaseAssetList> DataHandler_Film::DecodeAssetList(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("影视筛选数据: {}", *reply);
  return CR::Decode("影视筛选", reply, [](const JsonValue& root) {
    if (CR::CodeText(root) != "0" || CR::TotalText(root) == "0") return BaseAssetList{};
    return CR::Assets(root, &BaseAssetFillings::FilmListItem);
  });
}

std::optional<MaybeAssets> DataHandler_Film::DecodeRecommendByType(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("相似影片数据: {}", *reply);
  return CR::Decode("相似影片", reply, [](const JsonValue& root) -> MaybeAssets {
    // An empty answer is null here, where DecodePlainList gives an empty list; GetTeleplayInfoById
    // uses the difference to leave M_Tjw unset by this step.
    if (CR::TotalText(root) == "0") return std::nullopt;
    return CR::Assets(root, &BaseAssetFillings::FilmListItem);
  });
}

std::optional<BaseAssetList> DataHandler_Film::DecodeHotList(const std::optional<std::string>& reply) {
  return DecodeCodedList("热门影片", reply, &BaseAssetFillings::HotFilm);
}

// Serves both the free and the newest list, so its log label names neither; the requests carry
// their own labels.
std::optional<BaseAssetList> DataHandler_Film::DecodePlainList(const std::optional<std::string>& reply) {
  return DecodeCodedList("影片列表", reply, &BaseAssetFillings::FilmListItem);
}

void DataHandler_Film::GetAssetsType(KindsCallback callback, const std::optional<std::string>& level,
                                     const std::optional<std::string>& pid) {
  CR::PostDecoded("影视分类", URL_GetTeleplayCategoryList, CategoryBody(level, pid),
                  &DecodeAssetsType, std::move(callback));
}

void DataHandler_Film::GetFilmRecommend(const std::string& id, MaybeAssetsCallback callback) {
  CR::PostDecoded("影视推荐", URL_GetTeleplayRecommend, RecommendBody(id), &DecodeFilmRecommend, std::move(callback));
}

void DataHandler_Film::GetFilmArea(const std::string& areaId, MaybeKindsCallback kindEvent) {
  CR::PostDecoded("影视分区", URL_GetTeleplayPrefecture, AreaBody(areaId), &DecodeFilmArea, std::move(kindEvent));
}

// The reply fills the caller's own zone, not a copy, so other holders of it see the new M_Assets
// too. Decoding comes before the test of callback, so the zone is filled even when no callback was
// given.
void DataHandler_Film::GetAreaAsset(const Data_AssetKindPtr& kind, KindCallback callback) {
  if (!kind) {
    Log::Error("影视分区内容: no zone given; nothing sent");
    return;
  }
  CR::Post("影视分区内容", URL_GetgetTeleplayPrefectureContent, AreaAssetBody(kind->M_TargetId),
           [kind, callback = std::move(callback)](const std::optional<std::string>& reply) {
             if (DecodeAreaAsset(reply, *kind) && callback) callback(kind);
           });
}

void DataHandler_Film::GetFilmsContentList(const std::string& code, ContentsCallback callback) {
  CR::PostDecoded("剧集", URL_GetFilmsContentList, ContentsBody(code), &DecodeFilmsContentList, std::move(callback));
}

// Each request is sent from the handler of the reply before it, because the second needs the
// decoded film's Id and the third its categoryIds. If one fails, the chain stops and the caller
// hears nothing, even though the film was already decoded. The callback is tested only at the end,
// so an empty one does not save any request.
void DataHandler_Film::GetTeleplayInfoById(const std::string& id, FilmCallback callback) {
  Log::Debug("获取视频详情:{}", id);
  CR::Get("视频详情", URL_GetTeleplayInfoById, id, [callback = std::move(callback)](const std::string& reply) {
    auto film = DecodeTeleplayInfo(reply);
    if (!film) return;
    Data_FilmPtr record = *film;
    GetFilmsContentList(record->Id, [record, callback](const MaybeFilmContents& contents) {
      // A film without episodes does not end the chain: null becomes an empty list, and the
      // similar titles are still requested.
      record->M_Contents = contents.value_or(FilmContentList{});
      GetRecommendByType(CR::FirstPiece(record->categoryIds), [record, callback](const MaybeAssets& similar) {
        if (similar) {
          // The received list is const, so it is copied before an entry is removed. The film can
          // turn up among its own category's titles; for a film A and the names A, B, A, the rest
          // is B, A.
          BaseAssetList rest = *similar;
          CR::RemoveFirstNamed(rest, record->Name);
          record->M_Tjw = std::move(rest);
        }
        if (callback) callback(record);
      });
    });
  });
}

// The bus is kept as a plain pointer until the reply arrives, so one that is given must live at
// least that long.
void DataHandler_Film::GetAssetList(const std::string& jsonData, AssetsCallback callback, EventBus* bus) {
  CR::Post("影视筛选", URL_GetTeleplayList, jsonData,
           [callback = std::move(callback), bus](const std::optional<std::string>& reply) {
             CR::DeliverFiltered(DecodeAssetList(reply), callback, bus);
           });
}

// Uses Post, not PostDecoded, so that the guard can enclose both the decode and the callback. In
// the detail chain that callback is the last step, so a standard exception from the film's
// receiver also ends as a debug line.
void DataHandler_Film::GetRecommendByType(const std::optional<std::string>& id, MaybeAssetsCallback callback) {
  CR::Post("相似影片", URL_GetTeleplayList, RecommendByTypeBody(id),
           [callback = std::move(callback)](const std::optional<std::string>& reply) {
             // The whole step is guarded: a fault here, also inside the callback, is logged and
             // ends it.
             try {
               if (auto similar = DecodeRecommendByType(reply); similar && callback) callback(*similar);
             } catch (const std::exception& error) {
               Log::Debug("相似影片: {}", error.what());
             }
           });
}

void DataHandler_Film::GetHotFilmAssetList(const std::optional<std::string>& id, const std::string& playType,
                                           AssetsCallback callback) {
  CR::PostDecoded("热门影片", URL_GetTeleplayList, HotBody(id, playType), &DecodeHotList, std::move(callback));
}

// What makes this list free is costTypes in FreeBody; address and decoder are the same as in
// GetNewList.
void DataHandler_Film::GetFreeList(const std::optional<std::string>& id, AssetsCallback callback) {
  CR::PostDecoded("免费影片", URL_GetTeleplayList, FreeBody(id), &DecodePlainList, std::move(callback));
}

void DataHandler_Film::GetNewList(const std::optional<std::string>& id, AssetsCallback callback) {
  CR::PostDecoded("最新影片", URL_GetTeleplayList, NewBody(id), &DecodePlainList, std::move(callback));
}

}  // namespace mirel
