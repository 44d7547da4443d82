/*
 * Tracks how far a list has been read and asks for its next page. Reset comes first, then Shown
 * for page 1; after that each LoadMore is closed by Shown or Failed, which frees the loading flag.
 * The page number is derived from the count of pages shown, not stored with the request.
 */
#include "film/PagedList.h"

#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Read.h"
#include "services/ktv/DataHandler_Ktv.h"

namespace mirel {

void PagedList::Reset(AssetType kind, std::string body, int pageSize) {
  kind_ = kind;
  body_ = std::move(body);
  pageSize_ = pageSize;
  pages_ = 0;
  atEnd_ = false;
  loading_ = false;
}

// With a page size of 24, pages of 24 and 10 records give pages_ 2 and the end. An empty page ends
// the list without being counted.
void PagedList::Shown(size_t count) {
  loading_ = false;
  if (count == 0) {
    atEnd_ = true;
    return;
  }
  ++pages_;
  if (static_cast<int>(count) < pageSize_) atEnd_ = true;
}

// pages_ is not raised here, so after Failed the same page is asked for again.
ReplyHandle PagedList::LoadMore(const TaskOwnerPtr& owner, AssetsCallback callback) {
  loading_ = true;
  Log::Debug("加载下一页: {}", pages_ + 1);
  return RequestAssets(kind_, owner, WithPage(body_, pages_ + 1), std::move(callback));
}

// {"pageNo":1} with 2 becomes {"pageNo":2}; when both members exist only pageNo changes. Parsing
// without exceptions turns bad text into a discarded value.
std::string PagedList::WithPage(const std::string& body, int pageNo) {
  JsonWriter json = JsonWriter::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return body;
  for (const char* member : {"pageNo", "pageIndex"})
    if (json.contains(member)) {
      json[member] = pageNo;
      return ToCompactString(json);
    }
  return body;
}

ReplyHandle PagedList::RequestAssets(AssetType kind, const TaskOwnerPtr& owner, const std::string& body,
                                     AssetsCallback callback) {
  switch (kind) {
    case AssetType::READ:
      return DataHandler_Read::GetAssetList(owner, body, std::move(callback), nullptr);
    case AssetType::KTV:
      return DataHandler_Ktv::GetAssetList(owner, body, std::move(callback), nullptr);
    case AssetType::APP:
      return DataHandler_App::GetAssetList(owner, body, std::move(callback), nullptr);
    default:
      return DataHandler_Film::GetAssetList(owner, body, std::move(callback), nullptr);
  }
}

}  // namespace mirel
