#pragma once
// The client of the content server's karaoke API for the user's own karaoke: singer and song
// lists, singer pages, the request list (request, set on top, delete, mark as sung, clear), the
// liked list, the three counters, the karaoke history, the karaoke category tree and the
// statistics calls. Stateless: every operation sends one request through HttpUtility::Instance
// and hands the decoded reply to the caller's callback. Addresses are ProjectConfig::ServiceHead()
// followed by the path fields below; a trailing "/" means an id or code is appended.
//
//   DataHeader_NewKTV::GetSongList<JsonDataDecode::MusicClick>(
//       [](auto songs) { desk.Fill(songs ? *songs : std::vector<JsonDataDecode::MusicClickPtr>{}); }, 0);
//
// Paths under "/api/portal/" act on the user of the bearer token the client adds; paths under
// "/api/open/portal/" need no user.
//
// What reaches a callback:
//   result flag   true exactly when the reply's code is "0"; false for a refusal or a reply that is
//                 not JSON
//   object        the record when code is "0", null for a refusal ("获取失败 Msg:" + msg logged)
//   list          the records of data.data; null for a refusal or a totalCount of 0 (an empty
//                 list arrives as null: callers treat null as empty)
//   categories    the Data_AssetKind of each data.data element, in reply order
// A request that fails at the transport calls nothing. A reply that is not JSON, or whose records
// do not read (a member of the wrong kind), is logged and calls nothing for the object, list and
// category forms: nothing half-read reaches a list.

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "core/ReplyHandle.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonError.h"
#include "platform/log/Log.h"
#include "services/CatalogueRequest.h"
#include "services/Data_AssetKind.h"
#include "services/RecordList.h"
#include "services/ktv/KTVRecord.h"
#include "services/ktv/LikeMusic.h"
#include "services/ktv/Music.h"
#include "services/ktv/MusicClick.h"
#include "services/ktv/MusicCount.h"
#include "services/ktv/Search_Singer.h"
#include "services/ktv/SingerContents.h"

namespace mirel {

class DataHeader_NewKTV {
 public:
  using ResultCallback = std::function<void(bool)>;
  template <typename T>
  using ListCallback = std::function<void(std::optional<std::vector<std::shared_ptr<T>>>)>;
  template <typename T>
  using ObjectCallback = std::function<void(std::shared_ptr<T>)>;
  using KindsCallback = std::function<void(std::vector<Data_AssetKindPtr>)>;
  // A reply as the decoders see it: the text, or nothing when the request failed.
  using Reply = std::optional<std::string>;

  // ---- paths --------------------------------------------------------------------------------
  static inline const std::string URL_singerProtalPage = "/api/open/portal/v1/singer/singerProtalPage";
  static inline const std::string URL_songPage = "/api/open/portal/v1/portableMusic/getPortableMusicVoPagedV2";
  static inline const std::string URL_singerContent = "/api/open/portal/v1/singer/info/";
  static inline const std::string URL_singerPLays = "/api/open/portal/v1/singer/play/";
  static inline const std::string URL_AddSingerAllSong = "/api/portal/v1/portableMusic/addAllSingerMusic/";
  static inline const std::string URL_requestMusic = "/api/portal/v1/portableMusic/clickMusic";
  static inline const std::string URL_DelMusic = "/api/portal/v1/portableMusic/del/";
  static inline const std::string URL_TopMusic = "/api/portal/v1/portableMusic/top/";
  static inline const std::string URL_SingOver = "/api/portal/v1/portableMusic/singOver/";
  static inline const std::string URL_DelAllSingOver = "/api/portal/v1/portableMusic/clearOver";
  static inline const std::string URL_DelAllRequestSong = "/api/portal/v1/portableMusic/clearSing";
  static inline const std::string URL_GetSingNum = "/api/portal/v1/portableMusic/musicCount";
  static inline const std::string URL_GetSing = "/api/portal/v1/portableMusic/findPage";
  static inline const std::string URL_GetLikeList = "/api/portal/v1/likeMusic/sukiList";
  static inline const std::string URL_AddLikeList = "/api/portal/v1/likeMusic/suki";
  static inline const std::string URL_DelLike = "/api/portal/v1/likeMusic/delSuki/";
  static inline const std::string URL_DelAllLike = "/api/portal/v1/likeMusic/delAllSuki";
  static inline const std::string URL_GetCategoryList = "/api/open/portal/v1/category/TCategoryVoListAndPage";
  static inline const std::string URL_KTVRecord = "/api/portal/v1/watchRecord/ktv";
  static inline const std::string URL_DelWatchRecord = "/api/portal/v1/watchRecord/del/";
  static inline const std::string URL_ActiveNum = "/api/open/portal/v1/userStatistical/addActiveNum/";
  static inline const std::string URL_KtvPlayNum = "/api/open/portal/v1/playStatistical/addPlayStatistical";

