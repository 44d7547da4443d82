// Film and TV catalogue paths: recommendations, zones, series detail, episodes, the list query
// with its filters (category, second level, area, cost, year, initials) and orderings.

#include <fmt/format.h>

#include "server/CatalogueGroups.h"
#include "server/RouteHelpers.h"

namespace mirel {
namespace {

// FilmListItem and FilmDetail read these columns by position, from 0 for id to 21 for
// channel_type. Adding, removing or moving a name means renumbering both; a new column is least
// disruptive at the end.
constexpr const char* kFilmColumns =
    "id, teleplay_code, name, synopsis, poster, grade, lable_ids, lable_names, category_ids, two_category_ids, "
    "category_names, cost_types, cost_type_names, director, protagonist, region, show_epoch, language, spell, "
    "tow_category, show_content_name, channel_type";

// Episode addresses: a direct address ("2") is an absolute file address; "3" is the code the
// portal appends to its web player address; "4" is the web player address itself (stored from
// "/", made absolute here); addresses the host resolves (any other kind) stay as stored.
std::string EpisodeAddress(const ServerContext& ctx, const std::string& channelType, const std::string& stored) {
  if (channelType == "2") return MediaUrl(ctx, stored);
  // The emptiness test comes first because front() on an empty string is undefined. A stored
  // "/play" gets the public base in front; text without a leading slash falls through unchanged.
  if (channelType == "4" && !stored.empty() && stored.front() == '/') return ctx.PublicBase() + stored;
  return stored;
}

// Grades read as one-decimal text ("7.0", "8.5").
std::string GradeText(const StoreRow& r, size_t i) {
  // A grade held as the double 7 becomes "7.0"; a value of any other type goes out as the row's
  // own text, without this formatting.
  if (const auto* d = std::get_if<double>(&r.Value(i))) return fmt::format("{:.1f}", *d);
  return r.Text(i);
}

// The short form for lists, read from a kFilmColumns row. Here the id is a number, while
// FilmDetail sends it as text.
Json FilmListItem(const ServerContext& ctx, const StoreRow& r) {
  Json j;
  j["id"] = r.Int(0);
  j["teleplayCode"] = r.Text(1);
  j["name"] = r.Text(2);
  j["posterUrl"] = MediaUrl(ctx, r.Text(4));
  j["grade"] = GradeText(r, 5);
  j["categoryNames"] = r.Text(10);
  j["categoryIds"] = r.Text(8);
  j["towCategoryIds"] = r.Text(9);
  j["costTypes"] = r.Text(11);
  j["region"] = r.Text(15);
  j["showEpoch"] = r.Text(16);
  j["spell"] = r.Text(18);
  j["channelType"] = r.Text(21);
  return j;
}

// The full form for one film, from the same columns as the list. The collect status is no film
// column, so the caller works it out from the request and passes it in.
Json FilmDetail(const ServerContext& ctx, const StoreRow& r, const std::string& collectStatus) {
  Json j;
  j["id"] = r.Text(0);
  j["teleplayCode"] = r.Text(1);
  j["name"] = r.Text(2);
  j["synopsis"] = r.Text(3);
  j["posterUrl"] = MediaUrl(ctx, r.Text(4));
  j["grade"] = GradeText(r, 5);
  j["lableIds"] = r.Text(6);
  j["lableNames"] = r.Text(7);
  j["categoryIds"] = r.Text(8);
  j["twoCategoryIds"] = r.Text(9);
  j["categoryNames"] = r.Text(10);
  j["costTypes"] = r.Text(11);
  j["costTypeNams"] = r.Text(12);
  j["director"] = r.Text(13);
  j["protagonist"] = r.Text(14);
  j["region"] = r.Text(15);
  j["showEpoch"] = r.Text(16);
  j["language"] = r.Text(17);
  j["spell"] = r.Text(18);
  // A null column stays a JSON null, so it remains distinct from an empty text.
  if (r.IsNull(19)) j["towCategory"] = nullptr;
  else j["towCategory"] = r.Text(19);
  j["collectStatus"] = collectStatus;
  j["showContentName"] = r.Text(20);
  j["channelType"] = r.Text(21);
  return j;
}

// Adds one condition for each year filter present, so startShowEpoch 2010 with endShowEpoch 2015
// adds a lower and an upper bound, both inclusive. On a text that is not a year it writes the 400
// reply itself and sets `bad`; the caller must then return without replying again.
void AddYearFilters(const PageQuery& q, SqlWhere& where, httplib::Response& res, bool& bad) {
  struct YearFilter {
    const char* member;
    const char* sql;
  };
  // The cast makes the database compare years as numbers, not as text.
  const YearFilter filters[] = {{"showEpoch", "CAST(show_epoch AS INTEGER) = ?"},
                                {"startShowEpoch", "CAST(show_epoch AS INTEGER) >= ?"},
                                {"endShowEpoch", "CAST(show_epoch AS INTEGER) <= ?"}};
  for (const YearFilter& f : filters) {
    auto text = q.Filter(f.member);
    if (!text) continue;
    std::string digits = *text;
    // The filter panel's "before" years arrive as e.g. "2010ago".
    if (digits.size() > 3 && digits.compare(digits.size() - 3, 3, "ago") == 0) digits.resize(digits.size() - 3);
    // One to four digits pass. "2010ago" has been cut to "2010" by now; a bare "ago" is too short
    // to be cut and fails here, as does an empty text.
    bool numeric = !digits.empty() && digits.size() <= 4 &&
                   digits.find_first_not_of("0123456789") == std::string::npos;
    // Conditions from earlier filters are already in `where`, so after a refusal it is not fit for
    // a query.
    if (!numeric) {
      bad = true;
      return RefuseBadRequest(res, std::string("condition \"") + f.member + "\" must be a year");
    }
    where.Add(f.sql, {IdNumber(digits)});
  }
}

}  // namespace

// The handlers keep `ctx` by reference, so it must outlive the routes registered here.
void RegisterFilmCatalogue(ServerContext& ctx, httplib::Server& http) {
  const std::string open = "/api/open/portal/v1";

  CataloguePage(ctx, http, open + "/teleplay-recommend/getTeleplayRecommendVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, RecommendPage(ctx, ContentKind::Film, q));
           });
  CataloguePage(ctx, http, open + "/teleplayPrefecture/getTeleplayPrefectureVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, ZonePage(ctx, ContentKind::Film, q));
           });
  CataloguePage(ctx, http, open + "/teleplayPrefectureContent/getTeleplayPrefectureContentVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             Json page = ZoneContentPage(ctx, q, "teleplayId", "posterUrl");
             SendJson(res, page);
           });

  CatalogueById(ctx, http, open + "/teleplay/getTeleplayInfo/", IdForm::Digits,
          [&ctx](const std::string& id, const httplib::Request& req, httplib::Response& res) {
            // Only the constant column list is joined into the SQL; the id is bound as a
            // parameter.
            auto rows = ctx.Data().Query(std::string("SELECT ") + kFilmColumns + " FROM films WHERE id = ?",
                                         {IdNumber(id)});
            if (rows.empty()) return RefuseNotFound(res, "no film with id " + id);
            SendJson(res, envelope::PortalOk(FilmDetail(ctx, rows[0], CollectStatus(ctx, req, ContentKind::Film, id))));
          });

  CataloguePage(ctx, http, open + "/filmsContent/getFilmsContentVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             // Without a code the query would have no condition and would list the episodes of
             // every series.
             auto code = q.Filter("teleplayCode");
             if (!code) return RefuseBadRequest(res, "condition \"teleplayCode\" is required");
             // The channel type decides how episode addresses are built, but it is stored on the
             // film, so it is read once before the episodes.
             auto film = ctx.Data().Query("SELECT channel_type FROM films WHERE teleplay_code = ?", {*code});
             // An unknown film is not refused: the channel is then empty, EpisodeAddress returns
             // addresses as stored, and the episode query still runs.
             std::string channel = film.empty() ? "" : film[0].Text(0);
             SqlWhere where;
             where.Add("teleplay_code = ?", {*code});
             // The id after "sort" breaks ties, so episodes with equal sort values keep one order
             // from page to page. The row function reads the columns by their position in this
             // list.
             SendJson(res, QueryPage(ctx.Data(), "id, content_code, name, positive_url, short_url, sort", "episodes",
                                     where, "sort, id", q, [&ctx, channel](const StoreRow& r) {
                                       Json j;
                                       j["id"] = r.Text(0);
                                       // The content code goes through the same rule as the
                                       // addresses: on channel "2" it becomes a file address too.
                                       j["contentCode"] = EpisodeAddress(ctx, channel, r.Text(1));
                                       j["name"] = r.Text(2);
                                       j["positiveUrl"] = EpisodeAddress(ctx, channel, r.Text(3));
                                       if (r.IsNull(4)) j["shortUrl"] = nullptr;
                                       else j["shortUrl"] = EpisodeAddress(ctx, channel, r.Text(4));
                                       j["episode"] = r.Int(5);
                                       return j;
                                     }));
           });

  CataloguePage(ctx, http, open + "/teleplay/getTeleplayVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SqlWhere where;
             // Each filter adds its condition only when it is present, so a query with no filters
             // covers the whole films table.
             if (auto v = q.Filter("categoryId")) where.AddIdInList("category_ids", *v);
             if (auto v = q.Filter("towCategoryId")) where.AddIdInList("two_category_ids", *v);
             if (auto v = q.Filter("region")) where.Add("region = ?", {*v});
             if (auto v = q.Filter("costTypes")) where.AddIdInList("cost_types", *v);
             if (auto v = q.Filter("spell")) where.AddSpellOrName("spell", "name", *v);
             // The percent signs let the text match anywhere in the name. The SQL receives a
             // single backslash as its escape character; it is doubled here for C++.
             if (auto v = q.Filter("name")) where.Add("name LIKE ? ESCAPE '\\'", {"%" + LikeLiteral(*v) + "%"});
             bool bad = false;
             AddYearFilters(q, where, res, bad);
             // The 400 reply is already written; going on would overwrite it with a page.
             if (bad) return;
             // "amountOfPlay": "1" orders by plays (hot), "2" by grade (high score); otherwise newest first.
             std::string order = "created_at DESC, id DESC";
             // The client's value only selects one of the fixed orderings and is never put into
             // the SQL itself. Each ordering ends in the id, so films with equal plays, grades or
             // dates do not change places between pages.
             if (auto v = q.Filter("amountOfPlay")) {
               if (*v == "1") order = "play_amount DESC, id";
               else if (*v == "2") order = "grade DESC, id";
               else return RefuseBadRequest(res, "condition \"amountOfPlay\" must be \"1\" or \"2\"");
             }
             SendJson(res, QueryPage(ctx.Data(), kFilmColumns, "films", where, order, q,
                                     [&ctx](const StoreRow& r) { return FilmListItem(ctx, r); }));
           });
}

}  // namespace mirel
