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
  return CR::PagedBody(CR::Condition({{"fictionCode", fictionCode}}), PM::PageNo, 1000);
}

std::string DataHandler_Read::RecommendByTypeBody(const std::optional<std::string>& id) {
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
    if (CR::TotalCount(root) == 0) return std::nullopt;
    return RecordList::Build(CR::Items(root), ElementFailure::SkipElement, [](const JsonValue& item, int) {
      return Data_AssetKind::Zone(item, AssetType::READ);
    });
  });
}

std::optional<MaybeAssets> DataHandler_Read::DecodeReadRecommend(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("DecodeReadRecommend:{}", *reply);
  return CR::Decode("小说推荐", reply, [](const JsonValue& root) -> MaybeAssets {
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
    if (CR::CodeText(root) != "0") {
      Log::Debug("{}", root["message"].ToText());
      return std::nullopt;
    }
    if (CR::TotalCount(root) == 0) {
      Log::Debug("{}", kNoChapters);
      return std::nullopt;
    }
    return RecordList::Build(CR::Items(root), ElementFailure::StopDecode, [](const JsonValue& item, int index) {
      return std::make_shared<Data_ReadContent>(item, index);
    });
  });
  if (!chapters) return std::nullopt;
  return *chapters;
}

std::optional<BaseAssetList> DataHandler_Read::DecodeAssetList(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("小说筛选数据: {}", *reply);
  return CR::Decode("小说筛选", reply, [](const JsonValue& root) {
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
    if (CR::CodeText(root) != "0" || CR::TotalText(root) == "0") return BaseAssetList{};
    return CR::Assets(root, &BaseAssetFillings::ReadListItem);
  });
}

ReplyHandle DataHandler_Read::GetAssetsType(const TaskOwnerPtr& owner,
                                            KindsCallback callback, const std::optional<std::string>& level,
                                     const std::optional<std::string>& pid) {
  return CR::PostDecoded(owner, "小说分类", URL_WebFictionGetFictionCategoryList, CategoryBody(level, pid),
                  &DecodeAssetsType, std::move(callback));
}

ReplyHandle DataHandler_Read::GetReadArea(const TaskOwnerPtr& owner,
                                          const std::string& areaId, MaybeKindsCallback kindEvent) {
  return CR::PostDecoded(owner, "小说分区", URL_WebFictionGetFicitonPrefectureList, AreaBody(areaId),
                  &DecodeReadArea, std::move(kindEvent));
}

ReplyHandle DataHandler_Read::GetReadRecommend(const TaskOwnerPtr& owner,
                                               const std::string& id, MaybeAssetsCallback callback) {
  return CR::PostDecoded(owner, "小说推荐", URL_WebFictionGetFicitonRecommendList, RecommendBody(id),
                  &DecodeReadRecommend, std::move(callback));
}

ReplyHandle DataHandler_Read::GetAreaAsset(const TaskOwnerPtr& owner,
                                           const Data_AssetKindPtr& kind, KindCallback callback) {
  if (!kind) {
    Log::Error("小说分区内容: no zone given; nothing sent");
    return {};
  }
  return CR::Post(owner, "小说分区内容", URL_WebFictionGetFictionPrefectureContentList, AreaAssetBody(kind->M_TargetId),
           [kind, callback = std::move(callback)](const std::optional<std::string>& reply) {
             CR::DeliverZoneOrNull(kind, DecodeAreaAsset(reply), callback);
           });
}

ReplyHandle DataHandler_Read::GetReadInfo(const TaskOwnerPtr& owner,
                                          const std::string& id, ReadCallback callback) {
  const CatalogueChain chain(owner);
  ReadCallback deliver = chain.Deliver<const Data_ReadPtr&>(std::move(callback));
  chain.Step([&](const TaskOwnerPtr& o) {
    return CR::Get(o, "小说详情", URL_WebFictionGetFictionInfo, id, [chain, deliver](const std::string& reply) {
      auto record = DecodeReadInfo(reply);
      if (!record) return chain.End();
      ContentsAndSimilar(chain, *record, deliver);
    }, [chain] { chain.End(); });
  });
  return chain.Handle();
}

ReplyHandle DataHandler_Read::GetReadContentRecommend(const TaskOwnerPtr& owner, const Data_ReadPtr& data,
                                                      ReadCallback callback) {
  if (!data) {
    Log::Error("小说章节: no fiction given; nothing sent");
    return {};
  }
  const CatalogueChain chain(owner);
  ContentsAndSimilar(chain, data, chain.Deliver<const Data_ReadPtr&>(std::move(callback)));
  return chain.Handle();
}

// The chapters, then similar titles, as the next steps of `chain`; `deliver` receives the
// fiction with both filled in.
void DataHandler_Read::ContentsAndSimilar(const CatalogueChain& chain, const Data_ReadPtr& data,
                                          const ReadCallback& deliver) {
  chain.Step([&](const TaskOwnerPtr& o) {
    return CR::PostDecoded(
        o, "小说章节", URL_WebFictionGetFictionContentList, ContentsBody(data->Id), &DecodeContents,
        [chain, data, deliver](const auto& chapters) {
          data->M_Contents = chapters;
          chain.Step([&](const TaskOwnerPtr& o2) {
            return CR::PostDecoded(
                o2, "相似小说", URL_WebFictionGetFictionList, RecommendByTypeBody(CR::FirstPiece(data->CategoryIds)),
                &DecodeRecommendByType,
                [data, deliver](const BaseAssetList& similar) {
                  BaseAssetList rest = similar;
                  CR::RemoveFirstNamed(rest, data->Name);
                  data->M_Tjw = std::move(rest);
                  deliver(data);
                },
                [chain] { chain.End(); });
          });
        },
        [chain] { chain.End(); });
  });
}

ReplyHandle DataHandler_Read::GetAssetList(const TaskOwnerPtr& owner,
                                           const std::string& jsonData, AssetsCallback callback, EventBus* bus) {
  return CR::Post(owner, "小说筛选", URL_WebFictionGetFictionList, jsonData,
           [callback = std::move(callback), bus](const std::optional<std::string>& reply) {
             CR::DeliverFiltered(DecodeAssetList(reply), callback, bus);
           });
}

ReplyHandle DataHandler_Read::GetRecommendByType(const TaskOwnerPtr& owner,
                                                 const std::optional<std::string>& id, AssetsCallback callback) {
  return CR::PostDecoded(owner, "相似小说", URL_WebFictionGetFictionList, RecommendByTypeBody(id),
                  &DecodeRecommendByType, std::move(callback));
}

ReplyHandle DataHandler_Read::GetFreeList(const TaskOwnerPtr& owner,
                                          const std::optional<std::string>& id, AssetsCallback callback) {
  return CR::PostDecoded(owner, "免费小说", URL_WebFictionGetFictionList, FreeBody(id), &DecodePlainList, std::move(callback));
}

ReplyHandle DataHandler_Read::GetNewList(const TaskOwnerPtr& owner,
                                         const std::optional<std::string>& id, AssetsCallback callback) {
  const std::string body = NewBody(id);
  ReplyHandle handle =
      CR::PostDecoded(owner, "最新小说", URL_WebFictionGetFictionList, body, &DecodePlainList, std::move(callback));
  Log::Debug("最新小说请求体: {}", body);
  return handle;
}

}  // namespace mirel