  // The paged liked list; no operation requests it.
  std::string URL_GetLikePage = "/api/portal/v1/likeMusic/sukiListAndPage";

  // Request-list status values.
  static constexpr int kRequested = 0;  // "已点"
  static constexpr int kSung = 1;       // "已唱"

  // ---- singers and songs ----------------------------------------------------------------------
  // Six singers when `hotSort` is not 0 (the hot row), otherwise up to 1000.
  template <typename T = JsonDataDecode::Search_Singer>
  static ReplyHandle SingerProtalPage(const TaskOwnerPtr& owner, std::type_identity_t<ListCallback<T>> callback, const std::optional<std::string>& spell,
                               const std::optional<std::string>& twoCategoryId, int hotSort) {
    return PostJson(owner, URL_singerProtalPage, SingerProtalPageBody(spell, twoCategoryId, hotSort), PageDecoder<T>(std::move(callback)));
  }
  template <typename T = JsonDataDecode::Music>
  static ReplyHandle SongPage(const TaskOwnerPtr& owner, std::type_identity_t<ListCallback<T>> callback, const std::optional<std::string>& spell) {
    return PostJson(owner, URL_songPage, SongPageBody(spell), PageDecoder<T>(std::move(callback)));
  }
  template <typename T = JsonDataDecode::SingerContents>
  static ReplyHandle SingerContent(const TaskOwnerPtr& owner, std::type_identity_t<ObjectCallback<T>> callback, const std::string& code) {
    return Get(owner, URL_singerContent + CatalogueRequest::PathSegment(code), ObjectDecoder<T>(std::move(callback), ""));
  }
  static ReplyHandle AddSingerPlayNum(const TaskOwnerPtr& owner, ResultCallback callback, const std::string& id);
  static ReplyHandle AddSingerAllSong(const TaskOwnerPtr& owner, ResultCallback callback, const std::string& singerCode);

  // ---- the request list -----------------------------------------------------------------------
  // No ids: "未传点歌id" is logged, nothing is sent and nothing called.
  static ReplyHandle RequestMusic(const TaskOwnerPtr& owner, ResultCallback callback, const std::vector<int>& ids);
  static ReplyHandle SetSongOnTop(const TaskOwnerPtr& owner, ResultCallback callback, int id);  // entry id
  static ReplyHandle DeleteSong(const TaskOwnerPtr& owner, ResultCallback callback, int id);    // entry id
  static ReplyHandle SetToSung(const TaskOwnerPtr& owner, ResultCallback callback, int id);     // entry id
  static ReplyHandle DeleteAllSung(const TaskOwnerPtr& owner, ResultCallback callback);
  static ReplyHandle DeletAllRequestSong(const TaskOwnerPtr& owner, ResultCallback callback);
  template <typename T = JsonDataDecode::MusicCount>
  static ReplyHandle GetSongCount(const TaskOwnerPtr& owner, std::type_identity_t<ObjectCallback<T>> callback) {
    return Get(owner, URL_GetSingNum, ObjectDecoder<T>(std::move(callback), "获取点歌数量>"));
  }
  // `status`: kRequested or kSung.
  template <typename T = JsonDataDecode::MusicClick>
  static ReplyHandle GetSongList(const TaskOwnerPtr& owner, std::type_identity_t<ListCallback<T>> callback, int status) {
    return PostJson(owner, URL_GetSing, SongListBody(status), [callback = std::move(callback)](const Reply& reply) {
      if (reply) Log::Debug("获取点歌台数据>{}", *reply);
      Deliver(DecodeBaseDataPage<T>(reply), callback);
    });
  }

