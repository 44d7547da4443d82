#include "home/HomeRequest.h"

#include "core/GameManagerHooks.h"
#include "home/UI_MainPanel.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

namespace mirel {

void FillHomeRequestHook(GameManagerFunctionHooks& hooks) {
  hooks.requestHomeAssets = [] {
    // Without a home page there is nothing to show the records on: no request.
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->mainPanel) {
      Log::Info("home: no home page is loaded; the home recommendations are not requested");
      return;
    }
    // Asked again with a back-off until the records arrive, with a notice on the glasses while
    // the portal waits on them (not when the home page already shows an earlier login's). The
    // records arrive also while the home page is hidden.
    const bool homeShown = ui->InStack(ui->mainPanel.Get());
    ui->homeRequest.Start(*ui, [](const BaseAsset_HomeList& records) {
      if (!UIManager::Instance) {
        Log::Error("home: the home records arrived but there is no panel stack");
        return;
      }
      UIManager::Instance->ShowMainAssets([&records](UI_BasePanel& home) {
        if (auto* main = home.GetNode().GetComponent<UI_MainPanel>()) {
          main->Init(records);
        } else {
          Log::Error("home: the home panel {} has no UI_MainPanel; {} records not shown", home.PanelName(),
                     records.size());
        }
      });
    }, homeShown ? HomeRequestRetry::Notice::Quiet : HomeRequestRetry::Notice::Shown);
  };
}

}  // namespace mirel
