/*
 * Wraps route handlers in the checks they share, so that a handler runs only with a valid id, page
 * query or user. Each wrapper answers a failed check with a refusal and returns without calling
 * the handler. The user variants are built on the plain ones and resolve the user through the
 * ServerContext, which the registered lambdas hold by reference, so it must outlive the server.
 * The catalogue variants also enter their path in the reply cache. QueryPage then turns a parsed
 * page query into SQL and an envelope.
 */
#include "server/RouteHelpers.h"

#include <charconv>

namespace mirel {
namespace {

bool ValidId(const std::string& id, IdForm form) {
  if (id.empty()) return false;
  if (form == IdForm::Digits) {
    // Eighteen digits at most reach 999999999999999999, which fits an int64_t, so IdNumber cannot
    // overflow on an id that passed here.
    if (id.size() > 18) return false;
    for (char c : id)
      if (c < '0' || c > '9') return false;
    return true;
  }
  if (id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// "/v1.0/x/" becomes "/v1\.0/x/(.*)". The group also takes slashes and an empty id, so a malformed
// id still reaches ValidId and gets a refusal there.
std::string RegexFor(const std::string& prefix) {
  // The prefix is a fixed path of ours; only "." needs escaping among the characters it uses.
  std::string out;
  for (char c : prefix) {
    if (c == '.') out += "\\";
    out.push_back(c);
  }
  return out + "(.*)";
}

httplib::Server::Handler ById(IdForm form, IdHandler handler) {
  return [form, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    // Match 0 is the whole path and match 1 the group added by RegexFor.
    std::string id = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
    if (!ValidId(id, form))
      return RefuseBadRequest(res, form == IdForm::Digits ? "the id in the path must be a decimal number"
                                                          : "the code in the path is not a plain code");
    handler(id, req, res);
  };
}

void RefuseUnauthorized(httplib::Response& res) {
  SendJson(res, envelope::PortalRefusal(RefusalCode::Unauthorized, "请先登录"));
}

}  // namespace

void RefuseBadRequest(httplib::Response& res, std::string_view why) {
  SendJson(res, envelope::PortalRefusal(RefusalCode::BadRequest, why));
}

void RefuseNotFound(httplib::Response& res, std::string_view what) {
  SendJson(res, envelope::PortalRefusal(RefusalCode::NotFound, what));
}

// An empty result means the refusal is already in `res`, so callers must return without writing
// another reply.
std::optional<Json> PortalBody(const httplib::Request& req, httplib::Response& res) {
  return ParseJsonObject(req, res, [](const std::string& why) {
    return envelope::PortalRefusal(RefusalCode::BadRequest, why);
  });
}

void PostPage(httplib::Server& http, const std::string& path, PageHandler handler) {
  http.Post(path, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    auto body = PortalBody(req, res);
    if (!body) return;
    std::string error;
    // Parse fills `error` for a query it rejects, and that text becomes the reason in the refusal.
    auto query = PageQuery::Parse(*body, error);
    if (!query) return RefuseBadRequest(res, error);
    handler(*query, req, res);
  });
}

void GetById(httplib::Server& http, const std::string& prefix, IdForm form, IdHandler handler) {
  http.Get(RegexFor(prefix), ById(form, std::move(handler)));
}

void PostById(httplib::Server& http, const std::string& prefix, IdForm form, IdHandler handler) {
  http.Post(RegexFor(prefix), ById(form, std::move(handler)));
}

void CataloguePage(ServerContext& ctx, httplib::Server& http, const std::string& path, PageHandler handler) {
  PostPage(http, path, std::move(handler));
  // The cache matches the exact path, the same string the route is registered with.
  ctx.Replies().Allow(path);
}

void CatalogueById(ServerContext& ctx, httplib::Server& http, const std::string& prefix, IdForm form,
                   IdHandler handler) {
  GetById(http, prefix, form, std::move(handler));
  // The cache cuts a target after its last slash, so `prefix` must end in "/" for these replies to
  // be kept.
  ctx.Replies().AllowPrefix(prefix);
}

void UserGet(ServerContext& ctx, httplib::Server& http, const std::string& path, UserHandler handler) {
  http.Get(path, [&ctx, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    // Asking for the user is also what marks the routing as user-reading for the reply cache.
    auto user = ctx.AuthenticatedUser(req);
    if (!user) return RefuseUnauthorized(res);
    handler(*user, req, res);
  });
}

void UserPost(ServerContext& ctx, httplib::Server& http, const std::string& path, UserHandler handler) {
  http.Post(path, [&ctx, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    auto user = ctx.AuthenticatedUser(req);
    if (!user) return RefuseUnauthorized(res);
    handler(*user, req, res);
  });
}

void UserPostPage(ServerContext& ctx, httplib::Server& http, const std::string& path, UserPageHandler handler) {
  // UserPost runs first, so a request without a valid token gets the 401 refusal before its body
  // is parsed.
  UserPost(ctx, http, path, [handler = std::move(handler)](UserId user, const httplib::Request& req, httplib::Response& res) {
    auto body = PortalBody(req, res);
    if (!body) return;
    std::string error;
    auto query = PageQuery::Parse(*body, error);
    if (!query) return RefuseBadRequest(res, error);
    handler(user, *query, req, res);
  });
}

void UserGetById(ServerContext& ctx, httplib::Server& http, const std::string& prefix, IdForm form,
                 UserIdHandler handler) {
  // Here the id is checked before the token: a malformed id is refused as a bad request even
  // without a user.
  GetById(http, prefix, form, [&ctx, handler = std::move(handler)](const std::string& id, const httplib::Request& req, httplib::Response& res) {
    auto user = ctx.AuthenticatedUser(req);
    if (!user) return RefuseUnauthorized(res);
    handler(*user, id, req, res);
  });
}

void UserPostById(ServerContext& ctx, httplib::Server& http, const std::string& prefix, IdForm form,
                  UserIdHandler handler) {
  PostById(http, prefix, form, [&ctx, handler = std::move(handler)](const std::string& id, const httplib::Request& req, httplib::Response& res) {
    auto user = ctx.AuthenticatedUser(req);
    if (!user) return RefuseUnauthorized(res);
    handler(*user, id, req, res);
  });
}

Json QueryPage(Store& store, const std::string& columns, const std::string& from, const SqlWhere& where,
               const std::string& orderBy, const PageQuery& query, const RowToJson& toJson) {
  std::string whereSql = where.Sql();
  auto total = store.Scalar("SELECT COUNT(*) FROM " + from + whereSql, where.Values());
  std::vector<StoreValue> values = where.Values();
  // The placeholders of `where` come before LIMIT and OFFSET in the text, so the page size and
  // then the offset must be appended last. A size of 20 with offset 40 gives rows 41 to 60 in
  // `orderBy` order, so that order should be unique for pages not to overlap.
  values.emplace_back(query.PageSize());
  values.emplace_back(query.Offset());
  Json records = Json::array();
  for (const StoreRow& row : store.Query("SELECT " + columns + " FROM " + from + whereSql + " ORDER BY " + orderBy +
                                             " LIMIT ? OFFSET ?",
                                         values))
    records.push_back(toJson(row));
  return envelope::PortalPage(std::get<int64_t>(total), std::move(records));
}

std::string MediaUrl(const ServerContext& ctx, const std::string& stored) {
  // rfind from position 0 tests only the start of the string, and the schemes are matched in lower
  // case.
  if (stored.empty() || stored.rfind("http://", 0) == 0 || stored.rfind("https://", 0) == 0) return stored;
  return ctx.FileUrl(stored);
}

int64_t IdNumber(const std::string& id) {
  int64_t out = 0;
  // The result code is not looked at: text without leading digits gives 0, and "12x" gives 12.
  // Only ids checked as IdForm::Digits convert whole.
  std::from_chars(id.data(), id.data() + id.size(), out);
  return out;
}

}  // namespace mirel