  // ---- likes ----------------------------------------------------------------------------------
  // The whole liked list; a refusal gives null.
  template <typename T = JsonDataDecode::LikeMusic>
  static ReplyHandle GetLikeList(const TaskOwnerPtr& owner, std::type_identity_t<ListCallback<T>> callback) {
    return Get(owner, URL_GetLikeList, [callback = std::move(callback)](const Reply& reply) {
      if (reply) Log::Debug("获取喜欢列表>{}", *reply);
      Deliver(DecodeLikeList<T>(reply), callback);
    });
  }
  // No ids: "未有添加喜欢的歌曲数据!" is logged, nothing is sent and nothing called.
  static ReplyHandle AddLikeList(const TaskOwnerPtr& owner, ResultCallback callback, const std::vector<int>& ids);
  static ReplyHandle RemoveLike(const TaskOwnerPtr& owner, ResultCallback callback, int id);  // song id
  static ReplyHandle RemoveAllLike(const TaskOwnerPtr& owner, ResultCallback callback);

  // ---- categories and history -----------------------------------------------------------------
  // "levels" and "pid" are left out of the condition when absent.
  static ReplyHandle GetAssetsType(const TaskOwnerPtr& owner, KindsCallback callback, const std::optional<std::string>& level,
                            const std::optional<std::string>& pid);
  template <typename T = JsonDataDecode::KTVRecord>
  static ReplyHandle GetKTVRecord(const TaskOwnerPtr& owner, std::type_identity_t<ListCallback<T>> callback) {
    return PostJson(owner, URL_KTVRecord, KTVRecordBody(), [callback = std::move(callback)](const Reply& reply) {
      if (reply) Log::Debug("{}", *reply);
      Deliver(DecodeBaseDataPage<T>(reply), callback);
    });
  }
  // A POST without a body; `assetId` is the history entry id.
  static ReplyHandle DelWatchRecord(const TaskOwnerPtr& owner, ResultCallback callback, int assetId);

  // ---- statistics -----------------------------------------------------------------------------
  // Counts an active device (the host's device identifier); the reply goes to the debug log.
  static ReplyHandle HomePageViewContent(const TaskOwnerPtr& owner, const std::string& deviceId);
  static ReplyHandle SetPlayNum(const TaskOwnerPtr& owner, const std::optional<std::string>& Plate, const std::optional<std::string>& ContentId,
                         int Playlength);
  // The view-statistics hook: no request.
  static void ViewStatistics(const std::string& PlateName, const std::string& ViewName);

  // ---- bodies (compact, members in order) ----------------------------------------------------
  static std::string SingerProtalPageBody(const std::optional<std::string>& spell,
                                          const std::optional<std::string>& twoCategoryId, int hotSort);
  static std::string SongPageBody(const std::optional<std::string>& spell);
  static std::string IdsBody(const std::vector<int>& ids);
  static std::string SongListBody(int status);
  static std::string AssetsTypeBody(const std::optional<std::string>& level, const std::optional<std::string>& pid);
  static std::string KTVRecordBody();
  static std::string PlayNumBody(const std::optional<std::string>& Plate, const std::optional<std::string>& ContentId,
                                 int Playlength);

  // ---- decoders -------------------------------------------------------------------------------
  // Outer nothing: the reply did not decode (logged) and no callback is due.
  static bool ReceiveResult(const Reply& reply);
  static std::optional<std::vector<Data_AssetKindPtr>> DecodeKTVType(const Reply& reply);

