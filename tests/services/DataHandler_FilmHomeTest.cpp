// The home recommendations request against the reference content server, and the decoder's rule
// for elements that cannot be read.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CatalogueServerFixture.h"
#include "services/DataHandler_Film.h"

namespace mirel {
namespace {

// Serves both as the path to make faulty and as the path the client is expected to call, so the
// two cannot drift apart.
constexpr const char* kHomePath = "/api/open/portal/v1/homeRecommend/getHomeRecommendVoPaged";

// Runs the real request through the HTTP client and gives tests its outcome as a value, next to
// what the server logged.
class HomeRequest : public CatalogueServerFixture {
 protected:
  // What reached the server, as it received it (waiting for the server to log it).
  std::vector<Seen> SeenRequests() { return TakeSeen(1); }

  // Runs the request to its end; the records when the callback ran.
  std::optional<BaseAsset_HomeList> Request() {
    // Left empty if the callback never ran, which differs from a callback that delivered an empty
    // list.
    std::optional<BaseAsset_HomeList> got;
    int calls = 0;
    DataHandler_Film::GetMainDatas(owner_, [&](const BaseAsset_HomeList& records) {
      ++calls;
      got = records;
    });
    // The callback writes to this function's locals by reference, so the request must be finished
    // before they are read and go out of scope.
    Drain();
    EXPECT_LE(calls, 1) << "the callback runs at most once";
    return got;
  }

