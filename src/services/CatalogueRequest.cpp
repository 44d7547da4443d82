/*
 * Sends catalogue requests, builds their bodies and reads the members that paged replies share.
 * Post and Get both work under the one Owner and stop with a log entry when there is no HTTP
 * client, in which case onReply is not called. The member readers work on a parsed root and let
 * JsonError escape to the guard in Decode. The Deliver functions come last and turn a decoded
 * result into a callback, or into nothing when decoding failed.
 */
#include "services/CatalogueRequest.h"

#include <utility>

#include "core/MsgKey.h"
#include "core/ProjectConfig.h"
#include "platform/bus/EventBus.h"
#include "platform/json/JsonFields.h"
#include "platform/json/JsonWriter.h"
#include "services/RecordList.h"

namespace mirel {

void CatalogueRequest::Post(std::string_view what, const std::string& path, const std::string& body,
                            HttpUtility::JsonCallback onReply) {
  const std::string url = ProjectConfig::ServiceHead() + path;
  Log::Debug("{}请求: {} {}", what, HttpUtility::LoggableUrl(url), body);
  if (!HttpUtility::Instance) {
    Log::Error("{}: no HTTP client; nothing sent", what);
    return;
  }
  HttpUtility::Instance->PostJson(Owner(), url, body, std::move(onReply));
}

void CatalogueRequest::Get(std::string_view what, const std::string& path, std::string_view id,
                           HttpUtility::TextCallback onReply) {
  // Only the id is encoded; path is joined as it stands and has to end with its own separator.
  const std::string url = ProjectConfig::ServiceHead() + path + PathSegment(id);
  Log::Debug("{}请求: {}", what, HttpUtility::LoggableUrl(url));
  if (!HttpUtility::Instance) {
    Log::Error("{}: no HTTP client; nothing sent", what);
    return;
  }
  HttpUtility::Instance->GetRequest(Owner(), url, std::move(onReply));
}

const TaskOwnerPtr& CatalogueRequest::Owner() {
  // A function-local static is created once, on the first call, and then keeps its own reference
  // until the program ends.
  static const TaskOwnerPtr owner = std::make_shared<TaskOwner>();
  return owner;
}

std::string CatalogueRequest::PathSegment(std::string_view id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(id.size());
  for (char c : id) {
    // char may be signed, and a negative value would index outside kHex after the shift.
    const auto b = static_cast<unsigned char>(c);
    // Dots stay in "v1.2", but an id that is exactly "." or ".." becomes "%2E" or "%2E%2E", since
    // a raw one would mean a step within the path.
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '_' || b == '~' || (b == '.' && id != "." && id != "..");
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      // High half first: "/" is 0x2F, so it gives "2", then "F", and is sent as "%2F".
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xF]);
    }
  }
  return out;
}

std::string CatalogueRequest::CodeText(const JsonValue& root) { return JsonFields::Text(root, "code"); }

std::string CatalogueRequest::TotalText(const JsonValue& root) {
  return JsonFields::Text(JsonFields::Member(root, "data"), "totalCount");
}

int CatalogueRequest::TotalCount(const JsonValue& root) {
  return JsonFields::IntParse(JsonFields::Member(root, "data"), "totalCount");
}

JsonValue CatalogueRequest::Items(const JsonValue& root) { return root["data"]["data"]; }

BaseAssetList CatalogueRequest::Assets(const JsonValue& root, BaseAssetPtr (*build)(const JsonValue&)) {
  return RecordList::Build(Items(root), ElementFailure::StopDecode,
                           [build](const JsonValue& item, int) { return build(item); });
}

JsonWriter CatalogueRequest::Condition(std::initializer_list<std::pair<const char*, JsonWriter>> members) {
  JsonWriter c = JsonWriter::object();
  for (const auto& [name, value] : members) c[name] = value;
  return c;
}

std::string CatalogueRequest::PagedBody(const JsonWriter& condition, PageMember page, int pageSize) {
  JsonWriter body;
  // A null condition is sent as {}, so the member is an object either way. With PageNo and size 20
  // the body is {"condition":{},"pageNo":1,"pageSize":20}.
  body["condition"] = condition.is_null() ? JsonWriter::object() : condition;
  body[page == PageMember::PageNo ? "pageNo" : "pageIndex"] = 1;
  body["pageSize"] = pageSize;
  return ToCompactString(body);
}

JsonWriter CatalogueRequest::TextOrNull(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

// "12,15" gives "12". Without a comma find returns npos, and substr then takes the whole text.
std::string CatalogueRequest::FirstPiece(const std::string& ids) { return ids.substr(0, ids.find(',')); }

void CatalogueRequest::RemoveFirstNamed(BaseAssetList& list, const std::string& name) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it && (*it)->name == name) {
      // erase invalidates the iterator, so the loop must not go on after it.
      list.erase(it);
      return;
    }
  }
}

void CatalogueRequest::DeliverFiltered(const std::optional<BaseAssetList>& list, const AssetsCallback& callback,
                                       EventBus* bus) {
  if (!list) return;
  if (callback) callback(*list);
  // Sent after the callback, so the receiver has the items before the page hears of them. An empty
  // list still reaches the callback but sends no message.
  if (!list->empty() && bus) MsgKey::Send(*bus, MsgKey::over);
}

void CatalogueRequest::DeliverZoneOrNull(const Data_AssetKindPtr& kind, std::optional<MaybeAssets> items,
                                         const KindCallback& callback) {
  // Two levels of optional: the outer one absent means decoding failed, the inner one absent means
  // an empty zone. The outer must be tested first, as the next check dereferences it.
  if (!items) return;
  if (!*items) {
    if (callback) callback(nullptr);
    return;
  }
  // Changes the shared zone in place, so other holders of kind see the new contents too; kind must
  // not be null here.
  kind->M_Assets = std::move(**items);
  if (callback) callback(kind);
}

}  // namespace mirel
