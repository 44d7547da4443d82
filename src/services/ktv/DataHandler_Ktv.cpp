/*
 * Asks the content server for karaoke categories, zones and songs and turns its JSON replies into
 * records. An operation builds its body, sends it through Post, runs the matching decoder on the
 * reply and hands the result to the callback through Deliver; the song detail uses a GET request
 * instead. The decoders share Decode, which catches the JsonError of a missing or wrong member.
 * Some return an optional inside an optional: the outer one is empty when the reply did not
 * decode, the inner one when the server has nothing to list.
 */
#include "services/CatalogueRequest.h"
#include "services/ktv/DataHandler_Ktv.h"

#include <utility>

#include "core/HttpUtility.h"
#include "core/MsgKey.h"
#include "core/ProjectConfig.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonFields.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/RecordList.h"

namespace mirel {
namespace {

using Reply = DataHandler_Ktv::Reply;

// Keeps the member in the body with a JSON null when there is no text, unlike "levels" and "pid",
// which CategoryListBody leaves out.
JsonWriter TextOrNull(const std::optional<std::string>& text) {
  return text ? JsonWriter(*text) : JsonWriter(nullptr);
}

// Returns nullopt itself, which converts to whichever optional type the calling Decode returns, so
// logging and giving up fit in one statement.
std::nullopt_t Undecodable(const char* what, const std::string& fault) {
  Log::Error("DataHandler_Ktv: {} not decoded: {}", what, fault);
  return std::nullopt;
}

// Parses the reply and runs `decode` on its root; nothing when the text is missing, is not JSON
// or `decode` finds a member missing or of the wrong kind.
template <typename DecodeFn>
auto Decode(const Reply& reply, const char* what, bool logReply, DecodeFn decode)
    -> std::optional<decltype(decode(JsonValue()))> {
  // A missing reply is passed on without a log line, so it can be told from an undecodable one in
  // the log.
  if (!reply) return std::nullopt;
  if (logReply) Log::Debug("{}", *reply);
  const JsonDocument doc = JsonDocument::Parse(*reply);
  if (!doc.Ok()) return Undecodable(what, "reply is not JSON: " + doc.Error());
  try {
    // When decode itself returns an optional, its result is wrapped once more. An inner nullopt
    // therefore still counts as decoded and is not confused with the failures above and below.
    return decode(doc.Root());
  } catch (const JsonError& error) {
    return Undecodable(what, error.what());
  }
}

// The total of a page: JsonError when data has none.
JsonValue TotalCount(const JsonValue& data) { return JsonFields::Member(data, "totalCount"); }

// Without a client it returns an empty handle and the handler is not called, so a caller waiting
// for the callback has to look at the handle.
ReplyHandle Post(const TaskOwnerPtr& owner, const std::string& path, const std::string& body, HttpUtility::JsonCallback handler) {
  if (!HttpUtility::Instance) {
    Log::Error("DataHandler_Ktv: no HTTP client for {}; nothing sent", path);
    return {};
  }
  return HttpUtility::Instance->PostJson(owner, ProjectConfig::ServiceHead() + path, body, std::move(handler));
}

// Tests only the outer optional. For recommendations and zones an inner nullopt passes this test
// and reaches the callback as null, while an undecoded reply calls nothing.
template <typename Value, typename Callback>
void Deliver(const std::optional<Value>& decoded, const Callback& callback) {
  if (decoded && callback) callback(*decoded);
}

}  // namespace

// ---- bodies -----------------------------------------------------------------------------------

std::string DataHandler_Ktv::CategoryListBody(const std::string& categoryType, const std::optional<std::string>& level,
                                              const std::optional<std::string>& pid) {
  // With type "3" and neither level nor pid the result is
  // {"condition":{"categoryType":"3"},"pageNo":1,"pageSize":50}. Only the first page is asked for,
  // so a longer list is cut at 50.
  JsonWriter body;
  body["condition"]["categoryType"] = categoryType;
  if (level) body["condition"]["levels"] = *level;
  if (pid) body["condition"]["pid"] = *pid;
  body["pageNo"] = 1;
  body["pageSize"] = 50;
  return ToCompactString(body);
}

// Shared by GetKtvRecommend and GetKtvArea. Without an id the condition is {"categoryId":null},
// and the request covers the first 500 entries.
std::string DataHandler_Ktv::CategoryPageBody(const std::optional<std::string>& categoryId) {
  JsonWriter body;
  body["condition"]["categoryId"] = TextOrNull(categoryId);
  body["pageNo"] = 1;
  body["pageSize"] = 500;
  return ToCompactString(body);
}

std::string DataHandler_Ktv::AreaAssetBody(const std::string& prefectureId) {
  JsonWriter body;
  body["condition"]["prefectureId"] = prefectureId;
  body["pageNo"] = 1;
  body["pageSize"] = 500;
  return ToCompactString(body);
}

// Goes to the same address as GetNewList and GetAssetList, so the body alone makes it the free
// list: costTypes is fixed to "1". The page number is called pageIndex here, where the category
// bodies say pageNo.
std::string DataHandler_Ktv::FreeListBody(const std::optional<std::string>& categoryId) {
  JsonWriter body;
  body["condition"]["costTypes"] = "1";
  body["condition"]["categoryId"] = TextOrNull(categoryId);
  body["pageIndex"] = 1;
  body["pageSize"] = 50;
  return ToCompactString(body);
}

// Differs from the free list's body in having no costTypes and in the page size, 24 instead of 50.
std::string DataHandler_Ktv::NewListBody(const std::optional<std::string>& categoryId) {
  JsonWriter body;
  body["condition"]["categoryId"] = TextOrNull(categoryId);
  body["pageIndex"] = 1;
  body["pageSize"] = 24;
  return ToCompactString(body);
}

// ---- decoders ---------------------------------------------------------------------------------

std::optional<std::vector<Data_AssetKindPtr>> DataHandler_Ktv::DecodeKTVType(const Reply& reply) {
  // Reads the list straight from data.data without looking at code or a total, so an empty
  // category list arrives as an empty vector and not as null.
  return Decode(reply, "categories", true, [](const JsonValue& root) {
    return RecordList::Build(root["data"]["data"], ElementFailure::StopDecode,
                             [](const JsonValue& item, int) { return Data_AssetKind::Category(item, AssetType::KTV); });
  });
}

std::optional<std::optional<BaseAssetList>> DataHandler_Ktv::DecodeKtvRecommend(const Reply& reply) {
  return Decode(reply, "recommendations", true, [](const JsonValue& root) -> std::optional<BaseAssetList> {
    const JsonValue data = root["data"];
    // The total is read before the list, so a reply without totalCount counts as undecoded even
    // when it carries a list.
    if (TotalCount(data).ToText() == "0") {
      Log::Debug("{}", kEmptyCategory);
      return std::nullopt;
    }
    return RecordList::Build(data["data"], ElementFailure::StopDecode, [](const JsonValue& item, int) {
      auto asset = std::make_shared<BaseAsset>(item);
      asset->contentType = JsonFields::Text(item, "contentType");
      // Set after construction, so the song counts as karaoke whatever the constructor made of the
      // item.
      asset->type = AssetType::KTV;
      return asset;
    });
  });
}

std::optional<std::optional<std::vector<Data_AssetKindPtr>>> DataHandler_Ktv::DecodeKtvArea(const Reply& reply) {
  // The false keeps this reply out of the debug log; the other decoders here pass true.
  return Decode(reply, "zones", false, [](const JsonValue& root) -> std::optional<std::vector<Data_AssetKindPtr>> {
    const JsonValue data = root["data"];
    // A total of 0 gives the inner null, which GetKtvArea passes on, so its callback must be ready
    // for a missing list.
    if (JsonFields::IntParse(data, "totalCount") == 0) return std::nullopt;
    return RecordList::Build(data["data"], ElementFailure::StopDecode,
                             [](const JsonValue& item, int) { return Data_AssetKind::Zone(item, AssetType::KTV); });
  });
}

std::optional<std::optional<BaseAssetList>> DataHandler_Ktv::DecodeAreaAsset(const Reply& reply) {
  return Decode(reply, "zone songs", true, [](const JsonValue& root) -> std::optional<BaseAssetList> {
    const JsonValue data = root["data"];
    if (JsonFields::IntParse(data, "totalCount") == 0) return std::nullopt;
    return RecordList::Build(data["data"], ElementFailure::StopDecode, [](const JsonValue& item, int) {
      // Filled member by member, because a zone's entry names things differently from a song: an
      // item with id 5 and portableMusicId "7" becomes id 5 and contentId "7", so the song is
      // known by contentId and not by id.
      auto asset = std::make_shared<BaseAsset>();
      asset->name = JsonFields::Text(item, "contentName");
      asset->id = JsonFields::IntParse(item, "id");
      asset->contentId = JsonFields::Text(item, "portableMusicId");
      asset->imgUrl = JsonFields::Text(item, "posterUrl");
      asset->type = AssetType::KTV;
      return asset;
    });
  });
}

std::optional<Data_KtvPtr> DataHandler_Ktv::DecodeKtvContent(const Reply& reply) {
  // The reply holds one object and no page, so there is no total to check; a missing data member
  // ends in Decode's catch and is logged.
  return Decode(reply, "song detail", true,
                [](const JsonValue& root) { return std::make_shared<Data_Ktv>(JsonFields::Member(root, "data")); });
}

std::optional<BaseAssetList> DataHandler_Ktv::DecodeAssetList(const Reply& reply) {
  return Decode(reply, "song list", true, [](const JsonValue& root) {
    const JsonValue data = root["data"];
    // An empty page gives an empty list here, not null as for recommendations, so the callback
    // still runs and can clear what it shows.
    if (TotalCount(data).ToText() == "0") return BaseAssetList{};
    return RecordList::Build(data["data"], ElementFailure::StopDecode, [](const JsonValue& item, int) {
      auto asset = std::make_shared<BaseAsset>();
      asset->id = JsonFields::SafeInt(item, "id");
      asset->name = JsonFields::SafeText(item, "name");
      asset->type = AssetType::KTV;
      // The same member fills id as a number and contentId as text, unlike a zone's songs, where
      // the two come from different members.
      asset->contentId = JsonFields::SafeText(item, "id");
      asset->imgUrl = JsonFields::SafeText(item, "posterUrl");
      asset->categoryName = JsonFields::SafeText(item, "categoryNames");
      asset->categoryId = JsonFields::SafeText(item, "categoryIds");
      asset->costTypes = JsonFields::SafeText(item, "costTypes");
      return asset;
    });
  });
}

std::optional<BaseAssetList> DataHandler_Ktv::DecodeFreeAssetList(const Reply& reply) {
  return Decode(reply, "free or newest list", true, [](const JsonValue& root) {
    const JsonValue data = root["data"];
    // The code is tested first, and the || then skips the total, so a refusal without totalCount
    // gives an empty list instead of a JsonError.
    if (root["code"].ToText() != "0" || TotalCount(data).ToText() == "0") return BaseAssetList{};
    return RecordList::Build(data["data"], ElementFailure::StopDecode, [](const JsonValue& item, int) {
      auto asset = std::make_shared<BaseAsset>(item, ListPicture::Poster);
      asset->type = AssetType::KTV;
      return asset;
    });
  });
}

// ---- requests ---------------------------------------------------------------------------------

ReplyHandle DataHandler_Ktv::GetAssetsType(const TaskOwnerPtr& owner, KindsCallback callback, const std::optional<std::string>& level,
                                    const std::optional<std::string>& pid) {
  return Post(owner, URL_GetCategoryList, AssetsTypeBody(level, pid),
       [callback = std::move(callback)](const Reply& reply) { Deliver(DecodeKTVType(reply), callback); });
}

// The callback gets a list, gets null for an empty category, or is not called at all when the
// request or the decoding fails.
ReplyHandle DataHandler_Ktv::GetKtvRecommend(const TaskOwnerPtr& owner, const std::optional<std::string>& id, MaybeAssetsCallback callback) {
  return Post(owner, URL_GetPortableMusicRecommendList, CategoryPageBody(id),
       [callback = std::move(callback)](const Reply& reply) { Deliver(DecodeKtvRecommend(reply), callback); });
}

ReplyHandle DataHandler_Ktv::GetKtvArea(const TaskOwnerPtr& owner, const std::optional<std::string>& areaId, MaybeKindsCallback callback) {
  return Post(owner, URL_GetPortableMusicPrefecture, CategoryPageBody(areaId),
       [callback = std::move(callback)](const Reply& reply) { Deliver(DecodeKtvArea(reply), callback); });
}

ReplyHandle DataHandler_Ktv::GetAreaAsset(const TaskOwnerPtr& owner, Data_AssetKindPtr kind, KindCallback callback) {
  if (!kind) {
    Log::Error("DataHandler_Ktv: GetAreaAsset without a zone; nothing sent");
    return {};
  }
  // Built in a statement of its own, because the call below moves kind into the handler and the
  // order in which arguments are evaluated is not fixed; read there, kind could already be null.
  const std::string body = AreaAssetBody(kind->M_TargetId);
  return Post(owner, URL_GetPortableMusicPrefectureContent, body,
       [kind = std::move(kind), callback = std::move(callback)](const Reply& reply) {
         auto songs = DecodeAreaAsset(reply);
         // An undecoded reply leaves the zone as it was and calls nothing.
         if (!songs || !callback) return;
         // The zone is empty: the callback gets null, and kind keeps the M_Assets it had before.
         if (!*songs) return callback(nullptr);
         // The first star opens the decoded result, the second the list inside it. The list goes
         // into the caller's own zone object, so other holders of that pointer see the new songs
         // too.
         kind->M_Assets = std::move(**songs);
         callback(kind);
       });
}

// Sends a GET with the id in the address, so it cannot go through Post and checks for the client
// itself.
ReplyHandle DataHandler_Ktv::GetKtvContent(const TaskOwnerPtr& owner, const std::string& id, KtvCallback callback) {
  if (!HttpUtility::Instance) {
    Log::Error("DataHandler_Ktv: no HTTP client for the song detail; nothing sent");
    return {};
  }
  return HttpUtility::Instance->GetRequest(owner, ProjectConfig::ServiceHead() + URL_GetPortableMusicInfo + CatalogueRequest::PathSegment(id),
                                    [callback = std::move(callback)](const std::string& text) {
                                      Deliver(DecodeKtvContent(text), callback);
                                    });
}

ReplyHandle DataHandler_Ktv::GetAssetList(const TaskOwnerPtr& owner, const std::string& json, AssetsCallback callback, EventBus* bus) {
  Log::Debug("{}", json);
  // The handler keeps bus as a plain pointer, so the bus has to outlive the request or the request
  // has to be cancelled first.
  return Post(owner, URL_GetPortableMusicList, json, [callback = std::move(callback), bus](const Reply& reply) {
    auto songs = DecodeAssetList(reply);
    if (!songs) return;
    const bool any = !songs->empty();
    if (callback) callback(*songs);
    // Depends only on the list and the bus, so the message goes out even when no callback was
    // given.
    if (any && bus) MsgKey::Send(*bus, MsgKey::over);
  });
}

// A refusal reaches the callback as an empty list, so the caller cannot tell it from a category
// without free songs.
ReplyHandle DataHandler_Ktv::GetFreeList(const TaskOwnerPtr& owner, const std::optional<std::string>& categoryId, AssetsCallback callback) {
  return Post(owner, URL_GetPortableMusicList, FreeListBody(categoryId),
       [callback = std::move(callback)](const Reply& reply) { Deliver(DecodeFreeAssetList(reply), callback); });
}

ReplyHandle DataHandler_Ktv::GetNewList(const TaskOwnerPtr& owner, const std::optional<std::string>& categoryId, AssetsCallback callback) {
  return Post(owner, URL_GetPortableMusicList, NewListBody(categoryId),
       [callback = std::move(callback)](const Reply& reply) { Deliver(DecodeNewAssetList(reply), callback); });
}

}  // namespace mirel
