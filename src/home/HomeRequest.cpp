#include "home/HomeRequest.h"

#include "core/GameManagerHooks.h"
#include "home/UI_MainPanel.h"
#include "platform/log/Log.h"
#include "services/DataHandler_Film.h"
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
    // The panel stack asks: the records arrive also while the home page is hidden.
    DataHandler_Film::GetMainDatas(ui->Owner(), [](const BaseAsset_HomeList& records) {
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
    });
  };
}

}  // namespace mirel
