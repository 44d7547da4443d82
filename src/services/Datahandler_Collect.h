#pragma once
// The user's favourites on the content server: add, remove, and the list of one kind.
//
//   Datahandler_Collect::AdduserCollect(Owner(), AssetType::MOVIE, film.recordId,
//                                       [this](bool ok, const std::string& msg) { … });
//
// Adding or removing while nobody is logged in sends nothing and answers at once with false and
// kNotLoggedIn. Otherwise the answer is (code == "0", the server's msg); a request that fails or
// a reply that does not decode calls nothing. The list: an empty array when totalCount is "0".
// Every request is sent for an owner and returns its ReplyHandle (core/ReplyHandle.h).

#include <functional>
#include <optional>
#include <string>

#include "core/ReplyHandle.h"
#include "services/CatalogueRequest.h"

namespace mirel {

class Datahandler_Collect {
 public:
  static inline const std::string URL_AddUserCollect = "/api/portal/v1/userCollect/save";
  static inline const std::string URL_DelUserCollect = "/api/portal/v1/userCollect/delUserCollect";
  static inline const std::string URL_GetUserCollectList = "/api/portal/v1/userCollect/getUserCollectVoPaged";

  static inline const std::string kNotLoggedIn = "请先登录再进行收藏操作!";

  using ResultEvent = std::function<void(bool, const std::string&)>;

  // `contentId`: the record id of the film, fiction or song.
  static ReplyHandle AdduserCollect(const TaskOwnerPtr& owner, AssetType aType, const std::string& contentId,
                                    ResultEvent resultEvent);
  static ReplyHandle DelUserCollect(const TaskOwnerPtr& owner, AssetType aType, const std::string& contentId,
                                    ResultEvent resultEvent);
  static ReplyHandle GetUserCollectList(const TaskOwnerPtr& owner, AssetType aType, AssetsCallback callback);

  // ---- bodies and decoders ------------------------------------------------------------------
  static std::string CollectBody(AssetType aType, const std::string& contentId);
  static std::string ListBody(AssetType aType);
  // (code == "0", msg): an add reads msg as text (absent or null fails), a remove as safe text.
  enum class MsgRead { Text, SafeText };
  static std::optional<std::pair<bool, std::string>> DecodeResult(const std::optional<std::string>& reply, MsgRead msg);
  static std::optional<BaseAssetList> DecodeCollectList(const std::optional<std::string>& reply);
};

}  // namespace mirel
