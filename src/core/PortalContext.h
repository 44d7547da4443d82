#pragma once
// The portal's collaborators as the pages see them: one context per engine, filled by src/app/
// when it makes the long-lived objects (the page stack, the page loader, the host bridge, the
// video player, the HTTP client, the image cache, the central object, the input objects, the
// file downloads, the bus) and the areas (the front doors of the page folders). A page or a
// control reaches them through the scene it lives on, never through a global:
//
//   PortalContext& portal = PortalOf(*this);
//   if (portal.host) portal.host->GetVideoUrl(...);
//   if (auto* film = portal.Area<FilmArea>()) film->OpenDetail(id);
//
// A member is null while nothing was set (a test that builds only part of the portal); callers
// check, as they checked the single instances before. A behaviour that is not on a scene sees
// an empty context.

#include <typeindex>
#include <unordered_map>

#include "platform/engine/Services.h"

namespace mirel {

class Behaviour;
class EventBus;
class GameManager;
class HttpUtility;
class LoadWebFile;
class MediaDevices;
class MirelRaycaster;
class PageLoader;
class SDKManager;
class SpriteCacheManager;
class TouchCtrl;
class UIManager;

class PortalContext : public ProductContext {
 public:
  UIManager* stack = nullptr;          // the page stack
  PageLoader* pages = nullptr;         // the page table's loader
  SDKManager* host = nullptr;          // the host bridge (play addresses, apps, the glasses)
  MediaDevices* media = nullptr;       // the one video player and the web view
  HttpUtility* http = nullptr;         // the portal's HTTP client
  SpriteCacheManager* images = nullptr;  // the picture cache
  GameManager* game = nullptr;         // the central object (the user, the login)
  MirelRaycaster* raycaster = nullptr;  // the cursor and the input mode
  TouchCtrl* touch = nullptr;          // the touchpad recogniser of focus mode
  LoadWebFile* files = nullptr;        // downloads into the data folder
  EventBus* bus = nullptr;             // the engine's event bus

  // The area object of type A (null when none was set).
  template <class A>
  A* Area() const {
    auto it = areas_.find(std::type_index(typeid(A)));
    return it == areas_.end() ? nullptr : static_cast<A*>(it->second);
  }
  // Sets (or, with null, removes) the area of type A; src/app/ does this once per area.
  template <class A>
  void SetArea(A* area) {
    if (area) areas_[std::type_index(typeid(A))] = area;
    else areas_.erase(std::type_index(typeid(A)));
  }

 private:
  std::unordered_map<std::type_index, void*> areas_;
};

// The context of the engine whose services these are (made empty on first use).
PortalContext& PortalOf(EngineServices& services);
// The context of the scene the behaviour is on; an empty one (shared, all null) when it is on none.
PortalContext& PortalOf(const Behaviour& behaviour);

}  // namespace mirel
