// The decoding rules of the catalogue clients on small replies: which replies deliver null, an
// empty list or nothing at all, which elements are skipped and which end the decode.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/MsgKey.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Message.h"
#include "services/DataHandler_Read.h"
#include "services/DataHandler_Special.h"

namespace mirel {
namespace {

using Reply = std::optional<std::string>;

// A paged reply: {"code":code,"msg":"","data":{"totalCount":total,"data":[items]}}.
std::string Paged(const std::string& total, const std::vector<std::string>& items, const std::string& code = "0") {
  // total and code are pasted in as raw JSON, so the caller picks the number 0 with "0" or the
  // text "0" with quotes inside the string. Nothing ties total to the number of items, which lets
  // a test make the two disagree.
  std::string list;
  for (const auto& i : items) list += (list.empty() ? "" : ",") + i;
  return R"({"code":)" + code + R"(,"msg":"","data":{"totalCount":)" + total + R"(,"data":[)" + list + "]}}";
}

const std::string kFilm =
    R"({"id":3,"name":"片名","posterUrl":"http://x/p.jpg","categoryNames":"电影","categoryIds":"1,","costTypes":"1,"})";
const std::string kRecommend =
    R"({"id":7,"categoryId":"1","location":1,"name":"片名","imgUrl":"http://x/p.jpg","contentId":"3",)"
    R"("contentName":"片名","categoryName":"电影","contentType":"1"})";
// Zone ids are text here, while the film and recommendation items above carry integer ids.
const std::string kZone = R"({"id":"5","name":"本周热门"})";
// Has two different ids, 9 for the row and 3 for the film, so a test can tell which one ends up in
// contentId.
const std::string kFilmZoneItem = R"({"id":"9","contentName":"片名","teleplayId":"3","posterUrl":"http://x/p.jpg"})";
// Well-formed JSON without the members an element needs, so the failure happens at the element and
// not while parsing the reply.
const std::string kBad = R"({"nothing":1})";

// Every decoder, for the replies that must deliver nothing whatever the decoder.
struct AnyDecoder {
  const char* name;
  // Reduces decoders with different result types to one question. Only the outer optional counts,
  // so a decoder that delivers null or an empty list still answers true.
  std::function<bool(const Reply&)> delivers;
};

// Runs each decoder against each unusable reply. A new decoder should get a row here, because its
// callers depend on an empty result meaning that no callback runs.
TEST(CatalogueDecoders, NoReplyAReplyThatIsNotJsonOrOneWithoutItsMembersDeliversNothing) {
  // The film zone decoder fills a zone passed by reference and returns a bool, so its row needs an
  // object that outlives the lambdas.
  Data_AssetKind zone;
  const AnyDecoder decoders[] = {
      {"film categories", [](const Reply& r) { return DataHandler_Film::DecodeAssetsType(r).has_value(); }},
      {"film recommend", [](const Reply& r) { return DataHandler_Film::DecodeFilmRecommend(r).has_value(); }},
      {"film zones", [](const Reply& r) { return DataHandler_Film::DecodeFilmArea(r).has_value(); }},
      {"film zone items", [&zone](const Reply& r) { return DataHandler_Film::DecodeAreaAsset(r, zone); }},
      {"film detail", [](const Reply& r) { return DataHandler_Film::DecodeTeleplayInfo(r).has_value(); }},
      {"film episodes", [](const Reply& r) { return DataHandler_Film::DecodeFilmsContentList(r).has_value(); }},
      {"film filtered", [](const Reply& r) { return DataHandler_Film::DecodeAssetList(r).has_value(); }},
      {"film similar", [](const Reply& r) { return DataHandler_Film::DecodeRecommendByType(r).has_value(); }},
      {"film hot", [](const Reply& r) { return DataHandler_Film::DecodeHotList(r).has_value(); }},
      {"film free/new", [](const Reply& r) { return DataHandler_Film::DecodePlainList(r).has_value(); }},
      {"fiction categories", [](const Reply& r) { return DataHandler_Read::DecodeAssetsType(r).has_value(); }},
      {"fiction zones", [](const Reply& r) { return DataHandler_Read::DecodeReadArea(r).has_value(); }},
      {"fiction recommend", [](const Reply& r) { return DataHandler_Read::DecodeReadRecommend(r).has_value(); }},
      {"fiction zone items", [](const Reply& r) { return DataHandler_Read::DecodeAreaAsset(r).has_value(); }},
      {"fiction detail", [](const Reply& r) { return DataHandler_Read::DecodeReadInfo(r).has_value(); }},
      {"fiction chapters", [](const Reply& r) { return DataHandler_Read::DecodeContents(r).has_value(); }},
      {"fiction filtered", [](const Reply& r) { return DataHandler_Read::DecodeAssetList(r).has_value(); }},
      {"fiction similar", [](const Reply& r) { return DataHandler_Read::DecodeRecommendByType(r).has_value(); }},
      {"fiction free/new", [](const Reply& r) { return DataHandler_Read::DecodePlainList(r).has_value(); }},
      {"app categories", [](const Reply& r) { return DataHandler_App::DecodeAssetsType(r).has_value(); }},
      {"app recommend", [](const Reply& r) { return DataHandler_App::DecodeAPPRecommend(r).has_value(); }},
      {"app zones", [](const Reply& r) { return DataHandler_App::DecodeAPPArea(r).has_value(); }},
      {"app zone items", [](const Reply& r) { return DataHandler_App::DecodeAreaAsset(r).has_value(); }},
      {"app detail", [](const Reply& r) { return DataHandler_App::DecodeAPPContent(r).has_value(); }},
      {"app filtered", [](const Reply& r) { return DataHandler_App::DecodeAssetList(r).has_value(); }},
      {"topic", [](const Reply& r) { return DataHandler_Special::DecodeSpecialInfo(r, 1).has_value(); }},
      {"topic list", [](const Reply& r) { return DataHandler_Special::DecodeSpecialContentInfo(r).has_value(); }},
      {"messages", [](const Reply& r) { return DataHandler_Message::DecodeMessage(r).has_value(); }},
  };
  // In order: no reply at all, text that does not parse, an object with a good code but no
  // payload, and an array where an object is expected.
  const Reply replies[] = {std::nullopt, "not json", R"({"code":0,"msg":""})", "[]"};
  for (const AnyDecoder& d : decoders) {
    for (const Reply& reply : replies) {
      SCOPED_TRACE(std::string(d.name) + ": " + reply.value_or("(no reply)"));
      EXPECT_FALSE(d.delivers(reply));
    }
  }
}

// Results have up to three levels: an empty outer optional means the decode failed, an empty inner
// one means null is delivered, and otherwise there is a list that may itself be empty. The ASSERT
// checks the outer level before the inner one is touched.
TEST(CatalogueDecoders, FilmListsTellNullEmptyAndFullApartByCodeAndTotal) {
  // Recommendations and episodes: totalCount "0" (or the number 0, whose text is "0") is null.
  for (const char* total : {R"("0")", "0"}) {
    SCOPED_TRACE(total);
    auto recommend = DataHandler_Film::DecodeFilmRecommend(Paged(total, {}));
    ASSERT_TRUE(recommend);
    EXPECT_FALSE(*recommend);
    auto episodes = DataHandler_Film::DecodeFilmsContentList(Paged(total, {}));
    ASSERT_TRUE(episodes);
    EXPECT_FALSE(*episodes);
    auto similar = DataHandler_Film::DecodeRecommendByType(Paged(total, {}));
    ASSERT_TRUE(similar);
    EXPECT_FALSE(*similar);
    // Hot, free and newest lists and the filtered list: an empty array.
    auto hot = DataHandler_Film::DecodeHotList(Paged(total, {kFilm}));
    ASSERT_TRUE(hot);
    // The reply does contain a film, so the empty result shows that a zero total wins over the
    // items in the array.
    EXPECT_TRUE(hot->empty());
  }
  // filtered and hot are the list sizes expected from the same reply. A refusing code such as 500
  // still decodes, into an empty list, and the text "0" is accepted as the code just like the
  // number 0.
  struct Case {
    const char* what;
    std::string reply;
    size_t filtered, hot;
  } cases[] = {
      {"code 500", Paged("2", {kFilm, kFilm}, "500"), 0, 0},
      {"code \"0\" as text", Paged("2", {kFilm, kFilm}, R"("0")"), 2, 2},
      {"two items", Paged("2", {kFilm, kFilm}), 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto filtered = DataHandler_Film::DecodeAssetList(c.reply);
    ASSERT_TRUE(filtered);
    EXPECT_EQ(filtered->size(), c.filtered);
    auto hot = DataHandler_Film::DecodeHotList(c.reply);
    ASSERT_TRUE(hot);
    ASSERT_EQ(hot->size(), c.hot);
    // The refused reply gives an empty list, so its first element must not be looked at.
    if (c.hot) {
      EXPECT_EQ((*hot)[0]->contentType, "1");
      EXPECT_EQ((*hot)[0]->type, AssetType::MOVIE);
    }
    auto plain = DataHandler_Film::DecodePlainList(c.reply);
    ASSERT_TRUE(plain);
    if (c.hot) {
      EXPECT_EQ((*plain)[0]->contentType, "") << "free and newest lists set no contentType";
    }
  }
}

// An empty list reaches the callback without a broadcast, and a failed decode reaches neither.
// Listeners to over can therefore rely on the callback having already handled a page with titles.
TEST(CatalogueDecoders, AFilteredListBroadcastsOverOnlyAfterACallbackWithItems) {
  EventBus bus;
  int overs = 0, calls = 0;
  std::vector<std::string> order;
  // The listener and the callback write to one shared vector, which lets the test check their
  // order as well as their counts.
  MsgKey::Listen(bus, MsgKey::over, &bus, [&] { ++overs; order.push_back("over"); });
  AssetsCallback callback = [&](const BaseAssetList&) { ++calls; order.push_back("callback"); };
  // Code 500 decodes to an empty list: the callback runs, so the screen can react, but over is
  // held back.
  CatalogueRequest::DeliverFiltered(DataHandler_Film::DecodeAssetList(Paged("2", {kFilm}, "500")), callback, &bus);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(overs, 0) << "a refused list broadcasts nothing";
  CatalogueRequest::DeliverFiltered(DataHandler_Read::DecodeAssetList(Paged(R"("0")", {})), callback, &bus);
  EXPECT_EQ(overs, 0);
  CatalogueRequest::DeliverFiltered(DataHandler_Film::DecodeAssetList(Paged("2", {kFilm, kFilm})), callback, &bus);
  EXPECT_EQ(overs, 1);
  // The first two callbacks belong to the empty lists. The last pair comes from the full list and
  // shows that over follows the callback.
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "callback", "callback", "over"}));
  CatalogueRequest::DeliverFiltered(DataHandler_Film::DecodeAssetList("not json"), callback, &bus);
  EXPECT_EQ(calls, 3) << "nothing at all for a reply that does not decode";
}

