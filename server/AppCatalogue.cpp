// App catalogue paths: categories, recommendations, zones, the list query and the app detail.

#include "platform/log/Log.h"
#include "server/CatalogueGroups.h"
#include "server/RouteHelpers.h"

namespace mirel {

// Installs the app paths. The list paths go through CataloguePage, which hands the handler a
// PageQuery, and the detail path goes through CatalogueById, which hands it the id. The handlers
// hold ctx by reference, so it must outlive http.
void RegisterAppCatalogue(ServerContext& ctx, httplib::Server& http) {
  const std::string open = "/api/open/portal/v1";

  CataloguePage(ctx, http, open + "/app/getAppCategoryList", [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
    SendJson(res, CategoryPage(ctx, ContentKind::App, q));
  });
  CataloguePage(ctx, http, open + "/appRecommend/appRecommendVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, RecommendPage(ctx, ContentKind::App, q));
           });
  CataloguePage(ctx, http, open + "/appPrefecture/appPrefectureVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, ZonePage(ctx, ContentKind::App, q));
           });
  CataloguePage(ctx, http, open + "/appPrefecture/getAppPrefectureContentList",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             // The last two arguments become member names of each row, so an app zone answers with
             // "appId" and "iconUrl".
             SendJson(res, ZoneContentPage(ctx, q, "appId", "iconUrl"));
           });

  CataloguePage(ctx, http, open + "/app/TAppPaged", [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
    SqlWhere where;
    auto category = q.Filter("categoryIds");
    // "categoryIds" wins when both names are sent; with neither, apps of all categories are
    // listed.
    if (!category) category = q.Filter("categoryId");
    if (category) where.AddIdInList("category_ids", *category);
    // The percent signs on both sides let the text stand anywhere in the name. The ESCAPE clause
    // makes the backslash the escape character of the pattern.
    if (auto v = q.Filter("name")) where.Add("name LIKE ? ESCAPE '\\'", {"%" + LikeLiteral(*v) + "%"});
    // The numbers in the row reader follow this column list, so a column added in the middle
    // shifts those after it. The id settles equal creation times and keeps the order steady from
    // page to page.
    SendJson(res, QueryPage(ctx.Data(), "id, name, icon, package_name, category_ids, category_names", "apps", where,
                            "created_at DESC, id DESC", q, [&ctx](const StoreRow& r) {
                              Json j;
                              j["id"] = r.Text(0);
                              j["name"] = r.Text(1);
                              j["iconUrl"] = MediaUrl(ctx, r.Text(2));
                              j["packageName"] = r.Text(3);
                              j["categoryIds"] = r.Text(4);
                              j["categoryNames"] = r.Text(5);
                              return j;
                            }));
  });

  CatalogueById(ctx, http, open + "/app/TApp/", IdForm::Digits,
          [&ctx](const std::string& id, const httplib::Request&, httplib::Response& res) {
            auto rows = ctx.Data().Query(
                "SELECT id, name, introduce, icon, download_url, package_name, lable_ids, lable_names, category_names, "
                "category_ids, shots FROM apps WHERE id = ?",
                {IdNumber(id)});
            // Must stay ahead of rows[0], which does not exist when the id is unknown.
            if (rows.empty()) return RefuseNotFound(res, "no app with id " + id);
            const StoreRow& r = rows[0];
            Json j;
            // The id is a number here, while the list path above sends it as text.
            j["id"] = r.Int(0);
            j["name"] = r.Text(1);
            j["introduce"] = r.Text(2);
            j["iconUrl"] = MediaUrl(ctx, r.Text(3));
            j["dowloadUrl"] = MediaUrl(ctx, r.Text(4));
            j["packageName"] = r.Text(5);
            j["lableIds"] = r.Text(6);
            j["lableNames"] = r.Text(7);
            j["categoryNames"] = r.Text(8);
            j["categoryIds"] = r.Text(9);
            Json shots = Json::array();
            // With these arguments parse does not throw: broken text gives a discarded value,
            // which is not an array and ends in the else branch.
            Json stored = Json::parse(r.Text(10), nullptr, false);
            if (stored.is_array()) {
              // Entries that are not strings are skipped: ["a.png", 7] yields one picture. Text
              // that is no array yields an empty list and a log line, and the app is still sent.
              for (const Json& s : stored)
                if (s.is_string()) shots.push_back(MediaUrl(ctx, s.get<std::string>()));
            } else {
              Log::Error("app {}: stored screenshots are not a JSON array", id);
            }
            j["publicityImgs"] = std::move(shots);
            SendJson(res, envelope::PortalOk(std::move(j)));
          });
}

}  // namespace mirel
