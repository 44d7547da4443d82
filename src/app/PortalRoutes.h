#pragma once
// The content routes of films and karaoke and the route of the list orderings, set on the panel
// stack together with the registry slots. (Fiction and apps route through their areas, made by
// PortalAreas.) The karaoke area is made here: registered in the portal's context, its route set
// for the karaoke kind and its operations for the stack's karaoke names.
//
//   PortalRoutes routes(manager);   // routes set, CallBackMgr slots pointed at the stack
//   ...                             // the routes live as long as this object; it unsets them

#include <memory>

#include "platform/scene/Handle.h"

namespace mirel {

class KtvArea;
class PortalFilmAreas;
class UIManager;

class PortalRoutes {
 public:
  explicit PortalRoutes(UIManager& manager);
  ~PortalRoutes();
  PortalRoutes(const PortalRoutes&) = delete;
  PortalRoutes& operator=(const PortalRoutes&) = delete;

  KtvArea& Ktv() { return *ktv_; }

 private:
  Weak<UIManager> manager_;
  std::unique_ptr<PortalFilmAreas> filmAreas_;  // films and the list orderings, playback, home
  std::unique_ptr<KtvArea> ktv_;
};

}  // namespace mirel