// Two policies are compared: category and zone lists drop an unreadable element and log it, while
// recommendation and title lists give up the whole reply.
TEST(CatalogueDecoders, CategoriesAndZonesSkipBadElementsWhereOtherListsEndTheDecode) {
  LogCapture log;
  const std::string category = R"({"id":1,"name":"电影","pid":"0","levels":"1","categoryType":"1"})";
  // The bad element stands between two good ones, so a result of 2 proves that decoding goes on
  // after it and does not just stop there.
  auto kinds = DataHandler_Film::DecodeAssetsType(Paged("3", {category, kBad, category}));
  ASSERT_TRUE(kinds);
  EXPECT_EQ(kinds->size(), 2u);
  EXPECT_TRUE(log.Contains("ExceptionCenter: 影视分类数据异常!"));
  auto zones = DataHandler_Film::DecodeFilmArea(Paged("3", {kZone, kBad, kZone}));
  // The outer optional is tested first because the inner one can be read only when the decode
  // succeeded.
  ASSERT_TRUE(zones && *zones);
  EXPECT_EQ((*zones)->size(), 2u);
  EXPECT_TRUE(log.Contains("ExceptionCenter: 影视分区数据异常!"));
  auto appZones = DataHandler_App::DecodeAPPArea(Paged("2", {kBad, kZone}));
  ASSERT_TRUE(appZones && *appZones);
  EXPECT_EQ((*appZones)->size(), 1u);
  EXPECT_TRUE(log.Contains("ExceptionCenter: APP分区数据异常!"));
  EXPECT_EQ(DataHandler_Read::DecodeReadArea(Paged("2", {kBad, kZone}))->value().size(), 1u);

  // The first element is readable, yet nothing is delivered: these decoders do not return the part
  // they had already read.
  EXPECT_FALSE(DataHandler_Film::DecodeFilmRecommend(Paged("2", {kRecommend, kBad})));
  EXPECT_FALSE(DataHandler_Film::DecodeAssetList(Paged("2", {kFilm, kBad})));
  EXPECT_FALSE(DataHandler_Film::DecodeHotList(Paged("2", {kBad})));
  EXPECT_FALSE(DataHandler_Read::DecodeReadRecommend(Paged("2", {kBad})));
  EXPECT_FALSE(DataHandler_App::DecodeAssetList(Paged("1", {kBad})));
}

