#pragma once
// The routing of apps: the app area (its category list page, kPageAppList), an app category (its
// zones and recommendations) and one app (its detail, then a new app detail page whose start
// button runs the stack's StartApp).

#include "shell/ListAreaRoute.h"

namespace mirel {

class AppRoute : public ListAreaRoute {
 public:
  explicit AppRoute(UIManager& manager);
  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override;
};

}  // namespace mirel
