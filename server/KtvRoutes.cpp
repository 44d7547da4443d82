// Karaoke catalogue paths (recommendations, zones, song detail, song lists with filters) and the
// open paths of the song service (singers, singer pages, song search, statistics).

#include "server/CatalogueGroups.h"
#include "server/KtvRecords.h"
#include "server/RouteHelpers.h"
#include "server/Routes.h"

namespace mirel {
namespace {

// Builds one row of the catalogue song list. The indexes follow the order of SongColumns, so a
// column added or moved there shifts the values here without any compile error. The id goes out as
// a number, while the song detail path sends it as text.
Json SongListItem(const ServerContext& ctx, const StoreRow& r) {
  Json j;
  j["id"] = r.Int(0);
  j["name"] = r.Text(1);
  j["singer"] = r.Text(2);
  j["singerCode"] = r.Text(3);
  j["posterUrl"] = MediaUrl(ctx, r.Text(6));
  j["categoryNames"] = r.Text(11);
  j["categoryIds"] = r.Text(10);
  j["twoCategoryIds"] = r.Text(12);
  j["costTypes"] = r.Text(9);
  return j;
}

// Expects rows selected as id, code, name, poster, which is the select list of the singer page
// below. The single-singer path selects the introduction before the poster and so fills its own
// record.
Json SingerJson(const ServerContext& ctx, const StoreRow& r) {
  Json j;
  j["id"] = r.Int(0);
  j["code"] = r.Text(1);
  j["name"] = r.Text(2);
  j["posters"] = MediaUrl(ctx, r.Text(3));
  return j;
}

// Counts a use in the statistics table (device activity, play lengths, singer plays).
void Count(Store& store, const std::string& name, const std::string& subject, int64_t amount) {
  // The first use of a (name, subject) pair inserts a row with count 1. A later use hits the
  // conflict and adds to that row inside the statement, so no separate read is needed. Amounts 30
  // and then 45 leave count 2 and total 75; excluded.total is the amount of the insert that was
  // turned away.
  store.Exec(
      "INSERT INTO statistics(name, subject, count, total) VALUES(?, ?, 1, ?) "
      "ON CONFLICT(name, subject) DO UPDATE SET count = statistics.count + 1, total = statistics.total + excluded.total",
      {name, subject, amount});
}

}  // namespace

// The handlers keep a reference to ctx and run long after this function has returned, so ctx must
// outlive the HTTP server's use of them.
void RegisterKtvRoutes(ServerContext& ctx, httplib::Server& http) {
  const std::string open = "/api/open/portal/v1";

  CataloguePage(ctx, http, open + "/portableMusicRecommend/getPortableMusicRecommendVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, RecommendPage(ctx, ContentKind::Ktv, q));
           });
  CataloguePage(ctx, http, open + "/portableMusicPrefecture/getPortableMusicPrefectureVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, ZonePage(ctx, ContentKind::Ktv, q));
           });
  CataloguePage(ctx, http, open + "/portableMusicPrefectureContent/getPortableMusicPrefectureContentVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, ZoneContentPage(ctx, q, "portableMusicId", "posterUrl"));
           });

  CatalogueById(ctx, http, open + "/portableMusic/getPortableMusicInfo/", IdForm::Digits,
          [&ctx](const std::string& id, const httplib::Request& req, httplib::Response& res) {
            // This query has its own column order, unrelated to SongColumns, and the indexes below
            // count along it.
            auto rows = ctx.Data().Query(
                "SELECT id, name, singer, poster, lyric, content_url, cost_types, category_ids, channel_type, "
                "content_code FROM songs WHERE id = ?",
                {IdNumber(id)});
            if (rows.empty()) return RefuseNotFound(res, "no song with id " + id);
            const StoreRow& r = rows[0];
            Json j;
            j["id"] = r.Text(0);
            j["name"] = r.Text(1);
            j["singer"] = r.Text(2);
            j["posterUrl"] = MediaUrl(ctx, r.Text(3));
            j["lyricUrl"] = MediaUrl(ctx, r.Text(4));
            // The channel type (column 8) decides how the stored reference (column 5) is turned
            // into an address, so both go in together.
            j["contentUrl"] = SongAddress(ctx, r.Text(8), r.Text(5));
            j["lableIds"] = "";
            j["costTypes"] = r.Text(6);
            j["categoryIds"] = r.Text(7);
            j["collectStatus"] = CollectStatus(ctx, req, ContentKind::Ktv, id);
            j["channelType"] = r.Text(8);
            j["contentCode"] = r.Text(9);
            SendJson(res, envelope::PortalOk(std::move(j)));
          });

  // The catalogue song list: category, second level, cost, initials; newest first.
  CataloguePage(ctx, http, open + "/portableMusic/getPortableMusicVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SqlWhere where;
             // "categoryIds" is read only when "categoryId" gives nothing; if both are sent,
             // "categoryId" wins.
             auto category = q.Filter("categoryId");
             if (!category) category = q.Filter("categoryIds");
             // The filter page's first line holds the karaoke categories of the second level, so a
             // category id matches either level.
             if (category) {
               // Commas on both sides make the match hit whole ids only. For category 12 the
               // pattern is "%,12,%": a stored "3,12," is compared as ",3,12," and matches, while
               // "112," becomes ",112," and does not. The SQL adds only the leading comma, so the
               // stored list has to end with one for its last id to be found.
               const std::string pattern = "%," + LikeLiteral(*category) + ",%";
               where.Add("((',' || category_ids) LIKE ? ESCAPE '\\' OR (',' || two_category_ids) LIKE ? ESCAPE '\\')",
                         {pattern, pattern});
             }
             if (auto v = q.Filter("twoCategoryId")) where.AddIdInList("two_category_ids", *v);
             if (auto v = q.Filter("costTypes")) where.AddIdInList("cost_types", *v);
             if (auto v = q.Filter("spell")) where.AddSpellOrName("spell", "name", *v);
             if (auto v = q.Filter("singerCode")) where.Add("singer_code = ?", {*v});
             // Songs with the same created_at are ordered by id, which keeps their order fixed
             // from one page to the next.
             SendJson(res, QueryPage(ctx.Data(), SongColumns(), "songs", where, "created_at DESC, id DESC", q,
                                     [&ctx](const StoreRow& r) { return SongListItem(ctx, r); }));
           });

  // Song search of the karaoke pages: "Music" records with the user's like flags.
  CataloguePage(ctx, http, open + "/portableMusic/getPortableMusicVoPagedV2",
           [&ctx](const PageQuery& q, const httplib::Request& req, httplib::Response& res) {
             SqlWhere where;
             if (auto v = q.Filter("spell")) where.AddSpellOrName("spell", "name", *v);
             if (auto v = q.Filter("singerCode")) where.Add("singer_code = ?", {*v});
             // The liked ids are loaded once before the page query, so each row costs a set lookup
             // and not a query of its own. Without a user the set is empty and the search still
             // answers, with no song marked as liked.
             auto liked = LikedSongs(ctx, ctx.AuthenticatedUser(req));
             SendJson(res, QueryPage(ctx.Data(), SongColumns(), "songs", where, "spell, id", q,
                                     [&ctx, &liked](const StoreRow& r) { return MusicJson(ctx, r, liked.count(r.Int(0)) > 0); }));
           });

  // Singers by initials and singer category; "hotSort" other than 0 orders by popularity.
  CataloguePage(ctx, http, open + "/singer/singerProtalPage",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SqlWhere where;
             if (auto v = q.Filter("spell")) where.AddSpellOrName("spell", "name", *v);
             // A singer belongs to a top karaoke category; a second-level key finds the singers
             // of its parent, so both levels of the category tree filter the singers.
             if (auto v = q.Filter("twoCategoryId"))
               where.Add("(CAST(category_id AS TEXT) = ? OR category_id = (SELECT pid FROM categories WHERE "
                         "kind = 3 AND CAST(id AS TEXT) = ?))",
                         {*v, *v});
             // IntFilter gives nothing both for a missing condition and for one that is not a
             // number, so the presence test on the next line tells the two apart: a missing
             // "hotSort" is accepted, "abc" is refused.
             auto hot = q.IntFilter("hotSort");
             if (q.Filter("hotSort") && !hot) return RefuseBadRequest(res, "condition \"hotSort\" must be a number");
             // The request only chooses between two fixed orderings; its text never becomes part
             // of the SQL.
             std::string order = hot.value_or(0) != 0 ? "hot DESC, id" : "spell, id";
             SendJson(res, QueryPage(ctx.Data(), "id, code, name, poster", "singers", where, order, q,
                                     [&ctx](const StoreRow& r) { return SingerJson(ctx, r); }));
           });

  CatalogueById(ctx, http, open + "/singer/info/", IdForm::Code,
          [&ctx](const std::string& code, const httplib::Request& req, httplib::Response& res) {
            // The singer is looked up before the songs, so an unknown code is refused, while a
            // known singer without songs gets a normal reply.
            auto singer = ctx.Data().Query("SELECT id, code, name, introduction, poster FROM singers WHERE code = ?", {code});
            if (singer.empty()) return RefuseNotFound(res, "no singer with code " + code);
            auto liked = LikedSongs(ctx, ctx.AuthenticatedUser(req));
            // Starting from an explicit array makes "musicList" come out as [] for a singer
            // without songs; a default Json would come out as null. The list is not paged: it
            // holds all the singer's songs.
            Json songs = Json::array();
            for (const StoreRow& r :
                 ctx.Data().Query("SELECT " + SongColumns() + " FROM songs WHERE singer_code = ? ORDER BY id", {code}))
              songs.push_back(MusicJson(ctx, r, liked.count(r.Int(0)) > 0));
            Json j;
            j["id"] = singer[0].Int(0);
            j["code"] = singer[0].Text(1);
            j["name"] = singer[0].Text(2);
            j["introduction"] = singer[0].Text(3);
            j["posters"] = MediaUrl(ctx, singer[0].Text(4));
            j["musicList"] = std::move(songs);
            SendJson(res, envelope::PortalOk(std::move(j)));
          });

  GetById(http, open + "/singer/play/", IdForm::Code,
          [&ctx](const std::string& id, const httplib::Request&, httplib::Response& res) {
            // The path value may be a singer's id or code, so it is bound twice. The id is cast to
            // text because a code need not be a number. The increment happens inside the UPDATE,
            // so plays reported at the same time are all counted, and the number of changed rows
            // doubles as the existence check.
            int changed = ctx.Data().Exec("UPDATE singers SET plays = plays + 1 WHERE CAST(id AS TEXT) = ? OR code = ?",
                                          {id, id});
            if (changed == 0) return RefuseNotFound(res, "no singer " + id);
            SendJson(res, envelope::PortalOk(nullptr));
          });

  GetById(http, open + "/userStatistical/addActiveNum/", IdForm::Code,
          [&ctx](const std::string& device, const httplib::Request&, httplib::Response& res) {
            // With an amount of 1, count and total grow together for the device.
            Count(ctx.Data(), "active", device, 1);
            SendJson(res, envelope::PortalOk(nullptr));
          });

  http.Post(open + "/playStatistical/addPlayStatistical", [&ctx](const httplib::Request& req, httplib::Response& res) {
    auto body = PortalBody(req, res);
    if (!body) return;
    // The const reference has no insert-on-access: reading a missing key through it is undefined,
    // so each field below is tested with contains() before it is read.
    const Json& b = *body;
    if (!b.contains("contentId") || !(b["contentId"].is_string() || b["contentId"].is_number_integer()))
      return RefuseBadRequest(res, "\"contentId\" must be a string");
    // "plate" may be missing or null; both are counted under an empty plate name.
    if (b.contains("plate") && !(b["plate"].is_string() || b["plate"].is_null()))
      return RefuseBadRequest(res, "\"plate\" must be a string");
    // Fractions such as 12.5 are refused as well. A negative length would lower the running total.
    if (!b.contains("playLength") || !b["playLength"].is_number_integer() || b["playLength"].get<int64_t>() < 0)
      return RefuseBadRequest(res, "\"playLength\" must be a non-negative integer");
    std::string plate = b.contains("plate") && b["plate"].is_string() ? b["plate"].get<std::string>() : "";
    // dump() writes the integer 42 as 42 without quotes, so the number 42 and the string "42"
    // count towards the same row.
    std::string content = b["contentId"].is_string() ? b["contentId"].get<std::string>() : b["contentId"].dump();
    // Plate "home", content 42 and length 180 add 1 to count and 180 to total in the row
    // ("play:home", "42"). Both texts are cut to 64 bytes to bound the key size, so longer values
    // with the same first 64 bytes share a row.
    Count(ctx.Data(), "play:" + plate.substr(0, 64), content.substr(0, 64), b["playLength"].get<int64_t>());
    SendJson(res, envelope::PortalOk(nullptr));
  });
}

}  // namespace mirel