TEST(CatalogueDecoders, AnEmptyZoneKeepsItsFilmItemsButIsNullForFictionAndApps) {
  LogCapture log;
  Data_AssetKind zone;
  // Seeds the zone with one asset, so that keeping the old items can be told from clearing them.
  zone.M_Assets = {std::make_shared<BaseAsset>()};
  for (const char* total : {"0", R"("0")"}) {
    // Returns true although nothing was read. An empty zone is a valid answer for films and leaves
    // M_Assets alone, where fiction and apps deliver null.
    EXPECT_TRUE(DataHandler_Film::DecodeAreaAsset(Paged(total, {}), zone));
    EXPECT_EQ(zone.M_Assets.size(), 1u) << "the film zone keeps what it had";
    auto read = DataHandler_Read::DecodeAreaAsset(Paged(total, {}));
    ASSERT_TRUE(read);
    EXPECT_FALSE(*read);
    auto app = DataHandler_App::DecodeAreaAsset(Paged(total, {}));
    ASSERT_TRUE(app);
    EXPECT_FALSE(*app);
  }
  EXPECT_TRUE(log.Contains("ExceptionCenter: 分区内容为空!"));
  // The size stays 1, so the new item replaces the seeded one and is not appended to it. contentId
  // comes from teleplayId "3", and the row's own text id "9" becomes the integer 9.
  EXPECT_TRUE(DataHandler_Film::DecodeAreaAsset(Paged("1", {kFilmZoneItem}), zone));
  ASSERT_EQ(zone.M_Assets.size(), 1u);
  EXPECT_EQ(zone.M_Assets[0]->contentId, "3");
  EXPECT_EQ(zone.M_Assets[0]->id, 9);
  // One unreadable row fails the whole zone, as in the title lists and unlike the list of zones
  // itself.
  EXPECT_FALSE(DataHandler_Film::DecodeAreaAsset(Paged("2", {kFilmZoneItem, kBad}), zone));
}

