/*
 * Changes and lists the user's favourites. Adding and removing share one path, Change, which
 * checks the login, posts the same body to a different address and reports the decoded outcome;
 * they differ in how strictly the server's message is read. Listing has its own body and decoder
 * and makes no login check. A reply to any of these requests also sets the watch record outbox
 * going.
 */
#include "services/Datahandler_Collect.h"

#include <utility>

#include "core/GameManager.h"
#include "platform/json/JsonFields.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/BaseAssetFillings.h"
#include "services/RecordList.h"
#include "services/WatchRecordOutbox.h"

namespace mirel {
namespace {

using CR = CatalogueRequest;

// Also false while there is no GameManager instance.
bool LoggedIn() { return GameManager::Instance && GameManager::Instance->M_User.has_value(); }

// Common path of add and remove. The event is called before this returns when nobody is logged in,
// and otherwise from the reply, so callers must be ready for both.
ReplyHandle Change(const TaskOwnerPtr& owner, const char* what, const std::string& path, AssetType aType,
                   const std::string& contentId, Datahandler_Collect::MsgRead msg,
                   Datahandler_Collect::ResultEvent resultEvent) {
  if (!LoggedIn()) {
    if (resultEvent) resultEvent(false, Datahandler_Collect::kNotLoggedIn);
    // An empty handle, since no request was sent.
    return {};
  }
  return CR::Post(owner, what, path, Datahandler_Collect::CollectBody(aType, contentId),
                  [msg, resultEvent = std::move(resultEvent)](const std::optional<std::string>& reply) {
                    // Pumped before decoding: that a reply arrived is what counts, even if the
                    // server refused the change or the text does not decode.
                    if (reply) WatchRecordOutbox::Pump();  // requests succeed again
                    if (auto result = Datahandler_Collect::DecodeResult(reply, msg); result && resultEvent)
                      resultEvent(result->first, result->second);
                  });
}

}  // namespace

// The kind goes out as the enum's number written as a string, not as a JSON number.
std::string Datahandler_Collect::CollectBody(AssetType aType, const std::string& contentId) {
  JsonWriter body;
  body["collectType"] = std::to_string(static_cast<int>(aType));
  body["collectId"] = contentId;
  return ToCompactString(body);
}

// Asks for the first page of 100 entries; no later page is requested, so this is the upper bound
// of one listing.
std::string Datahandler_Collect::ListBody(AssetType aType) {
  JsonWriter body;
  body["condition"]["collectType"] = std::to_string(static_cast<int>(aType));
  body["pageNo"] = 1;
  body["pageSize"] = 100;
  return ToCompactString(body);
}

std::optional<std::pair<bool, std::string>> Datahandler_Collect::DecodeResult(const std::optional<std::string>& reply,
                                                                              MsgRead msg) {
  if (reply) Log::Debug("收藏返回: {}", *reply);
  return CR::Decode("收藏", reply, [msg](const JsonValue& root) {
    const bool ok = CR::CodeText(root) == "0";
    // With code "0" and a null msg, an add yields nothing and its event is not called, while a
    // remove yields true with an empty message.
    return std::pair{ok, msg == MsgRead::Text ? JsonFields::Text(root, "msg") : JsonFields::SafeText(root, "msg")};
  });
}

ReplyHandle Datahandler_Collect::AdduserCollect(const TaskOwnerPtr& owner, AssetType aType,
                                                const std::string& contentId, ResultEvent resultEvent) {
  return Change(owner, "添加收藏", URL_AddUserCollect, aType, contentId, MsgRead::Text, std::move(resultEvent));
}

ReplyHandle Datahandler_Collect::DelUserCollect(const TaskOwnerPtr& owner, AssetType aType,
                                                const std::string& contentId, ResultEvent resultEvent) {
  return Change(owner, "取消收藏", URL_DelUserCollect, aType, contentId, MsgRead::SafeText, std::move(resultEvent));
}

std::optional<BaseAssetList> Datahandler_Collect::DecodeCollectList(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("收藏列表数据: {}", *reply);
  return CR::Decode("收藏列表", reply, [](const JsonValue& root) {
    // Returns before the items are looked at, so an empty result does not depend on what the reply
    // holds in place of the list.
    if (CR::TotalText(root) == "0") return BaseAssetList{};
    return CR::Assets(root, &BaseAssetFillings::Favourite);
  });
}

ReplyHandle Datahandler_Collect::GetUserCollectList(const TaskOwnerPtr& owner, AssetType aType,
                                                    AssetsCallback callback) {
  return CR::Post(owner, "收藏列表", URL_GetUserCollectList, ListBody(aType),
                  [callback = std::move(callback)](const std::optional<std::string>& reply) {
                    if (reply) WatchRecordOutbox::Pump();
                    // An empty list is still a result and reaches the callback; only a failed
                    // decode is silent.
                    if (auto list = DecodeCollectList(reply); list && callback) callback(*list);
                  });
}

}  // namespace mirel
