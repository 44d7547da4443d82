#include "app/PortalPages.h"

#include "home/HomeBehaviours.h"
#include "ktv/KtvBehaviours.h"
#include "ktv/KtvPages.h"
#include "shell/RouteTargets.h"
#include "shell/ShellBehaviours.h"
#include "widgets/WidgetBehaviours.h"

namespace mirel {

const PageTable& PortalPages() {
  static const PageTable table = {
      // id             layout                 UIManager field   lifetime             behaviour class
      {"home",          "home/main_panel",     "mainPanel",      PageLifetime::Kept, "UI_MainPanel",   RegisterHomeBehaviours},
      {"return_menu",   "shell/return_menu",   "M_ReturnPanel",  PageLifetime::Kept, "UI_ReturnPanel", RegisterShellBehaviours, PageLayer::Overlay},
      {"login_prompt",  "shell/login_prompt",  "tipLoginPanel",  PageLifetime::Kept, "UI_BasePanel",   RegisterShellBehaviours, PageLayer::Overlay},
      {"error_page",    "widgets/error_page",  "",               PageLifetime::DestroyedOnPop, "UI_ErrorPanel", RegisterWidgetBehaviours},
      // Karaoke: the search page, a fresh request desk and singer page per opening, the player.
      {kPageKtvSearch,  "ktv/search_ktv",      "ui_SearchKTV",   PageLifetime::Kept, "UI_SearchKTV",   RegisterKtvBehaviours},
      {kPageKtvDesk,    "ktv/request_desk",    "",               PageLifetime::DestroyedOnPop, "UI_Shipindg", RegisterKtvBehaviours},
      {kPageKtvSinger,  "ktv/singer_page",     "",               PageLifetime::DestroyedOnPop, "UI_SingerContents", RegisterKtvBehaviours},
      {kPageKtvPlayer,  "ktv/ktv_player",      "",               PageLifetime::Kept, "UI_KtvPanel",    RegisterKtvBehaviours},
  };
  return table;
}

}  // namespace mirel