TEST(CatalogueDecoders, ATitleIsRemovedOnceFromItsOwnSimilarTitles) {
  BaseAssetList list;
  for (const char* name : {"别的", "星河远航", "星河远航 2", "星河远航"}) {
    auto a = std::make_shared<BaseAsset>();
    a->name = name;
    list.push_back(a);
  }
  // Only the first exact match goes. "星河远航 2" stays because the whole name is compared, the second
  // "星河远航" stays because the search ends after one removal, and the order of the rest is kept.
  CatalogueRequest::RemoveFirstNamed(list, "星河远航");
  std::vector<std::string> names;
  for (const auto& a : list) names.push_back(a->name);
  EXPECT_EQ(names, (std::vector<std::string>{"别的", "星河远航 2", "星河远航"}));
  // Category ids come as a comma-ended list, and the piece before the first comma is taken: "6,8,"
  // gives "6". An empty list gives an empty piece.
  EXPECT_EQ(CatalogueRequest::FirstPiece("6,8,"), "6");
  EXPECT_EQ(CatalogueRequest::FirstPiece(""), "");
}

TEST(CatalogueDecoders, FictionDetailStopsWithoutCodeOrChaptersAndSimilarTitlesIgnoreTheTotal) {
  {
    // Each block has its own LogCapture, so a message is looked for around the one call that
    // should have logged it.
    LogCapture log;
    EXPECT_FALSE(DataHandler_Read::DecodeReadInfo(R"({"code":0,"data":{"id":"1","name":"书"}})"));
    EXPECT_TRUE(log.Contains("阅读数据获取为空!"));
  }
  {
    LogCapture log;
    // The server's own message text must reach the log. Code and data alone would not tell a
    // maintainer why the chapters are missing.
    EXPECT_FALSE(DataHandler_Read::DecodeContents(R"({"code":"500","message":"章节服务维护中","data":null})"));
    EXPECT_TRUE(log.Contains("章节服务维护中"));
  }
  {
    LogCapture log;
    // A zero total delivers nothing at all for chapters, whereas the film episode decoder delivers
    // null for the same reply.
    EXPECT_FALSE(DataHandler_Read::DecodeContents(Paged("0", {})));
    EXPECT_TRUE(log.Contains("小说内容为空!"));
  }
  auto chapters = DataHandler_Read::DecodeContents(
      Paged("2", {R"({"id":"1","itemCode":"a","name":"第1章","contentUrl":"http://x/1.txt"})",
                  R"({"id":"2","itemCode":"b","name":"第2章","contentUrl":"http://x/2.txt"})"}));
  ASSERT_TRUE(chapters);
  EXPECT_EQ(chapters->size(), 2u);
  // Fiction gives an empty list here where the film counterpart gives null, so code that handles
  // both must check for each form.
  auto similar = DataHandler_Read::DecodeRecommendByType(Paged(R"("0")", {}));
  ASSERT_TRUE(similar) << "an empty similar list is still delivered";
  EXPECT_TRUE(similar->empty());
  // kBad would end the decode if it were read. The empty list shows that a zero total returns
  // before any element is touched.
  auto filtered = DataHandler_Read::DecodeAssetList(Paged(R"("0")", {kBad}));
  ASSERT_TRUE(filtered);
  EXPECT_TRUE(filtered->empty());
  EXPECT_EQ(DataHandler_Read::NewBody("3"), R"({"condition":{"categoryIds":"3"},"pageIndex":1,"pageSize":24})");
}

TEST(CatalogueDecoders, AppRecommendationsAndDetail) {
  LogCapture log;
  auto none = DataHandler_App::DecodeAPPRecommend(Paged(R"("0")", {}));
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_TRUE(log.Contains("ExceptionCenter: 当前分类内容为空!"));
  // The unknown array member is passed over and the absent publicityImgs leaves an empty list, so
  // the server may add or omit such members without breaking the detail.
  auto app = DataHandler_App::DecodeAPPContent(
      R"({"code":0,"data":{"id":4,"name":"天气晴","packageName":"com.x","unknownMember":[1,2],"iconUrl":"http://x/i.png"}})");
  ASSERT_TRUE(app);
  EXPECT_EQ((*app)->name, "天气晴");
  EXPECT_TRUE((*app)->publicityImgs.empty());
  EXPECT_FALSE(DataHandler_App::DecodeAPPContent(R"({"code":0,"data":{"id":"4","name":"天气晴"}})"))
      << "an id that is not a JSON integer fails the read";
  // This body pages with pageIndex, while other requests use pageNo. The exact text matters
  // because the reference server tests compare bodies as strings.
  EXPECT_EQ(DataHandler_App::AreaAssetBody("7"), R"({"condition":{"prefectureId":"7"},"pageIndex":1,"pageSize":500})");
}

TEST(CatalogueDecoders, TopicsKeepTheItemsThatReadAndTopicListsOpenAsTopics) {
  const std::string item = R"({"id":1,"contentId":"3","contentName":"片名","imgUrl":"http://x/p.jpg"})";
  const std::string noPicture = R"({"id":2,"contentId":"4","contentName":"无图"})";
  // The last argument is the kind of topic: 2 marks the contents as READ. The unreadable item sits
  // between two good ones, so two results show that it alone was dropped.
  auto topic = DataHandler_Special::DecodeSpecialInfo(
      R"({"code":0,"data":{"specialBackground":"http://x/bg.jpg","specialContentVoList":[)" + item + "," + noPicture +
          "," + item + "]}}",
      2);
  ASSERT_TRUE(topic);
  EXPECT_EQ((*topic)->coverUrl, "http://x/bg.jpg");
  ASSERT_EQ((*topic)->M_Contents.size(), 2u) << "the item without a picture is skipped";
  EXPECT_EQ((*topic)->M_Contents[0]->type, AssetType::READ);
  EXPECT_EQ((*topic)->M_Contents[0]->contentName, "片名");

  // A null content list is an empty topic and is delivered. Below, a null data, an absent list and
  // a background that is not text each deliver nothing.
  auto empty = DataHandler_Special::DecodeSpecialInfo(
      R"({"code":0,"data":{"specialBackground":"","specialContentVoList":null}})", 1);
  ASSERT_TRUE(empty);
  EXPECT_TRUE((*empty)->M_Contents.empty());
  LogCapture log;
  EXPECT_FALSE(DataHandler_Special::DecodeSpecialInfo(R"({"code":0,"data":null})", 1));
  EXPECT_TRUE(log.Contains("专题内容为空!"));
  EXPECT_FALSE(DataHandler_Special::DecodeSpecialInfo(R"({"code":0,"data":{"specialBackground":"x"}})", 1));
  EXPECT_FALSE(DataHandler_Special::DecodeSpecialInfo(
      R"({"code":0,"data":{"specialBackground":7,"specialContentVoList":[]}})", 1));

  auto none = DataHandler_Special::DecodeSpecialContentInfo(Paged(R"("0")", {}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  auto topics = DataHandler_Special::DecodeSpecialContentInfo(
      Paged("1", {R"({"id":"5","name":"书香假日","coverUrl":"http://x/c.jpg","category":2})"}));
  ASSERT_TRUE(topics);
  ASSERT_EQ(topics->size(), 1u);
  // "2" marks the entry as a topic and is not a copy of category: the film topics listed by the
  // reference server carry "2" as well. The category 2 shows in the type, READ.
  EXPECT_EQ((*topics)[0]->contentType, "2");
  EXPECT_EQ((*topics)[0]->contentId, "5");
  EXPECT_EQ((*topics)[0]->type, AssetType::READ);
}

// Messages use their own envelope with total and rows, and here code 1 means success where the
// paged replies use 0. A refusal or a zero total delivers null, while a wrongly typed or
// incomplete reply delivers nothing.
TEST(CatalogueDecoders, MessagesNeedIntegerCodeAndTotal) {
  const std::string row = R"({"id":1,"intervalTime":5,"content":"欢迎"})";
  auto messages = DataHandler_Message::DecodeMessage(R"({"code":1,"total":1,"rows":[)" + row + "]}");
  ASSERT_TRUE(messages && *messages);
  EXPECT_EQ((**messages)[0]->content, "欢迎");
  auto none = DataHandler_Message::DecodeMessage(R"({"code":1,"total":0,"rows":[],"message":"无消息"})");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  // total says 1, yet null is delivered: the code decides before the rows matter.
  auto refused = DataHandler_Message::DecodeMessage(R"({"code":0,"total":1,"rows":[],"message":"维护中"})");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(*refused);
  // The text "1" is refused here, although the film lists accept a code sent as text.
  EXPECT_FALSE(DataHandler_Message::DecodeMessage(R"({"code":"1","total":1,"rows":[)" + row + "]}"));
  EXPECT_FALSE(DataHandler_Message::DecodeMessage(R"({"code":1,"total":"1","rows":[)" + row + "]}"));
  EXPECT_FALSE(DataHandler_Message::DecodeMessage(R"({"code":1,"total":1,"rows":[{"id":1}]})"));
  EXPECT_EQ(DataHandler_Message::MessageBody(), R"({"pageIndex":1,"pageSize":100})");
}

// Letters, digits and the marks - _ . ~ pass unchanged, and the other characters tried become
// percent codes, so an id cannot add a path level or start a query. Dots stay as they are in
// "../../etc" once the slashes are encoded, but an id that is exactly ".." gets its dots encoded
// too, since it would otherwise read as a step up.
TEST(CatalogueDecoders, DetailIdsTravelAsOnePathSegment) {
  EXPECT_EQ(CatalogueRequest::PathSegment("12"), "12");
  EXPECT_EQ(CatalogueRequest::PathSegment("TP_0-1.x~"), "TP_0-1.x~");
  EXPECT_EQ(CatalogueRequest::PathSegment("../../etc"), "..%2F..%2Fetc");
  EXPECT_EQ(CatalogueRequest::PathSegment(".."), "%2E%2E");
  EXPECT_EQ(CatalogueRequest::PathSegment("1?a=b#c d"), "1%3Fa%3Db%23c%20d");
}

}  // namespace
}  // namespace mirel
