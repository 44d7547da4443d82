// The catalogue clients (films, fiction, apps, topics, messages) against the reference server:
// the path and body of every operation, what the demo catalogue decodes into, and that a
// failing or undecodable reply at any step calls nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CatalogueServerFixture.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Message.h"
#include "services/DataHandler_Read.h"
#include "services/DataHandler_Special.h"

namespace mirel {
namespace {

// Prefix added by Post and Get. The carousel message path lies outside it and is written out in
// full in its row.
constexpr const char* kOpen = "/api/open/portal/v1";

// Compared with the recorded request as exact strings, so member order and spacing in body count,
// not just the JSON value.
struct Step {
  std::string method, path, body;  // body "" for a GET
};

// One operation: the requests it sends in order, and how to start it. `start(done)` calls
// done() from inside the operation's callback after checking what was delivered.
struct Operation {
  const char* name;
  // In sending order. The fault test also uses this list to break each step in turn, so a chained
  // operation has to name all its requests.
  std::vector<Step> steps;
  std::function<void(const std::string& base, std::function<void()> done)> start;
};

// The body is taken as it stands and not parsed, so a misspelt literal shows up only as a mismatch
// with the recorded request.
Step Post(const std::string& path, const std::string& body) { return {"POST", kOpen + path, body}; }
Step Get(const std::string& path) { return {"GET", kOpen + path, ""}; }

// Sets only the id, which is what the expected prefectureId in the zone requests is taken from.
// The contents are left for the request to fill.
Data_AssetKindPtr Zone(const std::string& id) {
  auto zone = std::make_shared<Data_AssetKind>();
  zone->M_TargetId = id;
  return zone;
}

// rfind(base, 0) == 0 means that the address starts with base, so each picture must point at the
// server under test. An empty list passes, so callers that need titles check the size themselves.
void ExpectAll(const BaseAssetList& list, AssetType type, const std::string& base) {
  for (const auto& a : list) {
    EXPECT_EQ(a->type, type) << a->name;
    EXPECT_FALSE(a->name.empty());
    EXPECT_FALSE(a->contentId.empty()) << a->name;
    EXPECT_EQ(a->imgUrl.rfind(base, 0), 0u) << a->imgUrl;
  }
}

// Keeps the order of the reply, so comparing with a literal list checks the order as well as the
// names.
std::vector<std::string> Names(const AssetKindList& kinds) {
  std::vector<std::string> names;
  for (const auto& k : kinds) names.push_back(k->M_Name);
  return names;
}

// One table serves both the success test and the fault test, and is built on first use. Inside the
// callbacks a failed ASSERT returns before done(), so a wrong delivery also shows up as a callback
// count of 0 in the success test.
const std::vector<Operation>& Operations() {
  using V = std::vector<std::string>;
  static const std::vector<Operation> ops = {
      // ---- films ----------------------------------------------------------------------------
      {"film categories, top level",
       {Post("/category/TCategoryVoListAndPage",
             R"({"condition":{"categoryType":"1","name":"","oneCategoryId":"","levels":"1"},"pageNo":1,"pageSize":100})")},
       [](const std::string&, std::function<void()> done) {
         // The last two arguments are the level and the parent id. An absent parent leaves pid out
         // of the body altogether and does not send it empty.
         DataHandler_Film::GetAssetsType([done](const AssetKindList& kinds) {
           EXPECT_EQ(Names(kinds), (V{"电影", "电视剧", "动漫", "纪录片"}));
           for (const auto& k : kinds) EXPECT_EQ(k->M_Type, AssetType::MOVIE);
           EXPECT_EQ(kinds[0]->levels, "1");
           done();
         }, "1", std::nullopt);
       }},
      {"film categories, second level",
       {Post("/category/TCategoryVoListAndPage",
             R"({"condition":{"categoryType":"1","name":"","oneCategoryId":"","pid":"1"},"pageNo":1,"pageSize":100})")},
       [](const std::string&, std::function<void()> done) {
         // The reverse of the row above: with a parent and no level, pid is sent and levels is
         // left out.
         DataHandler_Film::GetAssetsType([done](const AssetKindList& kinds) {
           EXPECT_EQ(Names(kinds), (V{"动作", "喜剧", "爱情", "科幻"}));
           EXPECT_EQ(kinds[0]->pid, "1");
           done();
         }, std::nullopt, "1");
       }},
      {"film recommendations",
       {Post("/teleplay-recommend/getTeleplayRecommendVoPaged",
             R"({"condition":{"categoryId":"1","name":""},"pageNo":1,"pageSize":200})")},
       [](const std::string& base, std::function<void()> done) {
         // Delivers an optional list, so the callback checks for null before it looks at the
         // entries.
         DataHandler_Film::GetFilmRecommend("1", [base, done](const MaybeAssets& assets) {
           ASSERT_TRUE(assets);
           ASSERT_GE(assets->size(), 10u);
           EXPECT_EQ((*assets)[0]->contentType, "1");
           EXPECT_EQ((*assets)[0]->type, AssetType::MOVIE);
           // The banner may stand at any position, so the whole list is searched for one entry
           // whose contentType is "2"; the first entry is a film with "1".
           bool topic = false;
           for (const auto& a : *assets) topic = topic || a->contentType == "2";
           EXPECT_TRUE(topic) << "the category banner links a topic";
           done();
         });
       }},
      {"film zones",
       {Post("/teleplayPrefecture/getTeleplayPrefectureVoPaged",
             R"({"condition":{"categoryId":"1","name":""},"pageNo":1,"pageSize":200})")},
       [](const std::string&, std::function<void()> done) {
         // M_TargetId is the id that the zone contents request sends as prefectureId, which links
         // this operation to the next one.
         DataHandler_Film::GetFilmArea("1", [done](const MaybeKinds& zones) {
           ASSERT_TRUE(zones);
           EXPECT_EQ(Names(*zones), (V{"本周热门", "口碑之选"}));
           EXPECT_EQ((*zones)[0]->M_TargetId, "1");
           done();
         });
       }},
      {"film zone contents",
       {Post("/teleplayPrefectureContent/getTeleplayPrefectureContentVoPaged",
             R"({"condition":{"name":"","prefectureId":"1"},"pageNo":1,"pageSize":200})")},
       [](const std::string& base, std::function<void()> done) {
         // The callback holds its own copy of the shared pointer, so the zone is alive when the
         // reply comes and can be compared. The comparison is of pointers: a new zone with equal
         // contents would fail.
         auto zone = Zone("1");
         DataHandler_Film::GetAreaAsset(zone, [zone, base, done](const Data_AssetKindPtr& got) {
           ASSERT_EQ(got, zone) << "the zone itself comes back";
           EXPECT_EQ(got->M_Assets.size(), 10u) << "two rows of five";
           ExpectAll(got->M_Assets, AssetType::MOVIE, base);
           done();
         });
       }},
      {"film detail chain",
       {Get("/teleplay/getTeleplayInfo/1"),
        Post("/filmsContent/getFilmsContentVoPaged", R"({"condition":{"teleplayCode":"TP0001"},"pageNo":1,"pageSize":1000})"),
        Post("/teleplay/getTeleplayVoPaged", R"({"condition":{"categoryId":"1"},"pageIndex":1,"pageSize":5})")},
       [](const std::string& base, std::function<void()> done) {
         // Each step depends on the one before: the detail for id 1 supplies the code TP0001 that
         // asks for the episodes and the category 1 that asks for similar titles. The callback
         // runs once, after the last reply, with all three parts in place.
         DataHandler_Film::GetTeleplayInfoById("1", [base, done](const Data_FilmPtr& film) {
           ASSERT_TRUE(film);
           EXPECT_EQ(film->Name, "星河远航");
           // Id holds the film's code and not the number 1 that was used to ask for it.
           EXPECT_EQ(film->Id, "TP0001");
           ASSERT_EQ(film->M_Contents.size(), 1u);
           EXPECT_EQ(film->M_Contents[0]->M_Index, 0);
           EXPECT_EQ(film->M_Tjw.size(), 5u);
           // A film must not be offered as similar to itself.
           for (const auto& t : film->M_Tjw) EXPECT_NE(t->name, film->Name);
           ExpectAll(film->M_Tjw, AssetType::MOVIE, base);
           done();
         });
       }},
      {"film episodes",
       {Post("/filmsContent/getFilmsContentVoPaged", R"({"condition":{"teleplayCode":"TP0013"},"pageNo":1,"pageSize":1000})")},
       [](const std::string&, std::function<void()> done) {
         // Asks by film code directly, which is the second step of the detail chain on its own.
         DataHandler_Film::GetFilmsContentList("TP0013", [done](const MaybeFilmContents& episodes) {
           ASSERT_TRUE(episodes);
           ASSERT_EQ(episodes->size(), 4u);
           // M_Index counts from 0 in list order, while the episode names count from 1: the first
           // entry has index 0 and the name 第1集.
           for (int i = 0; i < 4; ++i) EXPECT_EQ((*episodes)[i]->M_Index, i);
           EXPECT_EQ((*episodes)[0]->Name, "第1集");
           done();
         });
       }},
      {"film filtered list",
       {Post("/teleplay/getTeleplayVoPaged", R"({"condition":{"categoryId":"6","xxx":""},"pageNo":1,"pageSize":4})")},
       [](const std::string& base, std::function<void()> done) {
         // The body is written by the caller and must arrive unchanged, even with a member such as
         // xxx. The null bus means that no over is sent; the paging tests cover the broadcast.
         DataHandler_Film::GetAssetList(R"({"condition":{"categoryId":"6","xxx":""},"pageNo":1,"pageSize":4})",
                                        [base, done](const BaseAssetList& list) {
                                          EXPECT_EQ(list.size(), 4u);
                                          ExpectAll(list, AssetType::MOVIE, base);
                                          done();
                                        },
                                        nullptr);
       }},
      {"film similar titles",
       {Post("/teleplay/getTeleplayVoPaged", R"({"condition":{"categoryId":"6"},"pageIndex":1,"pageSize":5})")},
       [](const std::string&, std::function<void()> done) {
         // Sends the same kind of body as the last step of the film chain, here for category 6,
         // and delivers an optional list.
         DataHandler_Film::GetRecommendByType("6", [done](const MaybeAssets& similar) {
           ASSERT_TRUE(similar);
           EXPECT_EQ(similar->size(), 5u);
           done();
         });
       }},
      {"film hot list",
       {Post("/teleplay/getTeleplayVoPaged",
             R"({"condition":{"amountOfPlay":"1","categoryId":"1"},"pageNo":1,"pageSize":24})")},
       [](const std::string& base, std::function<void()> done) {
         // The hot list is the one title list here whose entries must have contentType "1"; the
         // free and newest lists leave it empty.
         DataHandler_Film::GetHotFilmAssetList("1", "1", [base, done](const BaseAssetList& list) {
           EXPECT_GE(list.size(), 12u);
           ExpectAll(list, AssetType::MOVIE, base);
           for (const auto& a : list) EXPECT_EQ(a->contentType, "1");
           done();
         });
       }},
      {"film free list",
       {Post("/teleplay/getTeleplayVoPaged", R"({"condition":{"costTypes":"1","categoryId":"1"},"pageIndex":1,"pageSize":50})")},
       [](const std::string&, std::function<void()> done) {
         // The filter is sent as "1", but the titles carry their cost types as a comma-ended list,
         // so a match reads "1,".
         DataHandler_Film::GetFreeList("1", [done](const BaseAssetList& list) {
           EXPECT_FALSE(list.empty());
           for (const auto& a : list) EXPECT_EQ(a->costTypes, "1,") << a->name;
           done();
         });
       }},
      {"film newest list, every category",
       {Post("/teleplay/getTeleplayVoPaged", R"({"condition":{"categoryId":null},"pageIndex":1,"pageSize":24})")},
       [](const std::string&, std::function<void()> done) {
         // No category is sent as a JSON null and the member is kept, unlike pid and levels, which
         // are left out. The 24 titles fill the requested page.
         DataHandler_Film::GetNewList(std::nullopt, [done](const BaseAssetList& list) {
           EXPECT_EQ(list.size(), 24u);
           done();
         });
       }},
      // ---- fiction --------------------------------------------------------------------------
      {"fiction categories",
       {Post("/category/TCategoryVoListAndPage", R"({"condition":{"categoryType":"2","levels":"1"},"pageNo":1,"pageSize":100})")},
       [](const std::string&, std::function<void()> done) {
         // The fiction body holds only categoryType and levels. The empty name and oneCategoryId
         // of the film request are not sent, so the two bodies cannot be swapped.
         DataHandler_Read::GetAssetsType([done](const AssetKindList& kinds) {
           EXPECT_EQ(Names(kinds), (V{"玄幻", "都市", "历史"}));
           for (const auto& k : kinds) EXPECT_EQ(k->M_Type, AssetType::READ);
           done();
         }, "1", std::nullopt);
       }},
      {"fiction zones",
       {Post("/fictionPrefecture/getFictionPrefectureVoPaged", R"({"condition":{"categoryId":"16"},"pageNo":1,"pageSize":500})")},
       [](const std::string&, std::function<void()> done) {
         // The kind is not part of this request, so READ on the zones must be set on this side of
         // the connection by the fiction client.
         DataHandler_Read::GetReadArea("16", [done](const MaybeKinds& zones) {
           ASSERT_TRUE(zones);
           EXPECT_EQ(zones->size(), 2u);
           EXPECT_EQ((*zones)[0]->M_Type, AssetType::READ);
           done();
         });
       }},
      {"fiction recommendations",
       {Post("/fictionRecommend/getFictionRecommendVoPaged", R"({"condition":{"categoryId":"16"},"pageNo":1,"pageSize":500})")},
       [](const std::string&, std::function<void()> done) {
         // Follows the film recommendations but with its own path, no name in the condition and a
         // page size of 500.
         DataHandler_Read::GetReadRecommend("16", [done](const MaybeAssets& assets) {
           ASSERT_TRUE(assets);
           EXPECT_FALSE(assets->empty());
           EXPECT_EQ((*assets)[0]->type, AssetType::READ);
           done();
         });
       }},
      {"fiction zone contents",
       {Post("/fictionPrefectureContent/getFictionPrefectureContentVoPaged",
             R"({"condition":{"prefectureId":"9"},"pageNo":1,"pageSize":500})")},
       [](const std::string& base, std::function<void()> done) {
         // Zone 9 is a fiction zone, and its contents must come back marked READ in the same zone
         // object that was passed in.
         auto zone = Zone("9");
         DataHandler_Read::GetAreaAsset(zone, [zone, base, done](const Data_AssetKindPtr& got) {
           ASSERT_EQ(got, zone);
           EXPECT_FALSE(got->M_Assets.empty());
           ExpectAll(got->M_Assets, AssetType::READ, base);
           done();
         });
       }},
      {"fiction detail chain",
       {Get("/fiction/getFictionInfo/1"),
        Post("/fictionContent/getFictionContentPaged", R"({"condition":{"fictionCode":"FC0001"},"pageNo":1,"pageSize":1000})"),
        Post("/fiction/getFictionVoPaged", R"({"condition":{"categoryIds":"16"},"pageIndex":1,"pageSize":5})")},
       [](const std::string&, std::function<void()> done) {
         // Works like the film chain: the detail gives the code FC0001 for the chapters and the
         // category 16 for the similar titles. The filter member is categoryIds here, not
         // categoryId.
         DataHandler_Read::GetReadInfo("1", [done](const Data_ReadPtr& read) {
           ASSERT_TRUE(read);
           EXPECT_EQ(read->Name, "青云志异");
           ASSERT_EQ(read->M_Contents.size(), 4u);
           // Without this check the loop below would pass on an empty list and prove nothing.
           ASSERT_FALSE(read->M_Tjw.empty());
           for (const auto& t : read->M_Tjw) EXPECT_NE(t->name, read->Name) << "a fiction is not its own similar title";
           done();
         });
       }},
      {"fiction filtered list",
       {Post("/fiction/getFictionVoPaged", R"({"condition":{"categoryIds":"19","costTypes":""},"pageNo":1,"pageSize":24})")},
       [](const std::string& base, std::function<void()> done) {
         // The size is checked first because ExpectAll accepts an empty list. As for films, the
         // caller's body must pass through untouched.
         DataHandler_Read::GetAssetList(R"({"condition":{"categoryIds":"19","costTypes":""},"pageNo":1,"pageSize":24})",
                                        [base, done](const BaseAssetList& list) {
                                          EXPECT_GE(list.size(), 4u);
                                          ExpectAll(list, AssetType::READ, base);
                                          done();
                                        },
                                        nullptr);
       }},
      {"fiction free list",
       {Post("/fiction/getFictionVoPaged", R"({"condition":{"costTypes":"1","categoryIds":null},"pageIndex":1,"pageSize":50})")},
       [](const std::string&, std::function<void()> done) {
         // A missing category becomes a null categoryIds while the cost filter is still sent, so
         // free titles of every category are asked for.
         DataHandler_Read::GetFreeList(std::nullopt, [done](const BaseAssetList& list) {
           EXPECT_FALSE(list.empty());
           for (const auto& a : list) EXPECT_EQ(a->costTypes, "1,");
           done();
         });
       }},
      {"fiction newest list",
       {Post("/fiction/getFictionVoPaged", R"({"condition":{"categoryIds":"22"},"pageIndex":1,"pageSize":24})")},
       [](const std::string&, std::function<void()> done) {
         // Same body shape as NewBody in the decoder tests, with the category filled in and a page
         // of 24.
         DataHandler_Read::GetNewList("22", [done](const BaseAssetList& list) {
           EXPECT_GE(list.size(), 4u);
           done();
         });
       }},
      // ---- apps -----------------------------------------------------------------------------
      {"app categories",
       {Post("/app/getAppCategoryList", R"({"condition":{"categoryType":"4","levels":"1"},"pageNo":1,"pageSize":100})")},
       [](const std::string&, std::function<void()> done) {
         // The category type is "4" for apps, against "1" for films and "2" for fiction. Sending
         // the wrong one would ask for another catalogue's categories.
         DataHandler_App::GetAssetsType([done](const AssetKindList& kinds) {
           EXPECT_EQ(Names(kinds), (V{"影音", "游戏", "工具", "教育"}));
           for (const auto& k : kinds) EXPECT_EQ(k->M_Type, AssetType::APP);
           done();
         }, "1", std::nullopt);
       }},
      {"app recommendations",
       {Post("/appRecommend/appRecommendVoPaged", R"({"condition":{"categoryId":"25"},"pageNo":1,"pageSize":100})")},
       [](const std::string&, std::function<void()> done) {
         // An empty contentType is the rule for apps, where film recommendations use "1" or "2" to
         // tell titles from topics.
         DataHandler_App::GetAPPRecommend("25", [done](const MaybeAssets& assets) {
           ASSERT_TRUE(assets);
           EXPECT_FALSE(assets->empty());
           for (const auto& a : *assets) EXPECT_EQ(a->contentType, "") << "an app recommendation opens its app";
           done();
         });
       }},
      {"app zones",
       {Post("/appPrefecture/appPrefectureVoPaged", R"({"condition":{"categoryId":"25"},"pageNo":1,"pageSize":100})")},
       [](const std::string&, std::function<void()> done) {
         // Delivers null or a list like the other zone requests, so the optional is checked before
         // its size is read.
         DataHandler_App::GetAPPArea("25", [done](const MaybeKinds& zones) {
           ASSERT_TRUE(zones);
           EXPECT_EQ(zones->size(), 2u);
           done();
         });
       }},
      {"app zone contents",
       {Post("/appPrefecture/getAppPrefectureContentList", R"({"condition":{"prefectureId":"21"},"pageIndex":1,"pageSize":500})")},
       [](const std::string& base, std::function<void()> done) {
         // Unlike the other app lists this request pages with pageIndex, and its path sits under
         // appPrefecture and not under one of its own.
         auto zone = Zone("21");
         DataHandler_App::GetAreaAsset(zone, [zone, base, done](const Data_AssetKindPtr& got) {
           ASSERT_EQ(got, zone);
           EXPECT_FALSE(got->M_Assets.empty());
           ExpectAll(got->M_Assets, AssetType::APP, base);
           done();
         });
       }},
      {"app detail",
       {Get("/app/TApp/1")},
       [](const std::string& base, std::function<void()> done) {
         // A single GET with no chain behind it, unlike the film and fiction details. The id is
         // part of the path, and the delivered id is an integer.
         DataHandler_App::GetAPPContent("1", [base, done](const Data_APPPtr& app) {
           ASSERT_TRUE(app);
           EXPECT_EQ(app->id, 1);
           EXPECT_EQ(app->name, "星光影院");
           EXPECT_EQ(app->packageName, "com.mirel.demo.starcinema");
           ASSERT_EQ(app->publicityImgs.size(), 2u);
           // The publicity pictures must also start with the server's address, the same rule that
           // ExpectAll applies to imgUrl.
           EXPECT_EQ(app->publicityImgs[0].rfind(base, 0), 0u);
           done();
         });
       }},
      {"app filtered list",
       {Post("/app/TAppPaged", R"({"condition":{"categoryId":"26"},"pageNo":1,"pageSize":24})")},
       [](const std::string& base, std::function<void()> done) {
         // Filters by categoryId, as the film list does, where fiction uses categoryIds.
         DataHandler_App::GetAssetList(R"({"condition":{"categoryId":"26"},"pageNo":1,"pageSize":24})",
                                       [base, done](const BaseAssetList& list) {
                                         EXPECT_GE(list.size(), 3u);
                                         ExpectAll(list, AssetType::APP, base);
                                         done();
                                       },
                                       nullptr);
       }},
      // ---- topics and messages --------------------------------------------------------------
      {"topic",
       {Get("/special/getSpecialInfo/1")},
       [](const std::string& base, std::function<void()> done) {
         // The second argument, 1, is the topic's kind and is not sent in the request. It only
         // decides that the contents are marked MOVIE, as 2 makes them READ in the decoder test.
         DataHandler_Special::GetSpecialInfo("1", 1, [base, done](const Data_SpecialPtr& topic) {
           ASSERT_TRUE(topic);
           EXPECT_EQ(topic->coverUrl.rfind(base, 0), 0u);
           EXPECT_EQ(topic->M_Contents.size(), 6u);
           ExpectAll(topic->M_Contents, AssetType::MOVIE, base);
           done();
         });
       }},
      {"topic list",
       {Post("/special/getSpecialListPage", R"({"condition":{"orderByType":"1"},"pageNo":1,"pageSize":3})")},
       [](const std::string& base, std::function<void()> done) {
         // The argument travels as orderByType, and the page size of 3 matches a row of three.
         // Each entry carries "2", so opening it leads to a topic and not to a title.
         DataHandler_Special::GetSpecialContentInfo("1", [base, done](const BaseAssetList& topics) {
           EXPECT_EQ(topics.size(), 3u) << "a row of three topics";
           for (const auto& t : topics) EXPECT_EQ(t->contentType, "2");
           ExpectAll(topics, AssetType::MOVIE, base);  // the first row lists film topics
           done();
         });
       }},
      {"carousel messages",
       {{"POST", "/web-carouselMessage/getCarouselMessageList", R"({"pageIndex":1,"pageSize":100})"}},
       [](const std::string&, std::function<void()> done) {
         // Written as a plain Step because Post would add the prefix that this path does not have.
         // The request takes no argument and its body is fixed.
         DataHandler_Message::GetMessage([done](const std::optional<MessageList>& messages) {
           ASSERT_TRUE(messages);
           ASSERT_EQ(messages->size(), 3u);
           EXPECT_GT((*messages)[0]->intervalTime, 0);
           EXPECT_FALSE((*messages)[0]->content.empty());
           done();
         });
       }},
  };
  return ops;
}

class CatalogueRequests : public CatalogueServerFixture {
 protected:
  // Starts `op`, runs the transport to the end; how many times its callback ran.
  int Run(const Operation& op) {
    // The count lives on this stack frame and the callback refers to it, so Drain() must complete
    // the whole chain before the return.
    int calls = 0;
    op.start(Base(), [&calls] { ++calls; });
    Drain();
    return calls;
  }
};

TEST_F(CatalogueRequests, EachOperationSendsItsPathsAndBodiesAndDeliversTheDemoCatalogue) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    // Drops requests left from an earlier operation, so that the comparison below sees only what
    // this one sends.
    TakeSeen();
    // Exactly one call, even for the three-step chains: a partly filled film or fiction must not
    // be delivered early.
    EXPECT_EQ(Run(op), 1) << "the callback runs exactly once";
    auto seen = TakeSeen(op.steps.size());
    // Stops here on a different count, because the loop uses the same index for the recorded
    // requests and the expected steps.
    ASSERT_EQ(seen.size(), op.steps.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].method, op.steps[i].method);
      EXPECT_EQ(seen[i].path, op.steps[i].path);
      EXPECT_EQ(seen[i].body, op.steps[i].body);
    }
  }
}

