/*
 * Builds the JSON bodies of the fiction requests, posts them through CatalogueRequest and decodes
 * the replies into kinds, assets, chapters or one fiction record. The single-step operations pair
 * a body builder with a decoder, and an empty decoder result keeps the callback from running. The
 * detail is a chain in which GetReadInfo decodes the record, GetReadContentRecommend adds its
 * chapters, and GetRecommendByType supplies the similar titles last. One shared record travels
 * along that chain and is filled in place, so its steps must stay in this order.
 */
#include "services/DataHandler_Read.h"

#include <utility>

#include "platform/json/JsonFields.h"
#include "platform/json/JsonWriter.h"
#include "services/BaseAssetFillings.h"
#include "services/RecordList.h"

namespace mirel {
namespace {

using CR = CatalogueRequest;
using PM = CatalogueRequest::PageMember;

}  // namespace

std::string DataHandler_Read::CategoryBody(const std::optional<std::string>& level,
                                           const std::optional<std::string>& pid) {
  // The condition starts with the fixed categoryType, and levels and pid are added only when
  // given. For level "1" and no pid it holds categoryType "2" and levels "1", with no pid key at
  // all.
  JsonWriter c = CR::Condition({{"categoryType", "2"}});
  if (level) c["levels"] = *level;
  if (pid) c["pid"] = *pid;
  return CR::PagedBody(c, PM::PageNo, 100);
}

std::string DataHandler_Read::AreaBody(const std::string& areaId) {
  return CR::PagedBody(CR::Condition({{"categoryId", areaId}}), PM::PageNo, 500);
}

std::string DataHandler_Read::RecommendBody(const std::string& id) {
  return CR::PagedBody(CR::Condition({{"categoryId", id}}), PM::PageNo, 500);
}

std::string DataHandler_Read::AreaAssetBody(const std::string& zoneId) {
  return CR::PagedBody(CR::Condition({{"prefectureId", zoneId}}), PM::PageNo, 500);
}

std::string DataHandler_Read::ContentsBody(const std::string& fictionCode) {
  // GetReadContentRecommend sends one chapter request per fiction, so this page size of 1000
  // bounds how many chapters it asks for.
  return CR::PagedBody(CR::Condition({{"fictionCode", fictionCode}}), PM::PageNo, 1000);
}

std::string DataHandler_Read::RecommendByTypeBody(const std::optional<std::string>& id) {
  // The bodies sent to URL_WebFictionGetFictionList from here on name their page with PageIndex,
  // while the builders above, for the other endpoints, use PageNo. Keep the member matched to the
  // endpoint when copying a builder.
  return CR::PagedBody(CR::Condition({{"categoryIds", CR::TextOrNull(id)}}), PM::PageIndex, 5);
}

std::string DataHandler_Read::FreeBody(const std::optional<std::string>& id) {
  return CR::PagedBody(CR::Condition({{"costTypes", "1"}, {"categoryIds", CR::TextOrNull(id)}}), PM::PageIndex, 50);
}

std::string DataHandler_Read::NewBody(const std::optional<std::string>& id) {
  return CR::PagedBody(CR::Condition({{"categoryIds", CR::TextOrNull(id)}}), PM::PageIndex, 24);
}

std::optional<AssetKindList> DataHandler_Read::DecodeAssetsType(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("小说分类数据: {}", *reply);
  return CR::Decode("小说分类", reply, [](const JsonValue& root) {
    return RecordList::Build(CR::Items(root), ElementFailure::SkipElement, [](const JsonValue& item, int) {
      return Data_AssetKind::Category(item, AssetType::READ);
    });
  });
}

std::optional<MaybeKinds> DataHandler_Read::DecodeReadArea(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("小说分区数据: {}", *reply);
  return CR::Decode("小说分区", reply, [](const JsonValue& root) -> MaybeKinds {
    // Null here fills only the inner optional. The outer one still holds a value, so a totalCount
    // of 0 reaches the callback as null, while a reply that does not decode leaves the outer one
    // empty and the callback unrun.
    if (CR::TotalCount(root) == 0) return std::nullopt;
    return RecordList::Build(CR::Items(root), ElementFailure::SkipElement, [](const JsonValue& item, int) {
      return Data_AssetKind::Zone(item, AssetType::READ);
    });
  });
}

std::optional<MaybeAssets> DataHandler_Read::DecodeReadRecommend(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("DecodeReadRecommend:{}", *reply);
  return CR::Decode("小说推荐", reply, [](const JsonValue& root) -> MaybeAssets {
    // The total is compared as text here, unlike the numeric test in DecodeReadArea and
    // DecodeAreaAsset. The result is the same kind of inner null, which the callback does receive.
    if (CR::TotalText(root) == "0") {
      Log::Debug("{}", kNoRecommend);
      return std::nullopt;
    }
    return CR::Assets(root, &BaseAssetFillings::ReadRecommendation);
  });
}

std::optional<MaybeAssets> DataHandler_Read::DecodeAreaAsset(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("小说分区内容数据: {}", *reply);
  return CR::Decode("小说分区内容", reply, [](const JsonValue& root) -> MaybeAssets {
    if (CR::TotalCount(root) == 0) return std::nullopt;
    return CR::Assets(root, &BaseAssetFillings::ReadZoneContent);
  });
}

std::optional<Data_ReadPtr> DataHandler_Read::DecodeReadInfo(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("小说详情数据: {}", *reply);
  auto record = CR::Decode("小说详情", reply, [](const JsonValue& root) {
    // The record's own guard keeps what it could read; a record without its code is not shown.
    return std::make_shared<Data_Read>(root["data"]);
  });
  // The outer optional must be tested before it is dereferenced. A record with an empty Id is
  // dropped here because GetReadContentRecommend sends that Id as the fictionCode of the chapter
  // request.
  if (record && (*record)->Id.empty()) {
    Log::Debug("{}", kNoFictionCode);
    return std::nullopt;
  }
  return record;
}

std::optional<std::vector<Data_ReadContentPtr>> DataHandler_Read::DecodeContents(
    const std::optional<std::string>& reply) {
  if (reply) Log::Debug("read:{}", *reply);
  auto chapters = CR::Decode("小说章节", reply, [](const JsonValue& root) -> std::optional<std::vector<Data_ReadContentPtr>> {
    // The code is checked before the total, so a refused request logs the server's message and not
    // the text for a fiction without chapters.
    if (CR::CodeText(root) != "0") {
      Log::Debug("{}", root["message"].ToText());
      return std::nullopt;
    }
    if (CR::TotalCount(root) == 0) {
      Log::Debug("{}", kNoChapters);
      return std::nullopt;
    }
    // Each chapter is built from its item together with the index that Build passes in, which the
    // Data_ReadContent constructor takes as its second argument.
    return RecordList::Build(CR::Items(root), ElementFailure::StopDecode, [](const JsonValue& item, int index) {
      return std::make_shared<Data_ReadContent>(item, index);
    });
  });
  // Two optionals are flattened into one here. An undecodable reply leaves the outer one empty,
  // while a code other than "0" or a zero total leaves the inner one empty. Both come out as
  // nothing, so the chain has a single stop condition to test.
  if (!chapters) return std::nullopt;
  return *chapters;
}

std::optional<BaseAssetList> DataHandler_Read::DecodeAssetList(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("小说筛选数据: {}", *reply);
  return CR::Decode("小说筛选", reply, [](const JsonValue& root) {
    // An empty list is returned instead of null, so the caller still gets its callback and can
    // show that the filter matched nothing.
    if (CR::TotalText(root) == "0") return BaseAssetList{};
    return CR::Assets(root, &BaseAssetFillings::ReadFilteredItem);
  });
}

std::optional<BaseAssetList> DataHandler_Read::DecodeRecommendByType(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("DecodeRecommendList{}", *reply);
  return CR::Decode("相似小说", reply,
                    [](const JsonValue& root) { return CR::Assets(root, &BaseAssetFillings::ReadSimilarItem); });
}

std::optional<BaseAssetList> DataHandler_Read::DecodePlainList(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("小说列表数据: {}", *reply);
  return CR::Decode("小说列表", reply, [](const JsonValue& root) {
    // A code other than "0" and a total of "0" give the same empty list, so callers of the free
    // and newest lists cannot tell a refusal from an empty result.
    if (CR::CodeText(root) != "0" || CR::TotalText(root) == "0") return BaseAssetList{};
    return CR::Assets(root, &BaseAssetFillings::ReadListItem);
  });
}

void DataHandler_Read::GetAssetsType(KindsCallback callback, const std::optional<std::string>& level,
                                     const std::optional<std::string>& pid) {
  CR::PostDecoded("小说分类", URL_WebFictionGetFictionCategoryList, CategoryBody(level, pid),
                  &DecodeAssetsType, std::move(callback));
}

void DataHandler_Read::GetReadArea(const std::string& areaId, MaybeKindsCallback kindEvent) {
  CR::PostDecoded("小说分区", URL_WebFictionGetFicitonPrefectureList, AreaBody(areaId),
                  &DecodeReadArea, std::move(kindEvent));
}

void DataHandler_Read::GetReadRecommend(const std::string& id, MaybeAssetsCallback callback) {
  CR::PostDecoded("小说推荐", URL_WebFictionGetFicitonRecommendList, RecommendBody(id),
                  &DecodeReadRecommend, std::move(callback));
}

void DataHandler_Read::GetAreaAsset(const Data_AssetKindPtr& kind, KindCallback callback) {
  // The zone is checked first because its M_TargetId goes into the body. On null the callback does
  // not run.
  if (!kind) {
    Log::Error("小说分区内容: no zone given; nothing sent");
    return;
  }
  CR::Post("小说分区内容", URL_WebFictionGetFictionPrefectureContentList, AreaAssetBody(kind->M_TargetId),
           [kind, callback = std::move(callback)](const std::optional<std::string>& reply) {
             CR::DeliverZoneOrNull(kind, DecodeAreaAsset(reply), callback);
           });
}

void DataHandler_Read::GetReadInfo(const std::string& id, ReadCallback callback) {
  CR::Get("小说详情", URL_WebFictionGetFictionInfo, id, [callback = std::move(callback)](const std::string& reply) {
    // The callback is handed on as a copy, because captures are const in a lambda that is not
    // mutable. From here GetReadContentRecommend alone decides whether it runs.
    if (auto record = DecodeReadInfo(reply)) GetReadContentRecommend(*record, callback);
  });
}

void DataHandler_Read::GetReadContentRecommend(const Data_ReadPtr& data, ReadCallback callback) {
  if (!data) {
    Log::Error("小说章节: no fiction given; nothing sent");
    return;
  }
  CR::Post("小说章节", URL_WebFictionGetFictionContentList, ContentsBody(data->Id),
           [data, callback = std::move(callback)](const std::optional<std::string>& reply) {
             auto chapters = DecodeContents(reply);
             // Stopping here leaves M_Contents untouched and sends no request for similar titles.
             if (!chapters) return;
             data->M_Contents = std::move(*chapters);
             // The search uses only the first piece of CategoryIds, and the callback waits for its
             // answer. If this last request fails, the fiction is not delivered, although its
             // chapters are already stored.
             GetRecommendByType(CR::FirstPiece(data->CategoryIds), [data, callback](const BaseAssetList& similar) {
               // The argument is const, so the list is copied before the fiction's own name is
               // passed to RemoveFirstNamed. A full page of 5 from which one entry is taken leaves
               // 4 similar titles.
               BaseAssetList rest = similar;
               CR::RemoveFirstNamed(rest, data->Name);
               data->M_Tjw = std::move(rest);
               if (callback) callback(data);
             });
           });
}

void DataHandler_Read::GetAssetList(const std::string& jsonData, AssetsCallback callback, EventBus* bus) {
  // The caller's text is sent unchanged as the whole body, so it must already carry the condition
  // and paging members. The bus is captured as a plain pointer and therefore has to stay valid
  // until the reply has been handled.
  CR::Post("小说筛选", URL_WebFictionGetFictionList, jsonData,
           [callback = std::move(callback), bus](const std::optional<std::string>& reply) {
             CR::DeliverFiltered(DecodeAssetList(reply), callback, bus);
           });
}

void DataHandler_Read::GetRecommendByType(const std::optional<std::string>& id, AssetsCallback callback) {
  CR::PostDecoded("相似小说", URL_WebFictionGetFictionList, RecommendByTypeBody(id),
                  &DecodeRecommendByType, std::move(callback));
}

void DataHandler_Read::GetFreeList(const std::optional<std::string>& id, AssetsCallback callback) {
  // Only the body sets this list apart from the newest one: it adds costTypes to the condition and
  // asks for 50 items instead of 24. The address and DecodePlainList are shared, so a change to
  // the decoder affects both.
  CR::PostDecoded("免费小说", URL_WebFictionGetFictionList, FreeBody(id), &DecodePlainList, std::move(callback));
}

void DataHandler_Read::GetNewList(const std::optional<std::string>& id, AssetsCallback callback) {
  // The body is kept in a local because it is needed twice, for the request and for the log line
  // after it.
  const std::string body = NewBody(id);
  CR::PostDecoded("最新小说", URL_WebFictionGetFictionList, body, &DecodePlainList, std::move(callback));
  Log::Debug("最新小说请求体: {}", body);
}

}  // namespace mirel
