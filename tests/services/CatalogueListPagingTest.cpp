// The filtered lists of films, fiction and apps paged through the reference server's demo
// catalogue to the end and back: every title once, the same first page again, and `over` after
// each page that brought titles (none after the empty page past the end).

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CatalogueServerFixture.h"
#include "core/MsgKey.h"
#include "platform/bus/EventBus.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Read.h"

namespace mirel {
namespace {

using ListRequest = std::function<void(const std::string& body, AssetsCallback, EventBus*)>;

// condition is the raw JSON object pasted into the request body, and type is the kind that each
// returned title must carry.
struct PagedList {
  const char* name;
  const char* condition;
  ListRequest request;
  AssetType type;
};

class CatalogueListPaging : public CatalogueServerFixture {
 protected:
  // One page of the list; nothing when the callback did not run.
  std::optional<BaseAssetList> Page(const PagedList& list, int pageNo, int pageSize) {
    // Stays empty unless the callback runs, which keeps a missing callback apart from a delivered
    // empty page.
    std::optional<BaseAssetList> got;
    const std::string body = std::string(R"({"condition":)") + list.condition + R"(,"pageNo":)" +
                             std::to_string(pageNo) + R"(,"pageSize":)" + std::to_string(pageSize) + "}";
    // The callback writes to a local by reference, so Drain() has to finish the request before the
    // function returns.
    list.request(body, [&got](const BaseAssetList& assets) { got = assets; }, &bus_);
    Drain();
    return got;
  }

  // Lives for the whole test while the counters are local to one list, so each list must remove
  // its listeners when it is done.
  EventBus bus_;
};

TEST_F(CatalogueListPaging, EachListPagesToItsEndAndBackWithEveryTitleOnce) {
  const PagedList lists[] = {
      {"films", R"({"xxx":""})", &DataHandler_Film::GetAssetList, AssetType::MOVIE},
      {"films of one category", R"({"categoryId":"6"})", &DataHandler_Film::GetAssetList, AssetType::MOVIE},
      {"fiction", R"({"categoryIds":"","costTypes":""})", &DataHandler_Read::GetAssetList, AssetType::READ},
      {"apps", R"({})", &DataHandler_App::GetAssetList, AssetType::APP},
  };
  constexpr int kPageSize = 8;
  for (const PagedList& list : lists) {
    SCOPED_TRACE(list.name);
    int overs = 0;
    MsgKey::Listen(bus_, MsgKey::over, this, [&overs] { ++overs; });
    std::set<std::string> seen;
    std::vector<std::string> firstPage;
    int pages = 0;
    // The limit of 50 ends the loop even if the server never returns a short or empty page.
    for (int pageNo = 1; pageNo <= 50; ++pageNo) {
      auto page = Page(list, pageNo, kPageSize);
      ASSERT_TRUE(page) << "page " << pageNo;
      // Two endings are possible. With 24 titles, pages of 8, 8 and 8 are followed by an empty one
      // that is not counted; with 20 titles the page of 4 ends the loop below. Both give pages ==
      // 3.
      if (page->empty()) break;
      ++pages;
      EXPECT_LE(page->size(), size_t(kPageSize));
      for (const auto& a : *page) {
        EXPECT_EQ(a->type, list.type);
        // insert reports false for an id already in the set, which catches a title repeated within
        // a page or across pages.
        EXPECT_TRUE(seen.insert(a->contentId).second) << a->contentId << " on two pages";
        if (pageNo == 1) firstPage.push_back(a->contentId);
      }
      if (page->size() < size_t(kPageSize)) break;
    }
    EXPECT_GE(pages, 3) << "the demo catalogue fills at least three pages";
    EXPECT_EQ(overs, pages) << "one `over` per page that brought titles";
    // pages + 2 lies past the end in both endings. The callback must still run, with an empty
    // list.
    auto beyond = Page(list, pages + 2, kPageSize);
    ASSERT_TRUE(beyond);
    EXPECT_TRUE(beyond->empty());
    EXPECT_EQ(overs, pages) << "no `over` for the empty page";

    auto again = Page(list, 1, kPageSize);
    ASSERT_TRUE(again);
    std::vector<std::string> againIds;
    for (const auto& a : *again) againIds.push_back(a->contentId);
    EXPECT_EQ(againIds, firstPage) << "back on the first page, the same titles";
    // The listener holds a reference to this round's overs, which goes out of scope here, so it
    // must be gone before the next list broadcasts.
    bus_.RemoveAllListeners(this);
  }
}

}  // namespace
}  // namespace mirel
