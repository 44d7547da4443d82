// Every catalogue and user path of the portal, with the body the portal sends, checked for its
// envelope and for the JSON types of the members the portal's records read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerFixture.h"

namespace mirel {
namespace {

// JSON kinds a check can demand. Int is narrower than Number: 3 satisfies both, 3.0 only Number,
// and the text "3" neither. StringOrNull allows a null value but not a missing key, because the
// loop asserts that the pointer exists before it looks at the type.
enum class Type { String, Int, Number, Null, StringOrNull, Array, Object };
// Decides whether the request carries the bearer token. With None no header is added, so such a
// case also shows that the path answers without a login.
enum class Auth { None, User };
// Selects the envelope rules. Portal replies signal success with code 0 and carry a text msg and a
// data member; the Carousel reply signals success with code 1 and holds total and rows at its top
// level.
enum class Family { Portal, Carousel };

// One expectation on a reply: a place and the JSON kind found there. Values are not compared, so
// changed catalogue texts do not break a check, but a number turned into text does.
struct Check {
  // A JSON Pointer: steps from the root, each led by a slash, where a number picks an array
  // element. "/data/data/0/id" is the id of the first row on the page. A non-empty pointer without
  // the leading slash makes the library throw when the loop builds it.
  std::string pointer;
  Type type;
};

// One request with its expected reply. The table fills these fields by position, so a field added
// or moved here means changing each row of the table as well.
struct PathCase {
  const char* method;
  std::string path;
  // The GET branch does not read this field. For a POST, nullptr and "" end up as the same empty
  // payload with a JSON content type.
  const char* body;  // nullptr: no body
  Auth auth;
  Family family;
  // May be empty: the status and the envelope are still checked then, which suits actions that
  // return nothing of interest in data.
  std::vector<Check> checks;
};

// Serves the failure messages only. A new Type needs a case here and in HasType; neither switch
// has a default, so compilers that warn about unhandled enumerators can point to both.
const char* TypeName(Type t) {
  switch (t) {
    case Type::String: return "string";
    case Type::Int: return "integer";
    case Type::Number: return "number";
    case Type::Null: return "null";
    case Type::StringOrNull: return "string or null";
    case Type::Array: return "array";
    case Type::Object: return "object";
  }
  // Reached only for a value outside the cases above, and it keeps the function from ending
  // without a return.
  return "?";
}

// Tests the kind exactly, with no conversion: 12 sent as text fails Int, and a bare 12 fails
// String. The difference matters because ids come in both forms. The table wants /data/id as
// String for a teleplay but as Int for an app, and a check copied from one case to another may
// need its type changed.
bool HasType(const nlohmann::ordered_json& v, Type t) {
  switch (t) {
    case Type::String: return v.is_string();
    // True for signed and unsigned integers, false for floating-point values, even whole ones such
    // as 2.0.
    case Type::Int: return v.is_number_integer();
    case Type::Number: return v.is_number();
    case Type::Null: return v.is_null();
    case Type::StringOrNull: return v.is_string() || v.is_null();
    case Type::Array: return v.is_array();
    case Type::Object: return v.is_object();
  }
  // A Type without a case fails its check instead of passing unnoticed.
  return false;
}

// Members of the general recommendation item, first element of a page.
std::vector<Check> RecommendChecks() {
  // Index 0 means the page must hold at least one row: an empty page fails on the missing element
  // rather than passing for want of data. Note the mix in one row, where id and location are
  // integers while categoryId and contentId are text.
  return {{"/data/totalCount", Type::Int},        {"/data/data/0/id", Type::Int},
          {"/data/data/0/categoryId", Type::String}, {"/data/data/0/location", Type::Int},
          {"/data/data/0/name", Type::String},     {"/data/data/0/imgUrl", Type::String},
          {"/data/data/0/contentId", Type::String}, {"/data/data/0/contentName", Type::String},
          {"/data/data/0/categoryName", Type::String}, {"/data/data/0/contentType", Type::String}};
}

// Shared by the general category list and the app category list. The parent reference pid and
// levels are text here, although id is a number.
std::vector<Check> CategoryChecks() {
  return {{"/data/data/0/id", Type::Int}, {"/data/data/0/name", Type::String}, {"/data/data/0/pid", Type::String},
          {"/data/data/0/levels", Type::String}, {"/data/data/0/categoryType", Type::String}};
}

// Used for the zone lists of films, fiction, apps and songs, which need only a count, an id and a
// name.
std::vector<Check> ZoneChecks() {
  return {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::Int}, {"/data/data/0/name", Type::String}};
}

// The picture argument is the complete pointer, not just a member name, because the lists differ
// there: films and songs use posterUrl, fiction uses coverUrl. The id is an integer in these
// lists, whereas the info paths for the same three kinds return it as text.
std::vector<Check> PosterListChecks(const std::string& picture) {
  return {{"/data/totalCount", Type::Int},         {"/data/data/0/id", Type::Int},
          {"/data/data/0/name", Type::String},     {picture, Type::String},
          {"/data/data/0/categoryNames", Type::String}, {"/data/data/0/categoryIds", Type::String},
          {"/data/data/0/costTypes", Type::String}};
}

// Builds the checks for one song object wherever it sits in a reply. The argument is the pointer
// to that object without a trailing slash: "/data/data/0" yields "/data/data/0/singer", and
// "/data/musicList/0" yields "/data/musicList/0/singer".
std::vector<Check> MusicChecks(const std::string& at) {
  std::vector<Check> out;
  // The vector type is spelled out because a bare nested brace list gives the loop nothing to
  // deduce a pair from. The temporary lives until the loop ends, and the names in it are string
  // literals, so the pointers stay valid.
  for (auto [member, type] : std::vector<std::pair<const char*, Type>>{
           {"likeFlag", Type::String}, {"id", Type::Int}, {"name", Type::String}, {"singer", Type::String},
           {"singerCode", Type::String}, {"contentUrl", Type::String}, {"lyricUrl", Type::String},
           {"posterUrl", Type::String}, {"contentCode", Type::String}, {"channelType", Type::String}}) {
    // Starting from the std::string makes each plus a concatenation; two bare character pointers
    // could not be added.
    out.push_back({at + "/" + member, type});
  }
  return out;
}

// Adds nothing to ServerFixture; the derived class only gives the suite the name under which it is
// reported and filtered.
class PortalPathsTest : public ServerFixture {};

// Sends the whole table in order within a single test, because the user cases form a sequence.
// Songs are requested before the desk is listed, likes are set before they are read, watch records
// and a favourite are added before their lists are fetched, and the clearing calls come near the
// end. Sorting the rows or moving a delete forward could leave a list empty, and its index 0
// checks would then fail. An ASSERT that fails ends the test, so the cases after it are not sent.
TEST_F(PortalPathsTest, EveryPathAnswersItsEnvelopeWithTheMemberTypesTheRecordsRead) {
  // Obtained once, so the cases marked User act as the same user and see what earlier ones stored.
  // The same number appears again in the body of watchRecord/delAll; change both together.
  const std::string token = TokenFor("13900000001");
  // Prefix of the open paths. Most are called without a token, but two are sent with one: the song
  // list V2, and the second request for teleplay 2, which follows the saving of that title as a
  // favourite.
  const std::string o = "/api/open/portal/v1";
  // Prefix of the user's own paths; each case built on it uses Auth::User. The carousel path
  // starts with neither prefix.
  const std::string u = "/api/portal/v1";

  // Bodies vary on purpose of coverage: paging comes as pageNo or pageIndex, as numbers or as
  // text, and filters may be null, empty or left out. Member names must match the JSON letter for
  // letter, including spellings such as costTypeNams, dowloadUrl and towCategory. Some rows depend
  // on particular catalogue data: teleplay 14 must have a null towCategory, and the second episode
  // of TP0013 a null shortUrl while the first has text. Those keys have to be sent as null, since
  // leaving them out counts as missing.
  const std::vector<PathCase> cases = {
      // Home and shared categories.
      {"POST", o + "/homeRecommend/getHomeRecommendVoPaged", R"({"condition":{"":""},"pageNo":1,"pageSize":200})",
       Auth::None, Family::Portal,
       {{"/data/data/0/id", Type::Int}, {"/data/data/0/type", Type::Int}, {"/data/data/0/plateLocation", Type::Int},
        {"/data/data/0/contentType", Type::String}, {"/data/data/0/imgUrl", Type::String},
        {"/data/data/0/location", Type::Int}, {"/data/data/0/categoryName", Type::String}}},
      {"POST", o + "/category/TCategoryVoListAndPage",
       R"({"condition":{"categoryType":"1","name":"","oneCategoryId":"","levels":"1"},"pageNo":1,"pageSize":100})",
       Auth::None, Family::Portal, CategoryChecks()},
      {"POST", o + "/category/TCategoryVoListAndPage", R"({"condition":{"categoryType":"2","levels":"1"},"pageNo":1,"pageSize":100})",
       Auth::None, Family::Portal, CategoryChecks()},
      {"POST", o + "/category/TCategoryVoListAndPage", R"({"condition":{"categoryType":"3"},"pageNo":1,"pageSize":50})",
       Auth::None, Family::Portal, CategoryChecks()},
      {"POST", o + "/category/TCategoryVoListAndPage", R"({"condition":{"categoryType":"5","levels":"1"},"pageNo":1,"pageSize":50})",
       Auth::None, Family::Portal, CategoryChecks()},
      // Films.
      {"POST", o + "/teleplay-recommend/getTeleplayRecommendVoPaged", R"({"condition":{"categoryId":"1","name":""},"pageNo":1,"pageSize":200})",
       Auth::None, Family::Portal, RecommendChecks()},
      {"POST", o + "/teleplayPrefecture/getTeleplayPrefectureVoPaged", R"({"condition":{"categoryId":"1","name":""},"pageNo":1,"pageSize":200})",
       Auth::None, Family::Portal, ZoneChecks()},
      {"POST", o + "/teleplayPrefectureContent/getTeleplayPrefectureContentVoPaged",
       R"({"condition":{"name":"","prefectureId":"1"},"pageNo":1,"pageSize":200})", Auth::None, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::Int}, {"/data/data/0/contentName", Type::String},
        {"/data/data/0/teleplayId", Type::String}, {"/data/data/0/posterUrl", Type::String}}},
      {"GET", o + "/teleplay/getTeleplayInfo/2", nullptr, Auth::None, Family::Portal,
       {{"/data/id", Type::String}, {"/data/teleplayCode", Type::String}, {"/data/name", Type::String},
        {"/data/synopsis", Type::String}, {"/data/posterUrl", Type::String}, {"/data/grade", Type::String},
        {"/data/lableIds", Type::String}, {"/data/categoryIds", Type::String}, {"/data/costTypes", Type::String},
        {"/data/director", Type::String}, {"/data/protagonist", Type::String}, {"/data/region", Type::String},
        {"/data/showEpoch", Type::String}, {"/data/language", Type::String}, {"/data/spell", Type::String},
        {"/data/lableNames", Type::String}, {"/data/costTypeNams", Type::String}, {"/data/categoryNames", Type::String},
        {"/data/towCategory", Type::StringOrNull}, {"/data/collectStatus", Type::String},
        {"/data/showContentName", Type::String}, {"/data/channelType", Type::String}}},
      {"GET", o + "/teleplay/getTeleplayInfo/14", nullptr, Auth::None, Family::Portal, {{"/data/towCategory", Type::Null}}},
      {"POST", o + "/filmsContent/getFilmsContentVoPaged", R"({"condition":{"teleplayCode":"TP0013"},"pageNo":1,"pageSize":1000})",
       Auth::None, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::String}, {"/data/data/0/contentCode", Type::String},
        {"/data/data/0/name", Type::String}, {"/data/data/0/positiveUrl", Type::String},
        {"/data/data/0/shortUrl", Type::String}, {"/data/data/1/shortUrl", Type::Null}}},
      {"POST", o + "/teleplay/getTeleplayVoPaged",
       R"({"condition":{"categoryId":"1","towCategoryId":null,"region":null,"costTypes":null,"showEpoch":null,"startShowEpoch":null,"endShowEpoch":null},"pageNo":1,"pageSize":20})",
       Auth::None, Family::Portal, PosterListChecks("/data/data/0/posterUrl")},
      {"POST", o + "/teleplay/getTeleplayVoPaged", R"({"condition":{"categoryId":"1"},"pageIndex":1,"pageSize":5})",
       Auth::None, Family::Portal, PosterListChecks("/data/data/0/posterUrl")},
      {"POST", o + "/teleplay/getTeleplayVoPaged", R"({"condition":{"amountOfPlay":"1","categoryId":"1"},"pageNo":1,"pageSize":24})",
       Auth::None, Family::Portal, PosterListChecks("/data/data/0/posterUrl")},
      {"POST", o + "/teleplay/getTeleplayVoPaged", R"({"condition":{"costTypes":"1","categoryId":"6"},"pageIndex":1,"pageSize":50})",
       Auth::None, Family::Portal, PosterListChecks("/data/data/0/posterUrl")},
      // Fiction.
      {"POST", o + "/fictionRecommend/getFictionRecommendVoPaged", R"({"condition":{"categoryId":"16"},"pageNo":1,"pageSize":500})",
       Auth::None, Family::Portal, RecommendChecks()},
      {"POST", o + "/fictionPrefecture/getFictionPrefectureVoPaged", R"({"condition":{"categoryId":"16"},"pageNo":1,"pageSize":500})",
       Auth::None, Family::Portal, ZoneChecks()},
      {"POST", o + "/fictionPrefectureContent/getFictionPrefectureContentVoPaged", R"({"condition":{"prefectureId":"9"},"pageNo":1,"pageSize":500})",
       Auth::None, Family::Portal,
       {{"/data/data/0/id", Type::Int}, {"/data/data/0/contentName", Type::String}, {"/data/data/0/fictionId", Type::String},
        {"/data/data/0/coverUrl", Type::String}}},
      {"GET", o + "/fiction/getFictionInfo/1", nullptr, Auth::None, Family::Portal,
       {{"/data/id", Type::String}, {"/data/fictionCode", Type::String}, {"/data/name", Type::String},
        {"/data/author", Type::String}, {"/data/coverUrl", Type::String}, {"/data/synopsis", Type::String},
        {"/data/lableIds", Type::String}, {"/data/costTypes", Type::String}, {"/data/categoryIds", Type::String},
        {"/data/spell", Type::String}, {"/data/twoCategoryIds", Type::String}, {"/data/collectStatus", Type::String},
        {"/data/oneCategoryName", Type::String}, {"/data/twoCategoryName", Type::String},
        {"/data/channelType", Type::String}}},
      {"POST", o + "/fictionContent/getFictionContentPaged", R"({"condition":{"fictionCode":"FC0001"},"pageNo":1,"pageSize":1000})",
       Auth::None, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::String}, {"/data/data/0/itemCode", Type::String},
        {"/data/data/0/name", Type::String}, {"/data/data/0/contentUrl", Type::String}}},
      {"POST", o + "/fiction/getFictionVoPaged", R"({"condition":{"categoryIds":"16","twoCategoryIds":null,"costTypes":null},"pageNo":1,"pageSize":20})",
       Auth::None, Family::Portal, PosterListChecks("/data/data/0/coverUrl")},
      {"POST", o + "/fiction/getFictionVoPaged", R"({"condition":{"categoryIds":"16"},"pageIndex":1,"pageSize":24})",
       Auth::None, Family::Portal, PosterListChecks("/data/data/0/coverUrl")},
      // Apps.
      {"POST", o + "/app/getAppCategoryList", R"({"condition":{"categoryType":"4","levels":"1"},"pageNo":1,"pageSize":100})",
       Auth::None, Family::Portal, CategoryChecks()},
      {"POST", o + "/appRecommend/appRecommendVoPaged", R"({"condition":{"categoryId":"25"},"pageNo":1,"pageSize":100})",
       Auth::None, Family::Portal, RecommendChecks()},
      {"POST", o + "/appPrefecture/appPrefectureVoPaged", R"({"condition":{"categoryId":"25"},"pageNo":1,"pageSize":100})",
       Auth::None, Family::Portal, ZoneChecks()},
      {"POST", o + "/appPrefecture/getAppPrefectureContentList", R"({"condition":{"prefectureId":"21"},"pageIndex":1,"pageSize":500})",
       Auth::None, Family::Portal,
       {{"/data/data/0/id", Type::Int}, {"/data/data/0/contentName", Type::String}, {"/data/data/0/appId", Type::String},
        {"/data/data/0/iconUrl", Type::String}}},
      {"POST", o + "/app/TAppPaged", R"({"condition":{"categoryIds":"25"},"pageNo":1,"pageSize":100})", Auth::None,
       Family::Portal, {{"/data/data/0/id", Type::String}, {"/data/data/0/name", Type::String}, {"/data/data/0/iconUrl", Type::String}}},
      {"GET", o + "/app/TApp/1", nullptr, Auth::None, Family::Portal,
       {{"/data/id", Type::Int}, {"/data/name", Type::String}, {"/data/introduce", Type::String},
        {"/data/iconUrl", Type::String}, {"/data/dowloadUrl", Type::String}, {"/data/packageName", Type::String},
        {"/data/lableIds", Type::String}, {"/data/lableNames", Type::String}, {"/data/categoryNames", Type::String},
        {"/data/categoryIds", Type::String}, {"/data/publicityImgs/0", Type::String}}},
      // Topics and messages.
      {"GET", o + "/special/getSpecialInfo/1", nullptr, Auth::None, Family::Portal,
       {{"/data/specialBackground", Type::String}, {"/data/specialContentVoList/0/id", Type::Int},
        {"/data/specialContentVoList/0/contentId", Type::String}, {"/data/specialContentVoList/0/contentName", Type::String},
        {"/data/specialContentVoList/0/imgUrl", Type::String}}},
      {"POST", o + "/special/getSpecialListPage", R"({"condition":{"orderByType":"1"},"pageNo":1,"pageSize":3})", Auth::None,
       Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::String}, {"/data/data/0/coverUrl", Type::String},
        {"/data/data/0/name", Type::String}, {"/data/data/0/category", Type::Int}}},
      {"POST", "/web-carouselMessage/getCarouselMessageList", R"({"pageIndex":1,"pageSize":100})", Auth::None,
       Family::Carousel,
       {{"/total", Type::Int}, {"/rows/0/id", Type::Int}, {"/rows/0/intervalTime", Type::Int}, {"/rows/0/content", Type::String}}},
      // Karaoke catalogue.
      {"POST", o + "/portableMusicRecommend/getPortableMusicRecommendVoPaged", R"({"condition":{"categoryId":"29"},"pageNo":1,"pageSize":500})",
       Auth::None, Family::Portal, RecommendChecks()},
      {"POST", o + "/portableMusicPrefecture/getPortableMusicPrefectureVoPaged", R"({"condition":{"categoryId":"29"},"pageNo":1,"pageSize":500})",
       Auth::None, Family::Portal, ZoneChecks()},
      {"POST", o + "/portableMusicPrefectureContent/getPortableMusicPrefectureContentVoPaged",
       R"({"condition":{"prefectureId":"15"},"pageNo":1,"pageSize":500})", Auth::None, Family::Portal,
       {{"/data/data/0/id", Type::Int}, {"/data/data/0/contentName", Type::String},
        {"/data/data/0/portableMusicId", Type::String}, {"/data/data/0/posterUrl", Type::String}}},
      {"GET", o + "/portableMusic/getPortableMusicInfo/1", nullptr, Auth::None, Family::Portal,
       {{"/data/id", Type::String}, {"/data/name", Type::String}, {"/data/singer", Type::String},
        {"/data/posterUrl", Type::String}, {"/data/lyricUrl", Type::String}, {"/data/contentUrl", Type::String},
        {"/data/lableIds", Type::String}, {"/data/costTypes", Type::String}, {"/data/categoryIds", Type::String},
        {"/data/collectStatus", Type::String}, {"/data/channelType", Type::String}}},
      {"POST", o + "/portableMusic/getPortableMusicVoPaged",
       R"({"condition":{"categoryId":"29","twoCategoryId":null,"costTypes":null},"pageNo":1,"pageSize":100})", Auth::None,
       Family::Portal, PosterListChecks("/data/data/0/posterUrl")},
      {"POST", o + "/portableMusic/getPortableMusicVoPaged", R"({"condition":{"costTypes":"1","categoryId":"29"},"pageIndex":1,"pageSize":50})",
       Auth::None, Family::Portal, PosterListChecks("/data/data/0/posterUrl")},
      {"POST", o + "/singer/singerProtalPage", R"({"pageSize":6,"pageNo":1,"condition":{"spell":"","twoCategoryId":"","hotSort":1}})",
       Auth::None, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::Int}, {"/data/data/0/code", Type::String},
        {"/data/data/0/name", Type::String}, {"/data/data/0/posters", Type::String}}},
      {"POST", o + "/portableMusic/getPortableMusicVoPagedV2", R"({"condition":{"spell":""},"pageNo":1,"pageSize":1000})",
       Auth::User, Family::Portal, MusicChecks("/data/data/0")},
      {"GET", o + "/singer/info/SG001", nullptr, Auth::None, Family::Portal,
       [] {
         // The singer reply needs the song checks plus the singer's own members, so a lambda
         // called on the spot joins the two lists while the table is being initialised.
         auto checks = MusicChecks("/data/musicList/0");
         // These pointers sit directly under /data and describe the singer, while the ones already
         // in the list describe the singer's first song.
         for (Check c : std::vector<Check>{{"/data/id", Type::Int}, {"/data/code", Type::String}, {"/data/name", Type::String},
                                           {"/data/introduction", Type::String}, {"/data/posters", Type::String}})
           checks.push_back(c);
         // Ten song checks followed by five for the singer. As they run in this order, a singer
         // without songs ends the test before the singer's own members are looked at.
         return checks;
       }()},
      {"GET", o + "/singer/play/1", nullptr, Auth::None, Family::Portal, {}},
      {"GET", o + "/userStatistical/addActiveNum/device-01", nullptr, Auth::None, Family::Portal, {}},
      {"POST", o + "/playStatistical/addPlayStatistical", R"({"plate":"KTV","contentId":"1","playLength":42})", Auth::None,
       Family::Portal, {}},
      // The user's request desk, likes and karaoke history.
      {"POST", u + "/portableMusic/clickMusic", R"({"ids":[1,2,3]})", Auth::User, Family::Portal, {}},
      {"GET", u + "/portableMusic/addAllSingerMusic/SG002", nullptr, Auth::User, Family::Portal, {}},
      {"GET", u + "/portableMusic/top/3", nullptr, Auth::User, Family::Portal, {}},
      {"GET", u + "/portableMusic/singOver/1", nullptr, Auth::User, Family::Portal, {}},
      {"GET", u + "/portableMusic/del/2", nullptr, Auth::User, Family::Portal, {}},
      {"POST", u + "/likeMusic/suki", R"({"ids":[1,5]})", Auth::User, Family::Portal, {}},
      {"GET", u + "/portableMusic/musicCount", nullptr, Auth::User, Family::Portal,
       {{"/data/clickNum", Type::Int}, {"/data/overNum", Type::Int}, {"/data/likeNum", Type::Int}}},
      {"POST", u + "/portableMusic/findPage", R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})", Auth::User,
       Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::Int}, {"/data/data/0/musicName", Type::String},
        {"/data/data/0/singer", Type::String}, {"/data/data/0/musicId", Type::Int}, {"/data/data/0/likeFlag", Type::String},
        {"/data/data/0/singerCode", Type::String}, {"/data/data/0/channelType", Type::String},
        {"/data/data/0/contentCode", Type::String}, {"/data/data/0/topFlag", Type::String},
        {"/data/data/0/contentUrl", Type::String}}},
      {"GET", u + "/likeMusic/sukiList", nullptr, Auth::User, Family::Portal,
       {{"/data/0/id", Type::Int}, {"/data/0/musicId", Type::Int}, {"/data/0/musicName", Type::String},
        {"/data/0/singer", Type::String}, {"/data/0/singerCode", Type::String}, {"/data/0/contentUrl", Type::String},
        {"/data/0/lyricUrl", Type::String}, {"/data/0/posterUrl", Type::String}, {"/data/0/contentCode", Type::String},
        {"/data/0/channelType", Type::String}}},
      {"POST", u + "/likeMusic/sukiListAndPage", R"({"condition":{},"pageNo":1,"pageSize":10})", Auth::User, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/musicId", Type::Int}}},
      {"GET", u + "/likeMusic/delSuki/5", nullptr, Auth::User, Family::Portal, {}},
      // Watch records and favourites (fiction chapter, film episode, song).
      {"POST", u + "/watchRecord/addWathRecord", R"({"watchType":"2","watchId":"3","progress":"0%","contentId":12})",
       Auth::User, Family::Portal, {}},
      {"POST", u + "/watchRecord/addWathRecord", R"({"watchType":"1","watchId":"2","progress":"0.25","contentId":1,"contentNum":1})",
       Auth::User, Family::Portal, {}},
      {"POST", u + "/watchRecord/addWathRecord", R"({"watchType":"3","watchId":"4","progress":"0%","contentId":1,"contentNum":0})",
       Auth::User, Family::Portal, {}},
      {"POST", u + "/watchRecord/getWatchRecordVoPaged", R"({"condition":{"watchType":"1"},"pageNo":"1","pageSize":"1000"})",
       Auth::User, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::Int}, {"/data/data/0/watchName", Type::String},
        {"/data/data/0/watchId", Type::String}, {"/data/data/0/watchImg", Type::String}}},
      {"POST", u + "/watchRecord/ktv", R"({"pageNo":1,"pageSize":200,"condition":""})", Auth::User, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::Int}, {"/data/data/0/watchId", Type::Int},
        {"/data/data/0/singerCode", Type::String}, {"/data/data/0/singer", Type::String},
        {"/data/data/0/likeFlag", Type::String}, {"/data/data/0/name", Type::String}}},
      {"POST", u + "/userCollect/save", R"({"collectType":"1","collectId":"2"})", Auth::User, Family::Portal,
       {{"/msg", Type::String}}},
      {"POST", u + "/userCollect/getUserCollectVoPaged", R"({"condition":{"collectType":"1"},"pageNo":1,"pageSize":100})",
       Auth::User, Family::Portal,
       {{"/data/totalCount", Type::Int}, {"/data/data/0/id", Type::Int}, {"/data/data/0/collectType", Type::Int},
        {"/data/data/0/collectId", Type::String}, {"/data/data/0/collectName", Type::String},
        {"/data/data/0/imgUrl", Type::String}}},
      {"GET", o + "/teleplay/getTeleplayInfo/2", nullptr, Auth::User, Family::Portal, {{"/data/collectStatus", Type::String}}},
      {"POST", u + "/userCollect/delUserCollect", R"({"collectType":"1","collectId":"2"})", Auth::User, Family::Portal,
       {{"/msg", Type::String}}},
      {"POST", u + "/watchRecord/del/1", nullptr, Auth::User, Family::Portal, {}},
      {"POST", u + "/watchRecord/delAll", R"({"phobe":"13900000001","watchType":"1"})", Auth::User, Family::Portal, {}},
      {"GET", u + "/portableMusic/clearOver", nullptr, Auth::User, Family::Portal, {}},
      {"GET", u + "/portableMusic/clearSing", nullptr, Auth::User, Family::Portal, {}},
      {"GET", u + "/likeMusic/delAllSuki", nullptr, Auth::User, Family::Portal, {}},
      {"POST", u + "/member/getMyVirtualInfo", "", Auth::User, Family::Portal, {{"/data/sourceUrl", Type::String}}},
  };

  for (const PathCase& c : cases) {
    // Adds method and path to any failure reported in this round; the assertions are shared by all
    // cases and could not tell them apart. Several rows repeat a path with another body,
    // getTeleplayVoPaged for example, so the trace may still leave more than one candidate.
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    // The empty Headers is written out because a bare pair of braces cannot be an operand of the
    // conditional operator.
    httplib::Headers headers = c.auth == Auth::User ? Bearer(token) : httplib::Headers{};
    // The std::string makes this a comparison of text; two character pointers would be compared by
    // address. Any method other than GET goes out as a POST, so a row with a third method would
    // need its own branch.
    httplib::Result res = std::string(c.method) == "GET"
                              ? Client().Get(c.path.c_str(), headers)
                              : (c.body ? Client().Post(c.path.c_str(), headers, c.body, "application/json")
                                        : Client().Post(c.path.c_str(), headers, "", "application/json"));
    // The result is false when no HTTP response arrived, for example after a failed connection.
    // Stopping here keeps the lines below from dereferencing an empty result.
    ASSERT_TRUE(res) << "no reply";
    // Only an EXPECT, so after a wrong status the test goes on to the body, which usually says
    // more about the cause.
    EXPECT_EQ(res->status, 200);
    // The final false turns parse exceptions off. Malformed text then gives a discarded value,
    // which is not an object, so the next line fails with the raw body in its message.
    auto reply = nlohmann::ordered_json::parse(res->body, nullptr, false);
    // Also guards the member access below: looking up a text key in an array or a plain value
    // would throw.
    ASSERT_TRUE(reply.is_object()) << res->body;
    if (c.family == Family::Portal) {
      // On a non-const object the brackets insert a missing key with a null value. A reply without
      // code therefore compares null with 0 and fails here; a missing msg likewise fails the text
      // check on the next line.
      EXPECT_EQ(reply["code"], 0) << res->body;
      EXPECT_TRUE(reply["msg"].is_string());
      // Asks for the key without inserting it. A null value is enough at this point, which is why
      // cases with no checks accept any data.
      ASSERT_TRUE(reply.contains("data"));
    } else {
      // The rest of this envelope, total and rows, is covered by the pointers of the case itself.
      EXPECT_EQ(reply["code"], 1) << res->body;
    }
    for (const Check& check : c.checks) {
      // Built afresh for each check from its text; a step such as 0 is taken as an index where the
      // reply has an array.
      nlohmann::ordered_json::json_pointer pointer(check.pointer);
      // Has to come before the access by pointer below, which would create missing steps as null
      // in this non-const reply and so let a Null or StringOrNull check pass on a member that was
      // never sent. A step that does not exist or an index past the end simply gives false. The
      // body is cut to 400 characters to keep a long page from flooding the log.
      ASSERT_TRUE(reply.contains(pointer)) << check.pointer << " missing in " << res->body.substr(0, 400);
      // An EXPECT lets one run list all wrongly typed members of a reply, whereas a missing one
      // stops the test. The message prints the value as JSON, so text shows its quotes and "5" can
      // be told from 5.
      EXPECT_TRUE(HasType(reply[pointer], check.type))
          << check.pointer << " should be " << TypeName(check.type) << ", is " << reply[pointer].dump();
    }
  }
}

}  // namespace
}  // namespace mirel
