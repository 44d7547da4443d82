#pragma once
// The parts of the catalogue that RegisterCatalogueRoutes installs, one file each, and what
// they share.

#include <httplib.h>

#include <string>

#include "server/Envelope.h"
#include "server/ServerContext.h"
#include "server/Store.h"

namespace mirel {

class PageQuery;

// Content kinds as they travel on the wire.
enum class ContentKind : int { Film = 1, Read = 2, Ktv = 3, App = 4 };

void RegisterFilmCatalogue(ServerContext& ctx, httplib::Server& http);
void RegisterReadingCatalogue(ServerContext& ctx, httplib::Server& http);
void RegisterAppCatalogue(ServerContext& ctx, httplib::Server& http);
void RegisterTopicRoutes(ServerContext& ctx, httplib::Server& http);

// "1" when the request's user (if any) has the item among their favourites, else "0".
std::string CollectStatus(ServerContext& ctx, const httplib::Request& req, ContentKind kind, const std::string& id);

// The category list of one kind (shared by the film/fiction/karaoke category path and the app one).
Json CategoryPage(ServerContext& ctx, ContentKind kind, const PageQuery& query);
// Recommendations of a category of one kind, and the zones and zone contents.
Json RecommendPage(ServerContext& ctx, ContentKind kind, const PageQuery& query);
Json ZonePage(ServerContext& ctx, ContentKind kind, const PageQuery& query);
// Zone contents; `idMember` names the content id member ("teleplayId", "fictionId", …) and
// `pictureMember` the picture ("posterUrl", "coverUrl", "iconUrl").
Json ZoneContentPage(ServerContext& ctx, const PageQuery& query, const char* idMember, const char* pictureMember);

}  // namespace mirel