  template <typename T>
  static std::optional<std::shared_ptr<T>> DecodeBaseData(const Reply& reply) {
    if (!reply) return std::nullopt;
    const JsonDocument doc = JsonDocument::Parse(*reply);
    if (!doc.Ok()) return Undecodable("reply is not JSON: " + doc.Error());
    const JsonValue root = doc.Root();
    if (root["code"].ToText() != "0") {
      Log::Error("获取失败 Msg:{}", root["msg"].ToText());
      return std::shared_ptr<T>();
    }
    try {
      return T::FromJson(root["data"]);
    } catch (const JsonError& error) {
      return Undecodable(error.what());
    }
  }

  template <typename T>
  static std::optional<std::optional<std::vector<std::shared_ptr<T>>>> DecodeBaseDataPage(const Reply& reply) {
    return DecodeList<T>(reply, ListForm::Page);
  }

  template <typename T>
  static std::optional<std::optional<std::vector<std::shared_ptr<T>>>> DecodeSingerAndSongProtalPage(const Reply& reply) {
    if (reply) Log::Debug("获取歌手歌曲回调消息:{}", *reply);
    return DecodeBaseDataPage<T>(reply);
  }

  // The liked list: the records of the array in data; null for a refusal.
  template <typename T>
  static std::optional<std::optional<std::vector<std::shared_ptr<T>>>> DecodeLikeList(const Reply& reply) {
    return DecodeList<T>(reply, ListForm::WholeData);
  }

 private:
  // Page: the records of data.data, null for a refusal or a totalCount of 0. WholeData: the
  // records of the array in data, null for a refusal (logged with its msg).
  enum class ListForm { Page, WholeData };
  template <typename T>
  static std::optional<std::optional<std::vector<std::shared_ptr<T>>>> DecodeList(const Reply& reply, ListForm form) {
    using List = std::vector<std::shared_ptr<T>>;
    if (!reply) return std::nullopt;
    const JsonDocument doc = JsonDocument::Parse(*reply);
    if (!doc.Ok()) return Undecodable("reply is not JSON: " + doc.Error());
    const JsonValue root = doc.Root();
    if (root["code"].ToText() != "0") {
      if (form == ListForm::WholeData) Log::Error("获取失败 Msg:{}", root["msg"].ToText());
      return std::optional<List>();
    }
    const JsonValue data = root["data"];
    if (form == ListForm::Page && data["totalCount"].ToText() == "0") return std::optional<List>();
    try {
      return std::optional<List>(RecordList::Build(form == ListForm::Page ? data["data"] : data, ElementFailure::StopDecode,
                                                   [](const JsonValue& item, int) { return T::FromJson(item); }));
    } catch (const JsonError& error) {
      return Undecodable(error.what());
    }
  }

  using ReplyHandler = std::function<void(const Reply&)>;
  static ReplyHandle Get(const TaskOwnerPtr& owner, const std::string& path, ReplyHandler handler);
  static ReplyHandle PostJson(const TaskOwnerPtr& owner, const std::string& path, const std::optional<std::string>& body, ReplyHandler handler);
  static ReplyHandle Result(const TaskOwnerPtr& owner, const std::string& path, ResultCallback callback);
  // Logs the fault; converts to any empty optional.
  static std::nullopt_t Undecodable(const std::string& what);

  template <typename Value, typename Callback>
  static void Deliver(const std::optional<Value>& decoded, const Callback& callback) {
    if (decoded && callback) callback(*decoded);
  }
  template <typename T>
  static ReplyHandler PageDecoder(std::type_identity_t<ListCallback<T>> callback) {
    return [callback = std::move(callback)](const Reply& reply) {
      Deliver(DecodeSingerAndSongProtalPage<T>(reply), callback);
    };
  }
  template <typename T>
  static ReplyHandler ObjectDecoder(std::type_identity_t<ObjectCallback<T>> callback, std::string logPrefix) {
    return [callback = std::move(callback), logPrefix = std::move(logPrefix)](const Reply& reply) {
      if (reply && !logPrefix.empty()) Log::Debug("{}{}", logPrefix, *reply);
      Deliver(DecodeBaseData<T>(reply), callback);
    };
  }
};

}  // namespace mirel
