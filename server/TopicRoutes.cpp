// Special topics (one topic with its items, the topic lists of the entry page) and the carousel
// messages.

#include "server/CatalogueGroups.h"
#include "server/RouteHelpers.h"

namespace mirel {

// Registers three read endpoints on the HTTP server: one topic with its items, a filtered page of
// topics, and a page of carousel messages. The two topic paths go through the catalogue
// registration helpers, while the carousel path is a plain POST that parses its own body and
// answers in an envelope of its own. Each handler queries the store per call and writes nothing to
// it. The handlers keep a reference to ctx, so the context must outlive the server.
void RegisterTopicRoutes(ServerContext& ctx, httplib::Server& http) {
  const std::string open = "/api/open/portal/v1";

  CatalogueById(ctx, http, open + "/special/getSpecialInfo/", IdForm::Digits,
          [&ctx](const std::string& id, const httplib::Request&, httplib::Response& res) {
            // Read before the items, because an unknown id and a topic without items would
            // otherwise both end in an empty list; only the first is a not-found reply.
            auto topic = ctx.Data().Query("SELECT id, name, cover, background, category FROM specials WHERE id = ?",
                                          {IdNumber(id)});
            if (topic.empty()) return RefuseNotFound(res, "no topic with id " + id);
            Json items = Json::array();
            // Rows with equal sort values fall back to id, which keeps the item order the same
            // between calls.
            for (const StoreRow& r : ctx.Data().Query(
                     "SELECT id, content_id, content_name, img FROM special_contents WHERE special_id = ? ORDER BY sort, id",
                     {IdNumber(id)})) {
              Json item;
              item["id"] = r.Int(0);
              item["contentId"] = r.Text(1);
              item["contentName"] = r.Text(2);
              item["imgUrl"] = MediaUrl(ctx, r.Text(3));
              items.push_back(std::move(item));
            }
            Json j;
            j["id"] = topic[0].Int(0);
            j["name"] = topic[0].Text(1);
            j["coverUrl"] = MediaUrl(ctx, topic[0].Text(2));
            j["specialBackground"] = MediaUrl(ctx, topic[0].Text(3));
            j["category"] = topic[0].Int(4);
            j["specialContentVoList"] = std::move(items);
            SendJson(res, envelope::PortalOk(std::move(j)));
          });

  CataloguePage(ctx, http, open + "/special/getSpecialListPage",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SqlWhere where;
             // Each filter adds its condition only when the request carries it, and the value is
             // bound rather than written into the SQL.
             if (auto order = q.Filter("orderByType")) where.Add("order_by_type = ?", {*order});
             if (auto kind = q.IntFilter("category")) where.Add("category = ?", {*kind});
             SendJson(res, QueryPage(ctx.Data(), "id, name, cover, category", "specials", where, "sort, id", q,
                                     [&ctx](const StoreRow& r) {
                                       Json j;
                                       // Sent as text here but as a number by getSpecialInfo
                                       // above, so the two replies differ in type for the same
                                       // column.
                                       j["id"] = r.Text(0);
                                       j["name"] = r.Text(1);
                                       j["coverUrl"] = MediaUrl(ctx, r.Text(2));
                                       j["category"] = r.Int(3);
                                       return j;
                                     }));
           });

  // The carousel-message family: its own envelope, paged by "pageIndex" without a condition.
  http.Post("/web-carouselMessage/getCarouselMessageList", [&ctx](const httplib::Request& req, httplib::Response& res) {
    // The callback makes a malformed body come back in the carousel envelope, the same form the
    // paging error below uses.
    auto body = ParseJsonObject(req, res, [](const std::string& why) { return envelope::CarouselRefusal(why); });
    if (!body) return;
    std::string error;
    auto q = PageQuery::Parse(*body, error);
    if (!q) return SendJson(res, envelope::CarouselRefusal(error));
    // COUNT(*) yields one row even for an empty table, and counts arrive as int64_t, so the
    // std::get below finds the type it asks for.
    auto total = ctx.Data().Scalar("SELECT COUNT(*) FROM messages");
    Json rows = Json::array();
    for (const StoreRow& r : ctx.Data().Query(
             "SELECT id, content, interval_time FROM messages ORDER BY sort, id LIMIT ? OFFSET ?",
             {q->PageSize(), q->Offset()})) {
      Json m;
      m["id"] = r.Int(0);
      m["intervalTime"] = r.Int(2);
      m["content"] = r.Text(1);
      rows.push_back(std::move(m));
    }
    SendJson(res, envelope::CarouselOk(std::get<int64_t>(total), std::move(rows)));
  });
  ctx.Replies().Allow("/web-carouselMessage/getCarouselMessageList");
}

}  // namespace mirel
