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

class KtvRoute;
class PortalFilmAreas;
class UIManager;

class PortalRoutes {
 public:
  explicit PortalRoutes(UIManager& manager);
  ~PortalRoutes();
  PortalRoutes(const PortalRoutes&) = delete;
  PortalRoutes& operator=(const PortalRoutes&) = delete;

 private:
  Weak<UIManager> manager_;
  std::unique_ptr<PortalFilmAreas> filmAreas_;  // films and the list orderings, playback, home
  std::unique_ptr<KtvRoute> ktv_;
};

}  // namespace mirel
