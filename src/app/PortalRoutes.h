#pragma once
// The content routes of the portal, one per kind (films, fiction, karaoke, apps) and the route
// of the list orderings, set on the panel stack together with the registry slots.
//
//   PortalRoutes routes(manager);   // routes set, CallBackMgr slots pointed at the stack
//   ...                             // the routes live as long as this object; it unsets them

#include <memory>

namespace mirel {

class AppRoute;
class KtvArea;
class PortalFilmAreas;
class ReadRoute;
class UIManager;

class PortalRoutes {
 public:
  explicit PortalRoutes(UIManager& manager);
  ~PortalRoutes();
  PortalRoutes(const PortalRoutes&) = delete;
  PortalRoutes& operator=(const PortalRoutes&) = delete;

  KtvArea& Ktv() { return *ktv_; }

 private:
  UIManager& manager_;
  std::unique_ptr<PortalFilmAreas> filmAreas_;  // films and the list orderings, playback, home
  std::unique_ptr<ReadRoute> read_;
  std::unique_ptr<KtvArea> ktv_;
  std::unique_ptr<AppRoute> app_;
};

}  // namespace mirel
