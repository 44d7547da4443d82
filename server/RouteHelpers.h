#pragma once
// Small building blocks shared by the catalogue and user routes: paged POST routes, routes with
// an id at the end of the path, token-guarded routes, and the paged SELECT behind them.

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>

#include "server/Envelope.h"
#include "server/PageQuery.h"
#include "server/ServerContext.h"

namespace mirel {

using PageHandler = std::function<void(const PageQuery&, const httplib::Request&, httplib::Response&)>;
using IdHandler = std::function<void(const std::string& id, const httplib::Request&, httplib::Response&)>;
using UserHandler = std::function<void(UserId, const httplib::Request&, httplib::Response&)>;
using UserPageHandler = std::function<void(UserId, const PageQuery&, const httplib::Request&, httplib::Response&)>;
using UserIdHandler =
    std::function<void(UserId, const std::string& id, const httplib::Request&, httplib::Response&)>;
using RowToJson = std::function<Json(const StoreRow&)>;

enum class IdForm { Digits, Code };

// POST `path` with a paged query body; a bad body gets HTTP 400 with a refusal naming the member.
void PostPage(httplib::Server& http, const std::string& path, PageHandler handler);
// GET or POST `prefix` + id. Digits: a decimal id of at most 18 digits; Code: letters, digits,
// "_" and "-", at most 64. Anything else is refused before the handler runs.
void GetById(httplib::Server& http, const std::string& prefix, IdForm form, IdHandler handler);
void PostById(httplib::Server& http, const std::string& prefix, IdForm form, IdHandler handler);

// The same for catalogue paths whose replies depend on the request and the catalogue (and
// perhaps the request's user) alone: their replies are kept until the catalogue changes (see
// ReplyCache). Never for a path that writes.
void CataloguePage(ServerContext& ctx, httplib::Server& http, const std::string& path, PageHandler handler);
void CatalogueById(ServerContext& ctx, httplib::Server& http, const std::string& prefix, IdForm form,
                   IdHandler handler);

// The same for user paths: the bearer token must name a member, otherwise the reply is the
// refusal envelope with code 401.
void UserGet(ServerContext& ctx, httplib::Server& http, const std::string& path, UserHandler handler);
void UserPost(ServerContext& ctx, httplib::Server& http, const std::string& path, UserHandler handler);
void UserPostPage(ServerContext& ctx, httplib::Server& http, const std::string& path, UserPageHandler handler);
void UserGetById(ServerContext& ctx, httplib::Server& http, const std::string& prefix, IdForm form,
                 UserIdHandler handler);
void UserPostById(ServerContext& ctx, httplib::Server& http, const std::string& prefix, IdForm form,
                  UserIdHandler handler);

// Runs SELECT COUNT(*) and the page of rows; answers the portal page envelope.
// `from`, `columns` and `orderBy` are fixed SQL of the caller; values are in `where`.
Json QueryPage(Store& store, const std::string& columns, const std::string& from, const SqlWhere& where,
               const std::string& orderBy, const PageQuery& query, const RowToJson& toJson);

// The JSON body of a request as an object (HTTP 400 and a portal refusal otherwise).
std::optional<Json> PortalBody(const httplib::Request& req, httplib::Response& res);
void RefuseBadRequest(httplib::Response& res, std::string_view why);
void RefuseNotFound(httplib::Response& res, std::string_view what);

// An absolute address for a stored media path; absolute addresses and "" pass unchanged.
std::string MediaUrl(const ServerContext& ctx, const std::string& stored);
// The decimal id as a number (the caller has checked its form).
int64_t IdNumber(const std::string& id);

}  // namespace mirel