  // This overload hides the base class's Fault, hence the qualified call. With no count given, the
  // fault stays until it is deleted.
  void Fault(const std::string& kind) { CatalogueServerFixture::Fault(kHomePath, kind); }
};

TEST_F(HomeRequest, PostsTheFixedQueryForEverythingAndLogsAddressAndBody) {
  ASSERT_TRUE(Request());
  // The server's logger runs after it has written the reply, so the client may hold the reply
  // before the server has noted the request: SeenRequests waits for the note (bounded in real
  // seconds).
  auto seen = SeenRequests();
  // Waiting for the log ends after five seconds even with nothing recorded, so the size must be
  // asserted before seen[0] is used.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, kHomePath);
  EXPECT_EQ(seen[0].contentType, "application/json");
  // Compared as text, so member order and spacing are fixed too.
  EXPECT_EQ(seen[0].body, R"({"condition":{"":""},"pageNo":1,"pageSize":200})");
  EXPECT_EQ(DataHandler_Film::HomeRequestBody(), seen[0].body);
  EXPECT_TRUE(log_.Contains(Base() + kHomePath));
  EXPECT_TRUE(log_.Contains(seen[0].body));
}

TEST_F(HomeRequest, DeliversEveryDemoRecordInTheServersOrderWithItsHomeArea) {
  auto records = Request();
  ASSERT_TRUE(records);
  // The demo catalogue: seven carousel records, then rows 1 to 4 (more than one default page).
  ASSERT_EQ(records->size(), 24u);
  // The demo ids run from 1 to 24, so position i must hold id i + 1. All 24 fit in the single page
  // of 200 that is requested.
  for (size_t i = 0; i < records->size(); ++i) EXPECT_EQ((*records)[i]->id, int(i) + 1) << "server order";
  const BaseAsset_Home& first = *records->front();
  EXPECT_EQ(first.type, AssetType::MOVIE);
  EXPECT_EQ(first.plateLocation, 1);
  EXPECT_EQ(first.location, 1);
  EXPECT_EQ(first.name, "星河远航");
  EXPECT_EQ(first.contentId, "1");
  EXPECT_EQ(first.contentType, "1");
  // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
  // address starts with the server's base.
  EXPECT_EQ(first.imgUrl.rfind(Base(), 0), 0u) << first.imgUrl;
  // Indexed directly by plateLocation 1 to 4, leaving slot 0 unused. Place 1 holds both the
  // carousel (location 1) and row 1 (other locations), so the carousel has to be tested first.
  int carousel = 0, rows[5] = {};
  for (const auto& r : *records) {
    if (r->plateLocation == 1 && r->location == 1) ++carousel;
    else if (r->plateLocation >= 1 && r->plateLocation <= 4) ++rows[r->plateLocation];
  }
  EXPECT_EQ(carousel, 7);
  EXPECT_EQ(rows[1], 4);
  EXPECT_EQ(rows[3], 5);
  const BaseAsset_Home& app = *(*records)[14];
  EXPECT_EQ(app.type, AssetType::APP);
  EXPECT_EQ(app.plateLocation, 2);
}

// Both broken bodies and HTTP errors must end without a callback. Each fault is removed before the
// next, so a round is not affected by the one before.
TEST_F(HomeRequest, AReplyThatDoesNotDecodeCallsNoCallback) {
  for (const char* fault : {"malformed", "truncated", "500", "404"}) {
    SCOPED_TRACE(fault);
    Fault(fault);
    EXPECT_FALSE(Request());
    ASSERT_EQ(Client().Delete("/test/faults")->status, 200);
  }
  // The control: with the same request succeeding now, the failures above came from the faults.
  EXPECT_TRUE(Request()) << "the server answers again once the faults are gone";
}

// ---- the decoder on its own ---------------------------------------------------------------------

std::string Item(const std::string& members) {
  // Builds an element with id, name and the other common members already readable. The fixed part
  // ends in a comma, so `members` must not be empty.
  return R"({"id":7,"categoryId":"1","location":2,"name":"片名","imgUrl":"http://x/p.jpg","contentId":"12",)"
         R"("contentName":"片名","categoryName":"电影",)" + members + "}";
}
constexpr const char* kGoodTail = R"("type":1,"plateLocation":2,"contentType":"1")";

// Puts a comma before every item but the first; no items gives a valid empty list with totalCount
// 0.
std::string Reply(const std::vector<std::string>& items) {
  std::string list;
  for (const auto& i : items) list += (list.empty() ? "" : ",") + i;
  return R"({"code":0,"msg":"","data":{"totalCount":)" + std::to_string(items.size()) + R"(,"data":[)" + list + "]}}";
}

// The type is accepted as the text "3" here and as the number 1 in kGoodTail. A contentType of "9"
// passes through unchanged.
TEST(HomeDecoder, ReadsTypeFromItsTextAndTakesPlateLocationAndContentTypeAsTheyAre) {
  auto records = DataHandler_Film::DecodeHomeAssets(
      Reply({Item(R"("type":"3","plateLocation":4,"contentType":"9")")}));
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  const BaseAsset_Home& r = *records->front();
  EXPECT_EQ(r.type, AssetType::KTV);
  EXPECT_EQ(r.plateLocation, 4);
  EXPECT_EQ(r.contentType, "9");
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.location, 2);
  EXPECT_EQ(r.name, "片名");
  EXPECT_EQ(r.imgUrl, "http://x/p.jpg");
  EXPECT_EQ(r.contentId, "12");
  EXPECT_EQ(r.categoryId, "1");
  EXPECT_EQ(r.categoryName, "电影");
}

// Places each unreadable element between two good ones. The id and name cases are spelled out in
// full because Item() always supplies valid ones.
TEST(HomeDecoder, SkipsEachElementThatCannotBeReadAndKeepsTheOthersInOrder) {
  struct Case {
    const char* what;
    std::string item;
  } bad[] = {
      {"plateLocation as a string", Item(R"("type":1,"plateLocation":"2","contentType":"1")")},
      {"plateLocation missing", Item(R"("type":1,"contentType":"1")")},
      {"contentType as a number", Item(R"("type":1,"plateLocation":2,"contentType":1)")},
      {"contentType null", Item(R"("type":1,"plateLocation":2,"contentType":null)")},
      {"type not a number", Item(R"("type":"film","plateLocation":2,"contentType":"1")")},
      {"type missing", Item(R"("plateLocation":2,"contentType":"1")")},
      {"id as a string", R"({"id":"7","categoryId":"1","location":2,"name":"n","imgUrl":"","contentId":"1",)"
                         R"("contentName":"","categoryName":"",)" + std::string(kGoodTail) + "}"},
      {"name missing", R"({"id":7,"categoryId":"1","location":2,"imgUrl":"","contentId":"1",)"
                       R"("contentName":"","categoryName":"",)" + std::string(kGoodTail) + "}"},
      {"not an object", "[1,2]"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so that a message logged for an earlier element cannot satisfy
    // the checks below.
    LogCapture log;
    // The neighbours differ in plateLocation, 2 and 3, which lets the checks tell that both
    // survived and in which order.
    std::string before = Item(kGoodTail), after = Item(R"("type":2,"plateLocation":3,"contentType":"1")");
    auto records = DataHandler_Film::DecodeHomeAssets(Reply({before, c.item, after}));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0]->plateLocation, 2);
    EXPECT_EQ((*records)[1]->plateLocation, 3);
    EXPECT_TRUE(log.Contains("ExceptionCenter: 首页推荐位数据异常!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "home record skipped"));
  }
}

// A list that is absent, null or an object gives no value at all, just as a failed request does.
TEST(HomeDecoder, EndsWithoutRecordsWhenTheReplyHasNoList) {
  const std::optional<std::string> replies[] = {
      std::nullopt,  // the request failed
      "not json",
      R"({"code":0,"msg":""})",
      R"({"code":0,"data":{"totalCount":0}})",
      R"({"code":0,"data":{"data":null}})",
      R"({"code":0,"data":{"data":{"id":1}}})",
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.value_or("(no reply)"));
    EXPECT_FALSE(DataHandler_Film::DecodeHomeAssets(reply));
  }
}

// A code of 500 does not stop the list from being read. An empty list gives a present but empty
// result, so callers can tell it from a reply without a list.
TEST(HomeDecoder, DoesNotLookAtTheEnvelopesCodeAndDeliversAnEmptyList) {
  auto refused = DataHandler_Film::DecodeHomeAssets(
      R"({"code":500,"msg":"busy","data":{"data":[)" + Item(kGoodTail) + "]}}");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->size(), 1u);
  auto empty = DataHandler_Film::DecodeHomeAssets(Reply({}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace mirel
