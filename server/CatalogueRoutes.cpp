// Catalogue paths shared by every content kind (categories, recommendations, zones), the home
// recommendations, and the registration of the per-kind catalogue files.

#include "platform/log/Log.h"
#include "server/CatalogueGroups.h"
#include "server/RouteHelpers.h"
#include "server/Routes.h"

namespace mirel {
namespace {

constexpr const char* kOpen = "/api/open/portal/v1";

// Maps the category type of a request to a content kind. The whole text is compared, so "01" or an
// empty string gives nullopt, which the category path turns into a refusal.
std::optional<ContentKind> KindOfCategoryType(const std::string& type) {
  if (type == "1") return ContentKind::Film;
  if (type == "2") return ContentKind::Read;
  // Two types share the karaoke kind, so the type cannot be told back from the kind.
  if (type == "3" || type == "5") return ContentKind::Ktv;
  if (type == "4") return ContentKind::App;
  return std::nullopt;
}

}  // namespace

// Looks for one matching row in collects. A request without an authenticated user gets "0" before
// any query is made.
std::string CollectStatus(ServerContext& ctx, const httplib::Request& req, ContentKind kind, const std::string& id) {
  auto user = ctx.AuthenticatedUser(req);
  if (!user) return "0";
  // The kind is part of the match because ids are only told apart within a kind: a favourite film
  // 7 must not mark app 7 as collected.
  auto rows = ctx.Data().Query("SELECT 1 FROM collects WHERE member_id = ? AND collect_type = ? AND collect_id = ?",
                               {*user, int64_t{static_cast<int>(kind)}, id});
  return rows.empty() ? "0" : "1";
}

// Starts from the kind and narrows the list by each condition the request carries: level, parent
// and part of the name. Without conditions, the categories of the kind are listed on all levels.
Json CategoryPage(ServerContext& ctx, ContentKind kind, const PageQuery& query) {
  SqlWhere where;
  where.Add("kind = ?", {int64_t{static_cast<int>(kind)}});
  if (auto levels = query.IntFilter("levels")) where.Add("levels = ?", {*levels});
  auto pid = query.Filter("pid");
  // "oneCategoryId" is a second name for the parent and is read only when "pid" is absent.
  if (!pid) pid = query.Filter("oneCategoryId");
  // The filter is text, so the column is cast and compared as text: a stored 7 matches "7" but not
  // "07".
  if (pid) where.Add("CAST(pid AS TEXT) = ?", {*pid});
  if (auto name = query.Filter("name")) where.Add("name LIKE ? ESCAPE '\\'", {"%" + LikeLiteral(*name) + "%"});
  // Sorted by sort and then id, so rows with the same sort value keep their places between pages.
  return QueryPage(ctx.Data(), "id, name, pid, levels, category_type", "categories", where, "sort, id", query,
                   [](const StoreRow& r) {
                     Json j;
                     j["id"] = r.Int(0);
                     j["name"] = r.Text(1);
                     // Parent, level and type go out as text, unlike the numeric id.
                     j["pid"] = r.Text(2);
                     j["levels"] = r.Text(3);
                     j["categoryType"] = r.Text(4);
                     return j;
                   });
}

// Joins each recommendation to its category for the category's name. Both tables have id and name
// columns, so the conditions and the sort order carry the r prefix.
Json RecommendPage(ServerContext& ctx, ContentKind kind, const PageQuery& query) {
  SqlWhere where;
  where.Add("r.kind = ?", {int64_t{static_cast<int>(kind)}});
  if (auto category = query.Filter("categoryId")) where.Add("CAST(r.category_id AS TEXT) = ?", {*category});
  if (auto name = query.Filter("name")) where.Add("r.name LIKE ? ESCAPE '\\'", {"%" + LikeLiteral(*name) + "%"});
  // Copied into the row reader, which writes it as "type" in each row: app recommendations carry
  // 4, film ones 1.
  int kindNumber = static_cast<int>(kind);
  // The LEFT JOIN keeps a recommendation whose category is gone, and COALESCE then gives it an
  // empty category name instead of NULL.
  return QueryPage(ctx.Data(),
                   "r.id, r.category_id, r.location, r.name, r.img, r.content_id, r.content_type, "
                   "COALESCE(c.name, '')",
                   "recommends r LEFT JOIN categories c ON c.id = r.category_id", where, "r.sort, r.id", query,
                   [&ctx, kindNumber](const StoreRow& r) {
                     Json j;
                     j["id"] = r.Int(0);
                     j["categoryId"] = r.Text(1);
                     j["location"] = r.Int(2);
                     j["name"] = r.Text(3);
                     j["imgUrl"] = MediaUrl(ctx, r.Text(4));
                     j["contentId"] = r.Text(5);
                     // The stored name serves twice, as "name" and as "contentName".
                     j["contentName"] = r.Text(3);
                     j["categoryName"] = r.Text(7);
                     // This comes from the row itself, whereas "type" below is the kind the caller
                     // asked for.
                     j["contentType"] = r.Text(6);
                     j["type"] = kindNumber;
                     return j;
                   });
}

// Lists the zones of one kind, optionally of one category. The id of a zone is what
// ZoneContentPage takes as "prefectureId" to list what is in it.
Json ZonePage(ServerContext& ctx, ContentKind kind, const PageQuery& query) {
  SqlWhere where;
  where.Add("kind = ?", {int64_t{static_cast<int>(kind)}});
  if (auto category = query.Filter("categoryId")) where.Add("CAST(category_id AS TEXT) = ?", {*category});
  if (auto name = query.Filter("name")) where.Add("name LIKE ? ESCAPE '\\'", {"%" + LikeLiteral(*name) + "%"});
  return QueryPage(ctx.Data(), "id, name, category_id", "prefectures", where, "sort, id", query,
                   [](const StoreRow& r) {
                     Json j;
                     j["id"] = r.Int(0);
                     j["name"] = r.Text(1);
                     j["categoryId"] = r.Text(2);
                     return j;
                   });
}

// Takes no kind: the zone alone decides which rows are listed, and the caller picks the member
// names that suit its kind. A caller must therefore pair its path with the right names, as nothing
// here checks them.
Json ZoneContentPage(ServerContext& ctx, const PageQuery& query, const char* idMember, const char* pictureMember) {
  SqlWhere where;
  // Without a zone there is nothing to list: an unfiltered query would mix every kind.
  auto zone = query.Filter("prefectureId");
  where.Add("CAST(prefecture_id AS TEXT) = ?", {zone.value_or("")});
  if (auto name = query.Filter("name")) where.Add("content_name LIKE ? ESCAPE '\\'", {"%" + LikeLiteral(*name) + "%"});
  // Copied into strings that the row reader captures by value, so it does not depend on the
  // callers' pointers.
  std::string id = idMember, picture = pictureMember;
  return QueryPage(ctx.Data(), "id, content_id, content_name, img, prefecture_id", "prefecture_contents", where,
                   "sort, id", query, [&ctx, id, picture](const StoreRow& r) {
                     Json j;
                     j["id"] = r.Int(0);
                     // The key is the caller's: with idMember "appId", a row whose content_id is
                     // 12 gives "appId": "12", as text.
                     j[id] = r.Text(1);
                     j["contentName"] = r.Text(2);
                     j[picture] = MediaUrl(ctx, r.Text(3));
                     j["prefectureId"] = r.Text(4);
                     return j;
                   });
}

// Installs the paths that serve several kinds and then calls each group's own registration with
// the same context and server.
void RegisterCatalogueRoutes(ServerContext& ctx, httplib::Server& http) {
  const std::string open = kOpen;

  // One category path serves films ("1"), fiction ("2") and karaoke ("3", also "5").
  CataloguePage(ctx, http, open + "/category/TCategoryVoListAndPage",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             auto type = q.Filter("categoryType");
             // A missing type and an unknown one are refused with different texts; "6", for
             // example, gives "unknown categoryType 6". Each return ends the handler, so the kind
             // is read only when it is set.
             if (!type) return RefuseBadRequest(res, "condition \"categoryType\" is required");
             auto kind = KindOfCategoryType(*type);
             if (!kind) return RefuseBadRequest(res, "unknown categoryType " + *type);
             // Type "4" is accepted as well and gives the app categories through the same
             // CategoryPage that the app path uses.
             SendJson(res, CategoryPage(ctx, *kind, q));
           });

