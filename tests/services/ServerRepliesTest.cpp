// The records decode the reference server's real replies: every element of each list builds
// under the strictest rule its list may have (a failing element would end the decode), and the
// fields the panels rely on are filled.
#include <gtest/gtest.h>

#include <string>

#include "../server/ServerFixture.h"
#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"
#include "services/BaseAssetFillings.h"
#include "services/Data_APP.h"
#include "services/Data_AssetKind.h"
#include "services/Data_Film.h"
#include "services/Data_Ktv.h"
#include "services/Data_Message.h"
#include "services/Data_Read.h"
#include "services/Data_Special.h"
#include "services/RecordList.h"

namespace mirel {
namespace {

// Prefix of the paths that Post and GetPath take; requests elsewhere go through Client() directly.
constexpr const char* kOpen = "/api/open/portal/v1";

// Sends requests to the running reference server and hands back parsed replies. A transport
// failure, a status other than 200 or a body that is not JSON is recorded as a test failure
// together with the path.
class ServerReplies : public ServerFixture {
 protected:
  // The reply parsed; the document stays alive with the fixture.
  JsonValue Post(const std::string& path, const std::string& body) {
    auto res = Client().Post((kOpen + path).c_str(), body, "application/json");
    return Keep(res, path);
  }
  JsonValue GetPath(const std::string& path) {
    auto res = Client().Get((kOpen + path).c_str());
    return Keep(res, path);
  }
  // One page large enough to hold the whole demo list, so that every element is built. The
  // condition is pasted in as JSON and must be an object text such as {}.
  static std::string Page(const std::string& condition) {
    return R"({"condition":)" + condition + R"(,"pageNo":1,"pageSize":1000})";
  }