// Tries each step of each operation with each kind of fault. A caller therefore gets either the
// complete result or no callback at all, and cannot count on being told of a failure.
TEST_F(CatalogueRequests, AFailingOrUndecodableReplyAtAnyStepCallsNothing) {
  for (const Operation& op : Operations()) {
    for (size_t step = 0; step < op.steps.size(); ++step) {
      for (const char* fault : {"500", "malformed", "truncated"}) {
        SCOPED_TRACE(std::string(op.name) + ", step " + std::to_string(step + 1) + ": " + fault);
        // Only the path of this step is broken, so in a chain the earlier steps still succeed and
        // the failure falls exactly where it is meant to.
        Fault(op.steps[step].path, fault);
        TakeSeen();
        EXPECT_EQ(Run(op), 0);
        // With the second of three steps failing, two requests must be seen: the first, which
        // worked, and the one that failed. A third would mean that the chain ran on without its
        // data.
        EXPECT_EQ(TakeSeen(step + 1).size(), step + 1) << "the chain stops at the failing step";
        // Must come before the next round. A fault left in place would stop a later chain at the
        // wrong step.
        ClearFaults();
      }
    }
  }
  // Shows that the silence above came from the faults: the same operation delivers again when they
  // are cleared, so a server that had simply died would be noticed.
  EXPECT_EQ(Run(Operations().front()), 1) << "the server answers again once the faults are gone";
}

}  // namespace
}  // namespace mirel
