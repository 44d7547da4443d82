#pragma once
// What the catalogue clients (films, fiction, apps, topics, messages) share: sending one request
// to the content server, reading its reply under a guard, the members every paged reply has, and
// the record lists their callbacks receive.
//
//   CatalogueRequest::Post("影视分区", URL_GetTeleplayPrefecture, body, [cb](const auto& reply) {
//     if (auto zones = DecodeFilmArea(reply)) cb(*zones);
//   });
//
// A paged reply is R = {"code":…, "data":{"totalCount":…, "data":[items]}}. The accessors below
// raise JsonError when the member is missing, which the decoder's guard turns into "no callback".

#include <functional>
#include <initializer_list>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/HttpUtility.h"
#include "platform/time/TaskOwner.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/BaseAsset.h"
#include "services/Data_AssetKind.h"

namespace mirel {

class EventBus;

using AssetKindList = std::vector<Data_AssetKindPtr>;
// A list that the service may deliver as null (nothing there), as distinct from an empty one.
using MaybeAssets = std::optional<BaseAssetList>;
using MaybeKinds = std::optional<AssetKindList>;

using AssetsCallback = std::function<void(const BaseAssetList&)>;
using MaybeAssetsCallback = std::function<void(const MaybeAssets&)>;
using KindsCallback = std::function<void(const AssetKindList&)>;
using MaybeKindsCallback = std::function<void(const MaybeKinds&)>;
// Receives a zone; null where the service's rule says the zone is empty.
using KindCallback = std::function<void(const Data_AssetKindPtr&)>;

class CatalogueRequest {
 public:
  // POST `body` to ProjectConfig::ServiceHead() + `path`; `onReply` receives the text, or nothing
  // when the request failed. `what` names the request in the log.
  static void Post(std::string_view what, const std::string& path, const std::string& body,
                   HttpUtility::JsonCallback onReply);
  // GET ProjectConfig::ServiceHead() + `path` + the id as one path segment (bytes other than
  // letters, digits and "-._~" are percent-encoded, so an id can never reach another path).
  // `onReply` runs only when the request succeeded.
  static void Get(std::string_view what, const std::string& path, std::string_view id,
                  HttpUtility::TextCallback onReply);
  // Post, then `callback(*decoded)` when `decode(reply)` gives something.
  template <typename Decoded, typename Callback>
  static void PostDecoded(std::string_view what, const std::string& path, const std::string& body,
                          std::optional<Decoded> (*decode)(const std::optional<std::string>&), Callback callback) {
    Post(what, path, body, [decode, callback = std::move(callback)](const std::optional<std::string>& reply) {
      if (auto decoded = decode(reply); decoded && callback) callback(*decoded);
    });
  }
  // The owner of the catalogue requests until their callers pass their own: alive for the run,
  // so a reply is always delivered (the callers' own checks still apply).
  static const TaskOwnerPtr& Owner();
  // The id as a path segment, as Get sends it.
  static std::string PathSegment(std::string_view id);

  // Parses `reply` and runs `decode(root)`. Nothing (logged, naming `what`) when there is no
  // reply, it is not JSON, or `decode` raises JsonError: the caller then calls no callback.
  template <typename DecodeFn>
  static auto Decode(std::string_view what, const std::optional<std::string>& reply, DecodeFn decode)
      -> std::optional<std::invoke_result_t<DecodeFn, const JsonValue&>> {
    if (!reply) {
      Log::Error("{}: no reply (the request failed)", what);
      return std::nullopt;
    }
    const JsonDocument doc = JsonDocument::Parse(*reply);
    if (!doc.Ok()) {
      Log::Error("{}: the reply is not JSON: {}", what, doc.Error());
      return std::nullopt;
    }
    try {
      return decode(doc.Root());
    } catch (const JsonError& error) {
      Log::Error("{}: the reply does not decode: {}", what, error.what());
      return std::nullopt;
    }
  }

  // ---- members of a paged reply -------------------------------------------------------------
  static std::string CodeText(const JsonValue& root);   // text of R.code
  static std::string TotalText(const JsonValue& root);  // text of D.totalCount
  static int TotalCount(const JsonValue& root);         // D.totalCount's text as an integer
  static JsonValue Items(const JsonValue& root);        // D.data (checked by RecordList)
  // One record per element of D.data; an element that cannot be read ends the decode.
  static BaseAssetList Assets(const JsonValue& root, BaseAssetPtr (*build)(const JsonValue&));

  // ---- request bodies -----------------------------------------------------------------------
  // {"condition":{<condition>},"pageNo"|"pageIndex":1,"pageSize":size}, compact, in order.
  enum class PageMember { PageNo, PageIndex };
  static std::string PagedBody(const JsonWriter& condition, PageMember page, int pageSize);
  // A "condition" object with these members, in this order.
  static JsonWriter Condition(std::initializer_list<std::pair<const char*, JsonWriter>> members);
  // A category id argument: its text, or JSON null when the caller has none.
  static JsonWriter TextOrNull(const std::optional<std::string>& text);

  // ---- the detail chains --------------------------------------------------------------------
  // The first piece of a comma-separated id list ("" for an empty list).
  static std::string FirstPiece(const std::string& ids);
  // Removes the first entry whose name equals `name` exactly (a title is not its own similar
  // title); at most one entry goes.
  static void RemoveFirstNamed(BaseAssetList& list, const std::string& name);

  // ---- deliveries shared by the kinds ---------------------------------------------------------
  // A filtered list: the callback, then `over` on `bus` (when given) when the list has items,
  // which tells the filter page that a page was appended. Nothing for a list that is absent.
  static void DeliverFiltered(const std::optional<BaseAssetList>& list, const AssetsCallback& callback, EventBus* bus);
  // A zone whose contents arrived: `kind` with `M_Assets` set, or null for an empty zone
  // (`items` holding null). Nothing when `items` is absent.
  static void DeliverZoneOrNull(const Data_AssetKindPtr& kind, std::optional<MaybeAssets> items,
                                const KindCallback& callback);
};

}  // namespace mirel