 private:
  JsonValue Keep(const httplib::Result& res, const std::string& path) {
    EXPECT_TRUE(res) << path;
    // Without a reply there is no body to read; the empty value lets the test go on to fail in its
    // own checks.
    if (!res) return {};
    EXPECT_EQ(res->status, 200) << path;
    docs_.push_back(JsonDocument::Parse(res->body));
    EXPECT_TRUE(docs_.back().Ok()) << path << ": " << res->body.substr(0, 200);
    return docs_.back().Root();
  }
  // One document per reply, kept until the fixture goes, because the returned JsonValue is a view
  // into it.
  std::vector<JsonDocument> docs_;
};

// Builds every element of data.data with `build`, stopping at the first failure; returns them.
template <typename Build>
auto BuildAll(const JsonValue& reply, Build build) {
  // Paged replies wrap twice: the outer data holds the page, the inner one its array of elements.
  JsonValue items = reply["data"]["data"];
  EXPECT_TRUE(items.IsArray()) << reply.ToJson().substr(0, 200);
  // StopDecode lets the first JsonError out of the test body, which GoogleTest reports as a
  // failure. A single bad element is thus enough to fail the test.
  auto records = RecordList::Build(items, ElementFailure::StopDecode,
                                   [&](const JsonValue& item, int index) { return build(item, index); });
  // Without this check an empty list would pass with no element ever built.
  EXPECT_FALSE(records.empty()) << "the demo catalogue has items here";
  return records;
}

TEST_F(ServerReplies, FilmListsBuildEveryItemWithItsCategoryGroup) {
  // The same list without a condition and with two values of amountOfPlay; the records must be
  // complete in each of them.
  for (const char* condition : {"{}", R"({"amountOfPlay":"1"})", R"({"amountOfPlay":"2"})"}) {
    auto films = BuildAll(Post("/teleplay/getTeleplayVoPaged", Page(condition)),
                          [](const JsonValue& item, int) { return BaseAssetFillings::HotFilm(item); });
    for (const BaseAssetPtr& film : films) {
      // The content id is the numeric id written in decimal, 12 giving "12".
      EXPECT_EQ(film->contentId, std::to_string(film->id));
      EXPECT_FALSE(film->name.empty());
      EXPECT_FALSE(film->imgUrl.empty());
      EXPECT_FALSE(film->categoryId.empty()) << film->name;
      EXPECT_FALSE(film->costTypes.empty()) << film->name;
    }
  }
}

TEST_F(ServerReplies, RecommendationsOfEveryKindBuild) {
  struct Case {
    const char* path;
    BaseAssetPtr (*build)(const JsonValue&);
  };
  // The three builders share one signature, so a plain function pointer selects the one that
  // belongs to each path.
  for (const Case& c : {Case{"/teleplay-recommend/getTeleplayRecommendVoPaged", BaseAssetFillings::FilmRecommendation},
                        Case{"/fictionRecommend/getFictionRecommendVoPaged", BaseAssetFillings::ReadRecommendation},
                        Case{"/appRecommend/appRecommendVoPaged", BaseAssetFillings::AppRecommendation}}) {
    SCOPED_TRACE(c.path);
    auto items = BuildAll(Post(c.path, Page("{}")), [&](const JsonValue& item, int) { return c.build(item); });
    for (const BaseAssetPtr& item : items) {
      // An activity tile opens a page, not a content, and may name none.
      bool activity = !item->contentType.empty() && item->contentType != "1";
      // Only a contentType that is filled and differs from "1" exempts the item; with an empty
      // contentType an id is still required.
      if (!activity) {
        EXPECT_FALSE(item->contentId.empty()) << item->name;
      }
      EXPECT_FALSE(item->imgUrl.empty()) << item->name;
    }
  }
}

TEST_F(ServerReplies, FictionAndAppListsBuild) {
  // One reply is built three times, since the list, the filtered view and the similar titles each
  // have their own builder for the same elements.
  JsonValue fiction = Post("/fiction/getFictionVoPaged", Page("{}"));
  BuildAll(fiction, [](const JsonValue& item, int) { return BaseAssetFillings::ReadListItem(item); });
  BuildAll(fiction, [](const JsonValue& item, int) { return BaseAssetFillings::ReadFilteredItem(item); });
  BuildAll(fiction, [](const JsonValue& item, int) { return BaseAssetFillings::ReadSimilarItem(item); });
  BuildAll(Post("/app/TAppPaged", Page("{}")),
           [](const JsonValue& item, int) { return BaseAssetFillings::AppFilteredItem(item); });
}

TEST_F(ServerReplies, CategoriesZonesAndZoneContentsBuild) {
  auto categories = BuildAll(Post("/category/TCategoryVoListAndPage", Page(R"({"categoryType":"1"})")),
                             [](const JsonValue& item, int) { return Data_AssetKind::Category(item, AssetType::MOVIE); });
  // The levels come from the reply, so an empty list would mean that the category lost its
  // children in decoding.
  EXPECT_FALSE(categories.front()->levels.empty());
  struct Case {
    const char* zones;
    const char* contents;
    BaseAssetPtr (*build)(const JsonValue&);
  };
  // Each case works in two steps: list the zones, then ask for the contents of the first zone by
  // its id.
  for (const Case& c : {Case{"/teleplayPrefecture/getTeleplayPrefectureVoPaged",
                             "/teleplayPrefectureContent/getTeleplayPrefectureContentVoPaged", BaseAssetFillings::FilmZoneContent},
                        Case{"/fictionPrefecture/getFictionPrefectureVoPaged",
                             "/fictionPrefectureContent/getFictionPrefectureContentVoPaged", BaseAssetFillings::ReadZoneContent},
                        Case{"/appPrefecture/appPrefectureVoPaged", "/appPrefecture/getAppPrefectureContentList",
                             BaseAssetFillings::AppZoneContent}}) {
    SCOPED_TRACE(c.zones);
    // MOVIE is passed for the fiction and app zones too; only M_TargetId of the result is used
    // here, to ask for the contents.
    auto zones = BuildAll(Post(c.zones, Page("{}")),
                          [](const JsonValue& item, int) { return Data_AssetKind::Zone(item, AssetType::MOVIE); });
    // The id is closed with its own quote and brace: for zone 5 the condition reads
    // {"prefectureId":"5"}.
    auto contents = BuildAll(Post(c.contents, Page(R"({"prefectureId":")" + zones.front()->M_TargetId + "\"}")),
                             [&](const JsonValue& item, int) { return c.build(item); });
    EXPECT_FALSE(contents.front()->contentId.empty());
  }
}

TEST_F(ServerReplies, AFilmDetailAndItsEpisodesBuild) {
  // The detail sits directly under data, one level higher than in the paged lists.
  Data_Film film(GetPath("/teleplay/getTeleplayInfo/1")["data"]);
  EXPECT_FALSE(film.Id.empty());
  EXPECT_FALSE(film.towCategory.empty());
  EXPECT_GT(film.Grade, 0.0f);
  // The episodes are asked for with the Id decoded from the detail, so the test also shows that
  // this Id is the one the server knows.
  auto episodes = BuildAll(Post("/filmsContent/getFilmsContentVoPaged", Page(R"({"teleplayCode":")" + film.Id + "\"}")),
                           [](const JsonValue& item, int index) { return Data_FilmContent(index, item); });
  for (size_t i = 0; i < episodes.size(); ++i) {
    // M_Index is the position in the reply counted from 0, not a number read from the element.
    EXPECT_EQ(episodes[i].M_Index, static_cast<int>(i));
    EXPECT_FALSE(episodes[i].contentCode.empty());
  }
}

