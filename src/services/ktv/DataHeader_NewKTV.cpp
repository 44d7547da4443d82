/*
 * Sends the requests of the karaoke screens for singers, requested songs, likes and play counts,
 * and builds their JSON bodies. Most operations only need to know whether the server agreed: the
 * reply goes to ReceiveResult, which reduces it to a bool for the callback. Those that put
 * everything in the address go through Result and Get, the ones with a body or a POST go through
 * PostJson. The category request decodes a list instead, and the two reporting requests only log
 * the reply.
 */
#include "services/CatalogueRequest.h"
#include "services/ktv/DataHeader_NewKTV.h"

#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "platform/json/JsonWriter.h"

namespace mirel {
namespace {

// Absent text becomes a JSON null, so the member is present in the body either way.
JsonWriter TextOrNull(const std::optional<std::string>& text) {
  return text ? JsonWriter(*text) : JsonWriter(nullptr);
}

}  // namespace

// ---- bodies -----------------------------------------------------------------------------------

std::string DataHeader_NewKTV::SingerProtalPageBody(const std::optional<std::string>& spell,
                                                    const std::optional<std::string>& twoCategoryId, int hotSort) {
  JsonWriter body;
  // A hotSort other than 0 asks for a short list: 1 gives a pageSize of 6, 0 gives 1000. The value
  // itself is also sent in the condition.
  body["pageSize"] = hotSort != 0 ? 6 : 1000;
  body["pageNo"] = 1;
  body["condition"]["spell"] = TextOrNull(spell);
  body["condition"]["twoCategoryId"] = TextOrNull(twoCategoryId);
  body["condition"]["hotSort"] = hotSort;
  return ToCompactString(body);
}

// Asks for one page of at most 1000 songs; without a spell the condition is {"spell":null}.
std::string DataHeader_NewKTV::SongPageBody(const std::optional<std::string>& spell) {
  JsonWriter body;
  body["condition"]["spell"] = TextOrNull(spell);
  body["pageNo"] = 1;
  body["pageSize"] = 1000;
  return ToCompactString(body);
}

std::string DataHeader_NewKTV::IdsBody(const std::vector<int>& ids) {
  JsonWriter body;
  // Made an array before the loop, so that an empty list is written as [] too. The ids 4 and 9
  // give {"ids":[4,9]}, in the caller's order and with duplicates kept.
  body["ids"] = JsonWriter::array();
  for (int id : ids) body["ids"].push_back(id);
  return ToCompactString(body);
}

std::string DataHeader_NewKTV::SongListBody(int status) {
  JsonWriter body;
  body["pageNo"] = 1;
  body["pageSize"] = 1000;
  body["condition"]["status"] = status;
  return ToCompactString(body);
}

std::string DataHeader_NewKTV::AssetsTypeBody(const std::optional<std::string>& level,
                                              const std::optional<std::string>& pid) {
  // Uses the karaoke client's builder, so a change to the page size or the members there changes
  // this request as well; only the category type differs.
  return DataHandler_Ktv::CategoryListBody("5", level, pid);
}

std::string DataHeader_NewKTV::KTVRecordBody() {
  JsonWriter body;
  body["pageNo"] = 1;
  body["pageSize"] = 200;
  body["condition"] = "";
  return ToCompactString(body);
}

std::string DataHeader_NewKTV::PlayNumBody(const std::optional<std::string>& Plate,
                                           const std::optional<std::string>& ContentId, int Playlength) {
  // The three members stand at the top level, without the condition and paging of the list bodies.
  // A missing plate or content id is sent as null.
  JsonWriter body;
  body["plate"] = TextOrNull(Plate);
  body["contentId"] = TextOrNull(ContentId);
  body["playLength"] = Playlength;
  return ToCompactString(body);
}

// ---- decoders ---------------------------------------------------------------------------------

std::nullopt_t DataHeader_NewKTV::Undecodable(const std::string& what) {
  // Returns nullopt so that DecodeKTVType can log and give up in one statement; ReceiveResult
  // calls it for the log line alone.
  Log::Error("DataHeader_NewKTV: reply not decoded: {}", what);
  return std::nullopt;
}

// False stands for three cases: no reply, a reply that is not JSON, and a code other than "0". A
// caller that must tell the first from the others has to test the reply before calling this.
bool DataHeader_NewKTV::ReceiveResult(const Reply& reply) {
  if (!reply) return false;
  Log::Debug("获取结果>>{}", *reply);
  const JsonDocument doc = JsonDocument::Parse(*reply);
  if (!doc.Ok()) {
    Undecodable("reply is not JSON: " + doc.Error());
    return false;
  }
  return doc.Root()["code"].ToText() == "0";
}

std::optional<std::vector<Data_AssetKindPtr>> DataHeader_NewKTV::DecodeKTVType(const Reply& reply) {
  if (!reply) return std::nullopt;
  Log::Debug("{}", *reply);
  const JsonDocument doc = JsonDocument::Parse(*reply);
  if (!doc.Ok()) return Undecodable("reply is not JSON: " + doc.Error());
  try {
    // The list is built inside the try, because a missing or wrong member is reported by a
    // JsonError, which becomes an empty result here and does not reach the HTTP client.
    return RecordList::Build(doc.Root()["data"]["data"], ElementFailure::StopDecode,
                             [](const JsonValue& item, int) { return Data_AssetKind::Category(item, AssetType::KTV); });
  } catch (const JsonError& error) {
    return Undecodable(error.what());
  }
}

// ---- requests ---------------------------------------------------------------------------------

ReplyHandle DataHeader_NewKTV::Get(const TaskOwnerPtr& owner, const std::string& path, ReplyHandler handler) {
  const std::string url = ProjectConfig::ServiceHead() + path;
  // Without a client the handler is not called; the empty handle is the only sign the caller gets.
  if (!HttpUtility::Instance) {
    Log::Error("DataHeader_NewKTV: no HTTP client for {}; nothing sent", path);
    return {};
  }
  // The client hands over plain text, which becomes a present Reply here, so handlers given to Get
  // do not see a missing one. The handler is called without a test and must not be empty.
  return HttpUtility::Instance->GetRequest(owner, url, [handler = std::move(handler)](const std::string& text) { handler(text); });
}

// The body is optional because DelWatchRecord posts without one; nullopt is handed on to the
// client as it is.
ReplyHandle DataHeader_NewKTV::PostJson(const TaskOwnerPtr& owner, const std::string& path, const std::optional<std::string>& body, ReplyHandler handler) {
  const std::string url = ProjectConfig::ServiceHead() + path;
  if (!HttpUtility::Instance) {
    Log::Error("DataHeader_NewKTV: no HTTP client for {}; nothing sent", path);
    return {};
  }
  return HttpUtility::Instance->PostJson(owner, url, body, std::move(handler));
}

// For operations whose whole request is an address. Since Get delivers only present replies, false
// here means that the reply was not JSON or its code was not "0".
ReplyHandle DataHeader_NewKTV::Result(const TaskOwnerPtr& owner, const std::string& path, ResultCallback callback) {
  return Get(owner, path, [callback = std::move(callback)](const Reply& reply) {
    const bool ok = ReceiveResult(reply);
    if (callback) callback(ok);
  });
}

ReplyHandle DataHeader_NewKTV::AddSingerPlayNum(const TaskOwnerPtr& owner, ResultCallback callback, const std::string& id) {
  // The id is free text, so it goes through PathSegment before it joins the address; the
  // operations with an int id append its digits directly.
  return Result(owner, URL_singerPLays + CatalogueRequest::PathSegment(id), std::move(callback));
}

ReplyHandle DataHeader_NewKTV::AddSingerAllSong(const TaskOwnerPtr& owner, ResultCallback callback, const std::string& singerCode) {
  return Result(owner, URL_AddSingerAllSong + CatalogueRequest::PathSegment(singerCode), std::move(callback));
}

ReplyHandle DataHeader_NewKTV::RequestMusic(const TaskOwnerPtr& owner, ResultCallback callback, const std::vector<int>& ids) {
  // With no ids nothing is sent and the callback is not called, not even with false, so a caller
  // that shows progress should test the list first.
  if (ids.empty()) {
    Log::Error("未传点歌id");
    return {};
  }
  return PostJson(owner, URL_requestMusic, IdsBody(ids), [callback = std::move(callback)](const Reply& reply) {
    // Returns before ReceiveResult, which would turn a missing reply into false and make it look
    // like a refusal by the server.
    if (!reply) return;
    const bool ok = ReceiveResult(reply);
    if (callback) callback(ok);
  });
}

ReplyHandle DataHeader_NewKTV::SetSongOnTop(const TaskOwnerPtr& owner, ResultCallback callback, int id) {
  return Result(owner, URL_TopMusic + std::to_string(id), std::move(callback));
}

ReplyHandle DataHeader_NewKTV::DeleteSong(const TaskOwnerPtr& owner, ResultCallback callback, int id) {
  return Result(owner, URL_DelMusic + std::to_string(id), std::move(callback));
}

ReplyHandle DataHeader_NewKTV::SetToSung(const TaskOwnerPtr& owner, ResultCallback callback, int id) {
  return Result(owner, URL_SingOver + std::to_string(id), std::move(callback));
}

ReplyHandle DataHeader_NewKTV::DeleteAllSung(const TaskOwnerPtr& owner, ResultCallback callback) { return Result(owner, URL_DelAllSingOver, std::move(callback)); }

ReplyHandle DataHeader_NewKTV::DeletAllRequestSong(const TaskOwnerPtr& owner, ResultCallback callback) {
  return Result(owner, URL_DelAllRequestSong, std::move(callback));
}

ReplyHandle DataHeader_NewKTV::AddLikeList(const TaskOwnerPtr& owner, ResultCallback callback, const std::vector<int>& ids) {
  // Handled as in RequestMusic: an empty list is logged, and the callback hears nothing.
  if (ids.empty()) {
    Log::Error("未有添加喜欢的歌曲数据!");
    return {};
  }
  return PostJson(owner, URL_AddLikeList, IdsBody(ids), [callback = std::move(callback)](const Reply& reply) {
    // As in RequestMusic, a missing reply calls nothing, so the callback's false means that the
    // server did answer.
    if (!reply) return;
    const bool ok = ReceiveResult(reply);
    if (callback) callback(ok);
  });
}

ReplyHandle DataHeader_NewKTV::RemoveLike(const TaskOwnerPtr& owner, ResultCallback callback, int id) {
  return Result(owner, URL_DelLike + std::to_string(id), std::move(callback));
}

ReplyHandle DataHeader_NewKTV::RemoveAllLike(const TaskOwnerPtr& owner, ResultCallback callback) { return Result(owner, URL_DelAllLike, std::move(callback)); }

ReplyHandle DataHeader_NewKTV::GetAssetsType(const TaskOwnerPtr& owner, KindsCallback callback, const std::optional<std::string>& level,
                                      const std::optional<std::string>& pid) {
  // The handler does not look at the reply's code; whether the callback gets a list depends on
  // DecodeKTVType alone.
  return PostJson(owner, URL_GetCategoryList, AssetsTypeBody(level, pid), [callback = std::move(callback)](const Reply& reply) {
    Deliver(DecodeKTVType(reply), callback);
  });
}

ReplyHandle DataHeader_NewKTV::DelWatchRecord(const TaskOwnerPtr& owner, ResultCallback callback, int assetId) {
  // A POST whose only argument is in the address: the asset id ends the path and the body is
  // nullopt. That is why it cannot use Result, which sends a GET.
  return PostJson(owner, URL_DelWatchRecord + std::to_string(assetId), std::nullopt,
           [callback = std::move(callback)](const Reply& reply) {
             if (!reply) return;
             const bool ok = ReceiveResult(reply);
             if (callback) callback(ok);
           });
}

ReplyHandle DataHeader_NewKTV::HomePageViewContent(const TaskOwnerPtr& owner, const std::string& deviceId) {
  // Takes no callback: the reply is only written to the debug log, so the caller learns of the
  // request through the returned handle alone.
  return Get(owner, URL_ActiveNum + CatalogueRequest::PathSegment(deviceId), [](const Reply& reply) {
    if (reply) Log::Debug("{}", *reply);
  });
}

ReplyHandle DataHeader_NewKTV::SetPlayNum(const TaskOwnerPtr& owner, const std::optional<std::string>& Plate, const std::optional<std::string>& ContentId,
                                   int Playlength) {
  // Kept in a variable so that the text in the log is exactly the text that is sent.
  const std::string body = PlayNumBody(Plate, ContentId, Playlength);
  Log::Debug("{}", body);
  return PostJson(owner, URL_KtvPlayNum, body, [](const Reply& reply) {
    if (reply) Log::Debug("{}", *reply);
  });
}

void DataHeader_NewKTV::ViewStatistics(const std::string& PlateName, const std::string& ViewName) {
  Log::Debug("浏览统计 {} {}", PlateName, ViewName);
}

}  // namespace mirel
