// A paged list: the next page's body, and when the list ends.

#include <gtest/gtest.h>

#include "film/PagedList.h"

namespace mirel {
namespace {

// The expected bodies are compared as exact text, so member order, null values and pageSize must
// survive. Either pageNo or pageIndex may carry the page: pageIndex 1 with page 2 becomes 2 while
// pageSize stays 50.
TEST(PagedList, TheNextPageKeepsTheBodyAndSetsItsPageMember) {
  struct Case {
    const char* body;
    int page;
    const char* expected;
  } cases[] = {
      {R"({"condition":{"xxx":""},"pageNo":1,"pageSize":24})", 3, R"({"condition":{"xxx":""},"pageNo":3,"pageSize":24})"},
      {R"({"condition":{"costTypes":"1","categoryId":null},"pageIndex":1,"pageSize":50})", 2,
       R"({"condition":{"costTypes":"1","categoryId":null},"pageIndex":2,"pageSize":50})"},
      {R"({"condition":{}})", 2, R"({"condition":{}})"},  // no page member: unchanged
      {"not json", 2, "not json"},
  };
  for (const Case& c : cases) EXPECT_EQ(PagedList::WithPage(c.body, c.page), c.expected) << c.body;
}

// A page shorter than 24 ends the list but still counts if it has records: {24, 10} shows 2 pages.
// An empty one ends it uncounted, so {24, 0} stays at 1.
TEST(PagedList, AShortOrEmptyPageEndsTheListAndAFailedOneMayBeAskedAgain) {
  struct Case {
    std::vector<size_t> pages;  // sizes of the pages shown, page size 24
    bool atEnd;
    int shown;
  } cases[] = {
      {{24}, false, 1}, {{24, 24}, false, 2}, {{24, 10}, true, 2}, {{24, 0}, true, 1}, {{0}, true, 0}, {{5}, true, 1},
  };
  for (const Case& c : cases) {
    PagedList list;
    EXPECT_FALSE(list.CanLoadMore()) << "nothing shown yet";
    list.Reset(AssetType::MOVIE, R"({"pageNo":1,"pageSize":24})", 24);
    for (size_t n : c.pages) list.Shown(n);
    EXPECT_EQ(list.AtEnd(), c.atEnd) << c.pages.size() << " pages, last " << c.pages.back();
    EXPECT_EQ(list.PagesShown(), c.shown);
    EXPECT_EQ(list.CanLoadMore(), !c.atEnd && c.shown > 0);
  }
  PagedList list;
  list.Reset(AssetType::MOVIE, R"({"pageNo":1,"pageSize":24})", 24);
  list.Shown(24);
  list.Failed();
  // The full page before the failure left the list open, and Failed must neither end it nor block
  // the next request.
  EXPECT_TRUE(list.CanLoadMore());
}

}  // namespace
}  // namespace mirel
