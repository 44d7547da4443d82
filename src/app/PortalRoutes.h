#pragma once
// The content routes of films and karaoke and the route of the list orderings, set on the panel
// stack together with the registry slots. (Fiction and apps route through their areas, made by
// PortalAreas.)
//
//   PortalRoutes routes(manager);   // routes set, CallBackMgr slots pointed at the stack
//   ...                             // the routes live as long as this object; it unsets them

#include <memory>

#include "platform/scene/Handle.h"

namespace mirel {

class FilmOrderingRoute;
class FilmRoute;
class KtvRoute;
class UIManager;

class PortalRoutes {
 public:
  explicit PortalRoutes(UIManager& manager);
  ~PortalRoutes();
  PortalRoutes(const PortalRoutes&) = delete;
  PortalRoutes& operator=(const PortalRoutes&) = delete;

 private:
  Weak<UIManager> manager_;
  std::unique_ptr<FilmRoute> film_;
  std::unique_ptr<KtvRoute> ktv_;
  std::unique_ptr<FilmOrderingRoute> orderings_;
};

}  // namespace mirel
