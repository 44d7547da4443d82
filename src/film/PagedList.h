#pragma once
// A catalogue list read page by page: the first page's request body, then the same body with the
// next page number each time the page asks for more (the focus ran past the last tile). A page
// shorter than the page size, or an empty one, is the end; a request already out is not sent
// twice. The pages are asked for through the filtered list of the kind (DataHandler_*::GetAssetList),
// which every list of these pages is served by.
//
//   list_.Reset(AssetType::MOVIE, DataHandler_Film::HotBody(id, "1"), 24);
//   list_.Shown(firstPage.size());
//   if (list_.CanLoadMore()) watch_.Watch(list_.LoadMore(Owner(), watch_.Wrap(...)));

#include <string>

#include "core/AssetType.h"
#include "core/ReplyHandle.h"
#include "services/CatalogueRequest.h"

namespace mirel {

class PagedList {
 public:
  // A new list; nothing of it shown yet.
  void Reset(AssetType kind, std::string body, int pageSize);
  // A page of `count` records arrived and is shown (page 1 after Reset, then the pages asked for).
  void Shown(size_t count);
  // The page asked for got no answer: it may be asked for again.
  void Failed() { loading_ = false; }
  bool AtEnd() const { return atEnd_; }
  bool Loading() const { return loading_; }
  bool CanLoadMore() const { return !atEnd_ && !loading_ && pages_ > 0 && !body_.empty(); }
  int PagesShown() const { return pages_; }
  const std::string& Body() const { return body_; }
  // Asks for the next page (call only when CanLoadMore()); `callback` gets its records.
  ReplyHandle LoadMore(const TaskOwnerPtr& owner, AssetsCallback callback);

  // `body` with its page member ("pageNo" or "pageIndex") set to `pageNo`; the body unchanged
  // when it does not parse or has no page member.
  static std::string WithPage(const std::string& body, int pageNo);
  // The filtered list of `kind` (film, fiction, karaoke or app) for `body`.
  static ReplyHandle RequestAssets(AssetType kind, const TaskOwnerPtr& owner, const std::string& body,
                                   AssetsCallback callback);

 private:
  AssetType kind_ = AssetType::MOVIE;
  std::string body_;
  int pageSize_ = 24;
  int pages_ = 0;
  bool atEnd_ = false;
  bool loading_ = false;
};

}  // namespace mirel