TEST_F(ServerReplies, AFictionDetailAndItsChaptersBuildWhole) {
  // Opened before the first decode, so that the final count covers the detail as well as all
  // chapters.
  LogCapture log;
  Data_Read read(GetPath("/fiction/getFictionInfo/1")["data"]);
  EXPECT_FALSE(read.Id.empty());
  EXPECT_FALSE(read.CategoryIds.empty());
  auto chapters = BuildAll(Post("/fictionContent/getFictionContentPaged", Page(R"({"fictionCode":")" + read.Id + "\"}")),
                           [](const JsonValue& item, int index) { return Data_ReadContent(item, index); });
  for (const Data_ReadContent& chapter : chapters) EXPECT_FALSE(chapter.ContentUrl.empty());
  EXPECT_EQ(log.Count(LogLevel::Debug), 0u) << "no member was missing";
}

TEST_F(ServerReplies, AnAppDetailReadsByName) {
  Data_APPPtr app = Data_APP::FromJson(GetPath("/app/TApp/1")["data"]);
  EXPECT_EQ(app->id, 1);
  EXPECT_FALSE(app->packageName.empty());
  EXPECT_FALSE(app->publicityImgs.empty());
}

TEST_F(ServerReplies, TopicsTheirItemsAndMessagesBuild) {
  auto topics = BuildAll(Post("/special/getSpecialListPage", Page(R"({"orderByType":"1"})")),
                         [](const JsonValue& item, int) { return BaseAssetFillings::TopicListItem(item); });
  // The topic's contentId from the list serves as the path segment of its detail.
  JsonValue data = GetPath("/special/getSpecialInfo/" + topics.front()->contentId)["data"];
  Data_Special topic(data);
  EXPECT_FALSE(topic.coverUrl.empty());
  // The items of a topic lie inside the detail and not in a page, hence the direct call to Build.
  // The builder also needs the type of the topic they belong to.
  auto items = RecordList::Build(data["specialContentVoList"], ElementFailure::StopDecode,
                                 [&](const JsonValue& item, int) { return BaseAssetFillings::TopicContent(item, topics.front()->type); });
  EXPECT_FALSE(items.empty());

  // This path lies outside the portal prefix and its reply keeps the elements under rows, so
  // neither Post nor BuildAll fits.
  auto res = Client().Post("/web-carouselMessage/getCarouselMessageList", R"({"pageIndex":1,"pageSize":100})",
                           "application/json");
  // Stops the test here, because the next line reads the body through res.
  ASSERT_TRUE(res);
  JsonDocument doc = JsonDocument::Parse(res->body);
  auto messages = RecordList::Build(doc.Root()["rows"], ElementFailure::StopDecode,
                                    [](const JsonValue& item, int) { return Data_Message(item); });
  ASSERT_FALSE(messages.empty());
  EXPECT_GT(messages.front().intervalTime, 0);
}

TEST_F(ServerReplies, KaraokeSongsBuildAsListItemsAndAsSongs) {
  JsonValue songs = Post("/portableMusic/getPortableMusicVoPaged", Page("{}"));
  // Songs go through the film list builder without a failure, so their list elements carry the
  // members it requires.
  BuildAll(songs, [](const JsonValue& item, int) { return BaseAssetFillings::FilmListItem(item); });
  Data_Ktv song(GetPath("/portableMusic/getPortableMusicInfo/1")["data"]);
  EXPECT_FALSE(song.ContentUrl.empty());
  EXPECT_FALSE(song.LyricUrl.empty());
}

}  // namespace
}  // namespace mirel
