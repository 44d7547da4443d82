/*
 * Reports, lists and deletes watch records, and keeps the outbox of unsent ones moving. New
 * records are turned into body text and given to WatchRecordOutbox, which sends them through the
 * function that Attach supplies. Deletions and the list are posted directly for an owner, and
 * their reply lambdas first call Answered, which pumps the outbox, and then decode. Attach
 * therefore belongs before the first record is added.
 */
#include "services/DataHandler_Record.h"

#include <utility>

#include "core/GameManager.h"
#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "core/SDKManager.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/BaseAssetFillings.h"
#include "services/RecordList.h"
#include "services/WatchRecordOutbox.h"

namespace mirel {
namespace {

using CR = CatalogueRequest;

// Gives an empty string while there is no GameManager or no user. The outbox receives this
// function and not its result, so the user is looked up at the time of each call.
std::string CurrentUserId() {
  return GameManager::Instance && GameManager::Instance->M_User ? GameManager::Instance->M_User->M_Id : std::string();
}

// A request of this service answered: records waiting since a failure may go now.
void Answered(const std::optional<std::string>& reply) {
  // Any reply text counts, even one that is not JSON or carries a failure code, because it shows
  // that the server was reached. A failed request passes nothing and leaves the outbox alone.
  if (reply) WatchRecordOutbox::Pump();
}

}  // namespace

void DataHandler_Record::Attach(PreferenceStore* prefs) {
  WatchRecordOutbox::Attach(
      prefs,
      [](const TaskOwnerPtr& owner, const std::string& body, WatchRecordOutbox::Reply reply) {
        // The address is put together at each send, so a waiting record goes to the service head
        // in force at that moment.
        const std::string url = ProjectConfig::ServiceHead() + URL_AddWathRecord;
        if (!HttpUtility::Instance) {
          Log::Error("添加观看记录: no HTTP client; the record waits");
          // The empty handle is returned without calling reply, as no request was started.
          return ReplyHandle();
        }
        return HttpUtility::Instance->PostJson(owner, url, body, std::move(reply));
      },
      &CurrentUserId);
}

void DataHandler_Record::SendWaitingRecords() { WatchRecordOutbox::Pump(); }

std::string DataHandler_Record::AddBody(const std::string& contentId, int contentIndex, const std::string& progress,
                                        int watchType) {
  JsonWriter body;
  body["watchType"] = std::to_string(watchType);
  body["watchId"] = contentId;
  body["progress"] = progress;
  // The index goes to a different member depending on the kind. Index 3 with watchType 2 gives
  // contentId 3 and no contentNum, while watchType 1 gives contentId 1 and contentNum 3. The index
  // stays a number, but watchType is written as text.
  if (watchType == static_cast<int>(AssetType::READ)) {
    body["contentId"] = contentIndex;
  } else {
    body["contentId"] = 1;
    body["contentNum"] = contentIndex;
  }
  return ToCompactString(body);
}

void DataHandler_Record::AddWathRecord(const std::string& contentId, int contentIndex, const std::string& progress,
                                       int watchType) {
  const std::string body = AddBody(contentId, contentIndex, progress, watchType);
  Log::Debug("添加观看记录: {}", contentId);
  Log::Debug("添加观看记录请求: {}", body);
  // The body is finished text by now and holds no user id, which the outbox can get from
  // CurrentUserId.
  WatchRecordOutbox::Add(body);
}

std::optional<bool> DataHandler_Record::DecodeResult(const std::optional<std::string>& reply) {
  if (reply) Log::Debug("观看记录删除返回: {}", *reply);
  // False means the server answered with another code, and nothing means there was no usable
  // answer. The callers report only the first to their callback.
  return CR::Decode("观看记录删除", reply, [](const JsonValue& root) { return CR::CodeText(root) == "0"; });
}

ReplyHandle DataHandler_Record::DelWatchRecord(const TaskOwnerPtr& owner, const std::string& assetId,
                                               ResultCallback callback) {
  Log::Debug("删除观看记录: {}", assetId);
  // The id is one path segment (percent-encoded), so it can never reach another path.
  const std::string url = ProjectConfig::ServiceHead() + URL_DelWatchRecord + CR::PathSegment(assetId);
  if (!HttpUtility::Instance) {
    Log::Error("删除观看记录: no HTTP client; nothing sent");
    return {};
  }
  return HttpUtility::Instance->PostJson(owner, url, std::nullopt,
                                         [callback = std::move(callback)](const std::optional<std::string>& reply) {
                                           // This comes before decoding, so waiting records get
                                           // their chance even when the reply is unreadable or no
                                           // callback was given.
                                           Answered(reply);
                                           if (auto ok = DecodeResult(reply); ok && callback) callback(*ok);
                                         });
}

std::string DataHandler_Record::DeleteAllBody(const std::string& userId, const std::string& watchType) {
  JsonWriter body;
  body["phobe"] = userId;
  body["watchType"] = watchType;
  return ToCompactString(body);
}

ReplyHandle DataHandler_Record::DeleteAllRecord(const TaskOwnerPtr& owner, const std::string& watchType,
                                                ResultCallback callback) {
  // The user id is read from SDKManager when the request is made. It is not the M_Id that
  // CurrentUserId gives to the outbox.
  return CR::Post(owner, "清空观看记录", URL_DelAll, DeleteAllBody(SDKManager::UserId, watchType),
                  [callback = std::move(callback)](const std::optional<std::string>& reply) {
                    Answered(reply);
                    if (auto ok = DecodeResult(reply); ok && callback) callback(*ok);
                  });
}

std::string DataHandler_Record::ListBody(int watchType) {
  JsonWriter body;
  body["condition"]["watchType"] = std::to_string(watchType);
  // Both paging values are text here, and one request asks for up to 1000 records.
  body["pageNo"] = "1";
  body["pageSize"] = "1000";
  return ToCompactString(body);
}

std::optional<MaybeAssets> DataHandler_Record::DecodeWatchRecordList(const std::optional<std::string>& reply,
                                                                     AssetType kind) {
  if (reply) Log::Debug("观看记录数据: {}", *reply);
  return CR::Decode("观看记录", reply, [kind](const JsonValue& root) -> MaybeAssets {
    if (CR::TotalText(root) == "0") return std::nullopt;
    // The asked-for kind is passed along with each item, so all assets in the list are built for
    // that one kind.
    return RecordList::Build(CR::Items(root), ElementFailure::StopDecode,
                             [kind](const JsonValue& item, int) { return BaseAssetFillings::WatchHistory(item, kind); });
  });
}

ReplyHandle DataHandler_Record::GetWatchRecordList(const TaskOwnerPtr& owner, int watchType,
                                                   MaybeAssetsCallback callback) {
  // The cast checks nothing, so watchType must be the number of an AssetType value. The same
  // number goes into the body as text, which keeps the request and the decoding on one kind.
  const AssetType kind = static_cast<AssetType>(watchType);
  return CR::Post(owner, "观看记录", URL_GetWatchRecordList, ListBody(watchType),
                  [kind, callback = std::move(callback)](const std::optional<std::string>& reply) {
                    Answered(reply);
                    if (auto list = DecodeWatchRecordList(reply, kind); list && callback) callback(*list);
                  });
}

}  // namespace mirel
