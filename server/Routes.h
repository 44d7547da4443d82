#pragma once
// Route groups. Each group lives in its own <Group>Routes.cpp and defines its Register function;
// App calls the functions of the groups whose source file exists (see server/CMakeLists.txt).

#include <httplib.h>

namespace mirel {

class ServerContext;

// Catalogue paths under /api/open/portal/v1/ (films, reading, apps, topics, home) and the
// carousel messages.
void RegisterCatalogueRoutes(ServerContext& ctx, httplib::Server& http);
// KTV catalogue and song paths under /api/open/portal/v1/.
void RegisterKtvRoutes(ServerContext& ctx, httplib::Server& http);
// User paths under /api/portal/v1/ (request desk, likes, watch records, favourites).
void RegisterUserRoutes(ServerContext& ctx, httplib::Server& http);
// The web player page of web-hosted films (/index?video=<code>).
void RegisterWebPlayerRoutes(ServerContext& ctx, httplib::Server& http);
// Member services: SMS code, signed login, token lookup.
void RegisterMemberRoutes(ServerContext& ctx, httplib::Server& http);
// Files by address under /files/ and the play-address redirect.
void RegisterMediaRoutes(ServerContext& ctx, httplib::Server& http);
// Loopback stand-ins for the public IP, IP-to-city and weather services.
void RegisterWeatherRoutes(ServerContext& ctx, httplib::Server& http);

}  // namespace mirel
