#pragma once
// The app area, the front door of the app pages: the app area of the home page (its category
// list page, kPageAppList), an app category (its zones and recommendations), one app (its
// detail, then a new app detail page whose start button starts the app) and starting an app
// (the installed app through the central object, or its download hint).
//
//   AppsArea apps(portal, stack);
//   stack.SetContentRoute(AssetType::APP, &apps);   // the kind's route
//   portal.SetArea(&apps);                          // what the pages reach

#include <functional>
#include <memory>
#include <vector>

#include "shell/AreaOperations.h"
#include "shell/ListAreaRoute.h"

namespace mirel {

class BaseAsset;
class Data_APP;
class PortalContext;

// The app detail page in the page table (destroyed on pop), and what the area hands it: the app,
// its start action and the similar apps.
inline constexpr const char* kPageAppDetail = "app_detail";

class AppDetailTarget {
 public:
  virtual ~AppDetailTarget() = default;
  virtual void Init(const std::shared_ptr<Data_APP>& app,
                    std::function<void(const std::shared_ptr<Data_APP>&)> startApp) = 0;
  virtual void SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) = 0;
};

class AppsArea : public ListAreaRoute, public AppOperations {
 public:
  AppsArea(PortalContext& portal, UIManager& stack);

  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override;
  // Hands the app to the central object (GameManager::OnAppButtonClick: the installed app opens,
  // a missing one shows the error page with its download), then logs the package name.
  void StartApp(const std::shared_ptr<Data_APP>& app) override;

 private:
  PortalContext& portal_;
};

}  // namespace mirel
