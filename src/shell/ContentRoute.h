#pragma once
// Where the stack sends what the user selected. The routing of one content kind (films, karaoke,
// reading, apps) lives in that kind's page folder as a ContentRoute; the pages of the list
// orderings (topics, latest, hot, top rated, free zone) as one OrderingRoute. src/app/ sets them
// on the panel stack (UIManager::SetContentRoute, SetOrderingRoute). The stack only decides which
// route a selection goes to; a selection without a route is logged and opens nothing.

#include <memory>
#include <string>

#include "core/AssetType.h"

namespace mirel {

class BaseAsset;

class ContentRoute {
 public:
  virtual ~ContentRoute() = default;
  // The kind's content area (the home page's module button of the kind).
  virtual void OpenArea() = 0;
  // A category of the kind (a category button of its list page).
  virtual void OpenCategory(const std::string& targetId) = 0;
  // One plain record of the kind (a tile, a search hit, a history entry).
  virtual void OpenContent(const std::shared_ptr<BaseAsset>& asset) = 0;
};

class OrderingRoute {
 public:
  virtual ~OrderingRoute() = default;
  // A record that stands for a list ordering (its contentType is the ordering's number).
  virtual void OpenOrdering(ActiveType ordering, const std::shared_ptr<BaseAsset>& asset) = 0;
  // Another ordering chosen on a hot list page.
  virtual void ChangeOrdering(ActiveType ordering, const std::string& targetId) = 0;
};

}  // namespace mirel