  CataloguePage(ctx, http, open + "/homeRecommend/getHomeRecommendVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SqlWhere where;
             // Without a plate location, the recommendations of all places are listed together.
             if (auto plate = q.IntFilter("plateLocation")) where.Add("plate_location = ?", {*plate});
             // The category name is stored in the row here, so no join is needed as in
             // RecommendPage. The reader's numbers follow this column order.
             SendJson(res, QueryPage(ctx.Data(),
                                     "id, category_id, location, name, img, content_id, category_name, type, "
                                     "plate_location, content_type",
                                     "home_recommends", where, "sort, id", q, [&ctx](const StoreRow& r) {
                                       Json j;
                                       j["id"] = r.Int(0);
                                       j["categoryId"] = r.Text(1);
                                       j["location"] = r.Int(2);
                                       j["name"] = r.Text(3);
                                       j["imgUrl"] = MediaUrl(ctx, r.Text(4));
                                       j["contentId"] = r.Text(5);
                                       j["contentName"] = r.Text(3);
                                       j["categoryName"] = r.Text(6);
                                       // Read from the row, since one page can mix kinds;
                                       // RecommendPage writes the same member from its kind
                                       // argument.
                                       j["type"] = r.Int(7);
                                       j["plateLocation"] = r.Int(8);
                                       j["contentType"] = r.Text(9);
                                       return j;
                                     }));
           });

  RegisterFilmCatalogue(ctx, http);
  RegisterReadingCatalogue(ctx, http);
  RegisterAppCatalogue(ctx, http);
  RegisterTopicRoutes(ctx, http);
}

}  // namespace mirel
