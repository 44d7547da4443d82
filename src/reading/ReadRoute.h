#pragma once
// The routing of fiction: the fiction area (its category list page, kPageReadList), a fiction
// category (its zones and recommendations) and one fiction (its detail chain, then a new fiction
// detail page with its similar titles, and "AssetDetails" with READ 0.1 s after the push).

#include "shell/ListAreaRoute.h"

namespace mirel {

class ReadRoute : public ListAreaRoute {
 public:
  explicit ReadRoute(UIManager& manager);
  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override;
};

}  // namespace mirel
