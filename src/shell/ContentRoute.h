#pragma once
// Where the stack sends a content kind: the routing of one kind (films, karaoke, reading, apps)
// lives in that kind's page folder, and src/app/ sets one route per kind on the panel stack
// (UIManager::SetContentRoute). The stack only forwards; a kind without a route is logged.

#include <memory>

namespace mirel {

class BaseAsset;

class ContentRoute {
 public:
  virtual ~ContentRoute() = default;
  // The kind's content area (the home page's module button of the kind).
  virtual void OpenArea() = 0;
  // One record of the kind (a tile, a search hit, a history entry).
  virtual void OpenContent(const std::shared_ptr<BaseAsset>& asset) = 0;
};

}  // namespace mirel
