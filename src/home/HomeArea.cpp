#include "home/HomeArea.h"

#include "core/PortalContext.h"
#include "home/UI_MainPanel.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

namespace mirel {

void HomeArea::RequestHome() {
  // Without a home page there is nothing to show the records on: no request.
  UIManager* ui = portal_.stack;
  if (!ui || !ui->mainPanel) {
    Log::Info("home: no home page is loaded; the home recommendations are not requested");
    return;
  }
  // Asked again with a back-off until the records arrive, with a notice on the glasses while
  // the portal waits on them (not when the home page already shows an earlier login's). The
  // records arrive also while the home page is hidden.
  const bool homeShown = ui->InStack(ui->mainPanel.Get());
  ui->homeRequest.Start(*ui, [this](const BaseAsset_HomeList& records) {
    UIManager* stack = portal_.stack;
    if (!stack) {
      Log::Error("home: the home records arrived but there is no panel stack");
      return;
    }
    stack->ShowMainAssets([&records](UI_BasePanel& home) {
      if (auto* main = home.GetNode().GetComponent<UI_MainPanel>()) {
        main->Init(records);
      } else {
        Log::Error("home: the home panel {} has no UI_MainPanel; {} records not shown", home.PanelName(),
                   records.size());
      }
    });
  }, homeShown ? HomeRequestRetry::Notice::Quiet : HomeRequestRetry::Notice::Shown);
}

void HomeArea::OpenModule(const std::string& moduleName) {
  UIManager* ui = portal_.stack;
  if (!ui) {
    Log::Error("home: no panel stack to open {}", moduleName);
    return;
  }
  if (moduleName == "Film") ui->OnAssetTypeButtonClick(static_cast<int>(AssetType::MOVIE));
  else if (moduleName == "KTV") ui->OnAssetTypeButtonClick(static_cast<int>(AssetType::KTV));
  else if (moduleName == "Read") ui->OnAssetTypeButtonClick(static_cast<int>(AssetType::READ));
  else if (moduleName == "APP") ui->OnAssetTypeButtonClick(static_cast<int>(AssetType::APP));
  else if (moduleName == "Search") ui->ShowSearchPanel();
  else if (moduleName == "User") ui->ShowUserPanel();
  else Log::Error("home: unknown home module {}", moduleName);
}

}  // namespace mirel
