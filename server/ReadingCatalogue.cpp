// Fiction catalogue paths: recommendations, zones, fiction detail, chapter list and the list
// query (category, second level, cost, initials).

#include "server/CatalogueGroups.h"
#include "server/RouteHelpers.h"

namespace mirel {
namespace {

// The row readers below pick columns by position, from 0 for id to 14 for category_names.
// Inserting or reordering a column here shifts the numbers in both; a new column is best added at
// the end.
constexpr const char* kFictionColumns =
    "id, fiction_code, name, author, cover, synopsis, lable_ids, cost_types, category_ids, spell, two_category_ids, "
    "one_category_name, two_category_name, channel_type, category_names";

// Here id goes out as text, while FictionListItem sends it as a number. The collect status is not
// a column of the row, so the caller passes it in.
Json FictionDetail(const ServerContext& ctx, const StoreRow& r, const std::string& collectStatus) {
  Json j;
  j["id"] = r.Text(0);
  j["fictionCode"] = r.Text(1);
  j["name"] = r.Text(2);
  j["author"] = r.Text(3);
  j["coverUrl"] = MediaUrl(ctx, r.Text(4));
  j["synopsis"] = r.Text(5);
  j["lableIds"] = r.Text(6);
  j["costTypes"] = r.Text(7);
  j["categoryIds"] = r.Text(8);
  j["spell"] = r.Text(9);
  j["twoCategoryIds"] = r.Text(10);
  j["collectStatus"] = collectStatus;
  j["oneCategoryName"] = r.Text(11);
  j["twoCategoryName"] = r.Text(12);
  j["channelType"] = r.Text(13);
  return j;
}

Json FictionListItem(const ServerContext& ctx, const StoreRow& r) {
  Json j;
  j["id"] = r.Int(0);
  j["fictionCode"] = r.Text(1);
  j["name"] = r.Text(2);
  j["author"] = r.Text(3);
  j["coverUrl"] = MediaUrl(ctx, r.Text(4));
  j["categoryNames"] = r.Text(14);
  j["categoryIds"] = r.Text(8);
  j["twoCategoryIds"] = r.Text(10);
  j["costTypes"] = r.Text(7);
  j["spell"] = r.Text(9);
  return j;
}

}  // namespace

void RegisterReadingCatalogue(ServerContext& ctx, httplib::Server& http) {
  const std::string open = "/api/open/portal/v1";

  CataloguePage(ctx, http, open + "/fictionRecommend/getFictionRecommendVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, RecommendPage(ctx, ContentKind::Read, q));
           });
  CataloguePage(ctx, http, open + "/fictionPrefecture/getFictionPrefectureVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, ZonePage(ctx, ContentKind::Read, q));
           });
  CataloguePage(ctx, http, open + "/fictionPrefectureContent/getFictionPrefectureContentVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SendJson(res, ZoneContentPage(ctx, q, "fictionId", "coverUrl"));
           });

  CatalogueById(ctx, http, open + "/fiction/getFictionInfo/", IdForm::Digits,
          [&ctx](const std::string& id, const httplib::Request& req, httplib::Response& res) {
            auto rows = ctx.Data().Query(std::string("SELECT ") + kFictionColumns + " FROM fictions WHERE id = ?",
                                         {IdNumber(id)});
            if (rows.empty()) return RefuseNotFound(res, "no fiction with id " + id);
            SendJson(res, envelope::PortalOk(FictionDetail(ctx, rows[0], CollectStatus(ctx, req, ContentKind::Read, id))));
          });

  CataloguePage(ctx, http, open + "/fictionContent/getFictionContentPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             auto code = q.Filter("fictionCode");
             if (!code) {
               Json refusal = envelope::PortalRefusal(RefusalCode::BadRequest, "condition \"fictionCode\" is required");
               refusal["message"] = refusal["msg"];
               return SendJson(res, refusal);
             }
             SqlWhere where;
             where.Add("fiction_code = ?", {*code});
             SendJson(res, QueryPage(ctx.Data(), "id, item_code, name, file", "chapters", where, "sort, id", q,
                                     [&ctx](const StoreRow& r) {
                                       Json j;
                                       j["id"] = r.Text(0);
                                       j["itemCode"] = r.Text(1);
                                       j["name"] = r.Text(2);
                                       j["contentUrl"] = MediaUrl(ctx, r.Text(3));
                                       return j;
                                     }));
           });

  CataloguePage(ctx, http, open + "/fiction/getFictionVoPaged",
           [&ctx](const PageQuery& q, const httplib::Request&, httplib::Response& res) {
             SqlWhere where;
             auto category = q.Filter("categoryIds");
             if (!category) category = q.Filter("categoryId");
             if (category) where.AddIdInList("category_ids", *category);
             if (auto v = q.Filter("twoCategoryIds")) where.AddIdInList("two_category_ids", *v);
             if (auto v = q.Filter("costTypes")) where.AddIdInList("cost_types", *v);
             if (auto v = q.Filter("spell")) where.AddSpellOrName("spell", "name", *v);
             if (auto v = q.Filter("name")) where.Add("name LIKE ? ESCAPE '\\'", {"%" + LikeLiteral(*v) + "%"});
             SendJson(res, QueryPage(ctx.Data(), kFictionColumns, "fictions", where, "created_at DESC, id DESC", q,
                                     [&ctx](const StoreRow& r) { return FictionListItem(ctx, r); }));
           });
}

}  // namespace mirel
