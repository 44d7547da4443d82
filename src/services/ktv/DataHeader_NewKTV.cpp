#include "services/ktv/DataHeader_NewKTV.h"

#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "platform/json/JsonWriter.h"

namespace mirel {
namespace {

JsonWriter TextOrNull(const std::optional<std::string>& text) {
  return text ? JsonWriter(*text) : JsonWriter(nullptr);
}

}  // namespace

// ---- bodies -----------------------------------------------------------------------------------

std::string DataHeader_NewKTV::SingerProtalPageBody(const std::optional<std::string>& spell,
                                                    const std::optional<std::string>& twoCategoryId, int hotSort) {
  JsonWriter body;
  body["pageSize"] = hotSort != 0 ? 6 : 1000;
  body["pageNo"] = 1;
  body["condition"]["spell"] = TextOrNull(spell);
  body["condition"]["twoCategoryId"] = TextOrNull(twoCategoryId);
  body["condition"]["hotSort"] = hotSort;
  return ToCompactString(body);
}

std::string DataHeader_NewKTV::SongPageBody(const std::optional<std::string>& spell) {
  JsonWriter body;
  body["condition"]["spell"] = TextOrNull(spell);
  body["pageNo"] = 1;
  body["pageSize"] = 1000;
  return ToCompactString(body);
}

std::string DataHeader_NewKTV::IdsBody(const std::vector<int>& ids) {
  JsonWriter body;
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
  JsonWriter body;
  body["plate"] = TextOrNull(Plate);
  body["contentId"] = TextOrNull(ContentId);
  body["playLength"] = Playlength;
  return ToCompactString(body);
}

// ---- decoders ---------------------------------------------------------------------------------

std::nullopt_t DataHeader_NewKTV::Undecodable(const std::string& what) {
  Log::Error("DataHeader_NewKTV: reply not decoded: {}", what);
  return std::nullopt;
}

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
    return RecordList::Build(doc.Root()["data"]["data"], ElementFailure::StopDecode,
                             [](const JsonValue& item, int) { return Data_AssetKind::Category(item, AssetType::KTV); });
  } catch (const JsonError& error) {
    return Undecodable(error.what());
  }
}

// ---- requests ---------------------------------------------------------------------------------

void DataHeader_NewKTV::Get(const std::string& path, ReplyHandler handler) {
  const std::string url = ProjectConfig::ServiceHead() + path;
  if (!HttpUtility::Instance) {
    Log::Error("DataHeader_NewKTV: no HTTP client for {}; nothing sent", path);
    return;
  }
  HttpUtility::Instance->GetRequest(url, [handler = std::move(handler)](const std::string& text) { handler(text); });
}

void DataHeader_NewKTV::PostJson(const std::string& path, const std::optional<std::string>& body, ReplyHandler handler) {
  const std::string url = ProjectConfig::ServiceHead() + path;
  if (!HttpUtility::Instance) {
    Log::Error("DataHeader_NewKTV: no HTTP client for {}; nothing sent", path);
    return;
  }
  HttpUtility::Instance->PostJson(url, body, std::move(handler));
}

void DataHeader_NewKTV::Result(const std::string& path, ResultCallback callback) {
  Get(path, [callback = std::move(callback)](const Reply& reply) {
    const bool ok = ReceiveResult(reply);
    if (callback) callback(ok);
  });
}

void DataHeader_NewKTV::AddSingerPlayNum(ResultCallback callback, const std::string& id) {
  Result(URL_singerPLays + id, std::move(callback));
}

void DataHeader_NewKTV::AddSingerAllSong(ResultCallback callback, const std::string& singerCode) {
  Result(URL_AddSingerAllSong + singerCode, std::move(callback));
}

void DataHeader_NewKTV::RequestMusic(ResultCallback callback, const std::vector<int>& ids) {
  if (ids.empty()) {
    Log::Error("未传点歌id");
    return;
  }
  PostJson(URL_requestMusic, IdsBody(ids), [callback = std::move(callback)](const Reply& reply) {
    if (!reply) return;
    const bool ok = ReceiveResult(reply);
    if (callback) callback(ok);
  });
}

void DataHeader_NewKTV::SetSongOnTop(ResultCallback callback, int id) {
  Result(URL_TopMusic + std::to_string(id), std::move(callback));
}

void DataHeader_NewKTV::DeleteSong(ResultCallback callback, int id) {
  Result(URL_DelMusic + std::to_string(id), std::move(callback));
}

void DataHeader_NewKTV::SetToSung(ResultCallback callback, int id) {
  Result(URL_SingOver + std::to_string(id), std::move(callback));
}

void DataHeader_NewKTV::DeleteAllSung(ResultCallback callback) { Result(URL_DelAllSingOver, std::move(callback)); }

void DataHeader_NewKTV::DeletAllRequestSong(ResultCallback callback) {
  Result(URL_DelAllRequestSong, std::move(callback));
}

void DataHeader_NewKTV::AddLikeList(ResultCallback callback, const std::vector<int>& ids) {
  if (ids.empty()) {
    Log::Error("未有添加喜欢的歌曲数据!");
    return;
  }
  PostJson(URL_AddLikeList, IdsBody(ids), [callback = std::move(callback)](const Reply& reply) {
    if (!reply) return;
    const bool ok = ReceiveResult(reply);
    if (callback) callback(ok);
  });
}

void DataHeader_NewKTV::RemoveLike(ResultCallback callback, int id) {
  Result(URL_DelLike + std::to_string(id), std::move(callback));
}

void DataHeader_NewKTV::RemoveAllLike(ResultCallback callback) { Result(URL_DelAllLike, std::move(callback)); }

void DataHeader_NewKTV::GetAssetsType(KindsCallback callback, const std::optional<std::string>& level,
                                      const std::optional<std::string>& pid) {
  PostJson(URL_GetCategoryList, AssetsTypeBody(level, pid), [callback = std::move(callback)](const Reply& reply) {
    Deliver(DecodeKTVType(reply), callback);
  });
}

void DataHeader_NewKTV::DelWatchRecord(ResultCallback callback, int assetId) {
  PostJson(URL_DelWatchRecord + std::to_string(assetId), std::nullopt,
           [callback = std::move(callback)](const Reply& reply) {
             if (!reply) return;
             const bool ok = ReceiveResult(reply);
             if (callback) callback(ok);
           });
}

void DataHeader_NewKTV::HomePageViewContent(const std::string& deviceId) {
  Get(URL_ActiveNum + deviceId, [](const Reply& reply) {
    if (reply) Log::Debug("{}", *reply);
  });
}

void DataHeader_NewKTV::SetPlayNum(const std::optional<std::string>& Plate, const std::optional<std::string>& ContentId,
                                   int Playlength) {
  const std::string body = PlayNumBody(Plate, ContentId, Playlength);
  Log::Debug("{}", body);
  PostJson(URL_KtvPlayNum, body, [](const Reply& reply) {
    if (reply) Log::Debug("{}", *reply);
  });
}

void DataHeader_NewKTV::ViewStatistics(const std::string& PlateName, const std::string& ViewName) {
  Log::Debug("浏览统计 {} {}", PlateName, ViewName);
}

}  // namespace mirel
