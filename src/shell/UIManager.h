#pragma once
// The panel stack (one instance, UIManager::Instance): the pages on the glasses are stacked;
// opening a page pushes it, "return" pops it and re-shows the page below, "home" pops all but
// the bottom page (the home panel). Besides the stack it owns the return menu's activation, the
// login prompt that lies over the stack, the phone's back key, the status bar's full-screen
// hiding and the small openers of the user, history, settings and teaching pages.
//
// Pushing (ShowPanel): a shown panel is never pushed twice; a panel of the same level as the top
// (M_Index, not -1) replaces it; otherwise the top is hidden when the new panel has Hidelast.
// The return menu listens to long presses from the second panel on.
//
// Popping (PopPanel) hides the top, drops the pending video-address callback, broadcasts
// "ShowPanel" (content kind Null) 0.1 s later so the focus managers look at the new top, and
// destroys panels marked AutoDestory. It does not re-show the panel below; the callers do.
//
// Pages come from the page table (PageTable.h, loaded by PageLoader): OpenPage pushes a page by
// its id. Content routing (a kind's area, one record) forwards to the route set for the kind
// (ContentRoute.h); the routes live in the page folders and are set by src/app/.
//
// Each frame the back key returns (at the root page it tells the host instead) and, as an aid
// for desktop runs, the space bar opens the KTV search page.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AssetType.h"
#include "platform/scene/BehaviourRegistry.h"
#include "shell/HomeRequestRetry.h"
#include "shell/ShellHost.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class BaseAsset;
class ContentRoute;
class GameManagerFunctionHooks;
class OrderingRoute;
class PageLoader;
class UI_ReturnPanel;
class UI_TouchPad;
struct UserInfo;

// Preparation of pages whose own issues fill them in; an empty slot means the page opens as the
// layout left it (and the stack says so in the log).
struct ShellPageOpeners {
  // The user page, with the logged-in user and the log-out action.
  std::function<void(UI_BasePanel& page, const UserInfo& user, std::function<void()> logOut)> InitUserPanel;
  // The history page.
  std::function<void(UI_BasePanel& page)> InitUserRecordPanel;
  // The search page.
  std::function<void()> OpenSearchPanel;
};

class UIManager : public Behaviour {
  MIREL_BEHAVIOUR(UIManager)
 public:
  static inline UIManager* Instance = nullptr;

  ~UIManager() override;

  // ---- fields ---------------------------------------------------------------------------------
  NodeRef TopUI;                         // the status bar
  Ref<UI_BasePanel> tipLoginPanel;       // the login prompt; lies over the stack, never pushed
  Ref<UI_BasePanel> mainPanel;           // the home panel
  Ref<UI_TouchPad> M_TouchPad;           // the touchpad screen on the phone (with the login form)
  Ref<UI_BasePanel> userPanel;
  Ref<UI_BasePanel> M_UserRecordPanel;
  Ref<UI_BasePanel> M_UserCollectPanel;
  Ref<UI_BasePanel> M_SettingPanel;
  Ref<UI_BasePanel> M_MovieScreen;       // the movie screen (kept; opened by its page id)
  Ref<UI_BasePanel> M_TeachPanel;
  Ref<UI_ReturnPanel> M_ReturnPanel;     // the return menu
  NodeRef Root_NormalPanel;              // parent of pages created on demand
  Ref<UI_BasePanel> ui_SearchKTV;        // the KTV search page
  NodeRef ui_Shipindg;                   // template of the song request list page

  static void DeclareFields(Fields<UIManager> f);

  ShellPageOpeners openers;
  // The home request of each login, asked again until its records arrive.
  HomeRequestRetry homeRequest;

  // Routing flag: set when the home page, a category list page or a film detail button is
  // entered or clicked; cleared when the video or karaoke controls are hidden.
  bool isClickFilm = false;

  // The host bridge (not owned; must outlive the stack). Until one is set a logging stand-in
  // is used.
  void SetHost(ShellHost* host) { host_ = host ? host : &loggingHost_; }
  ShellHost& Host() { return *host_; }

  // The stack, bottom first; created empty on first use.
  std::vector<Weak<UI_BasePanel>>& panelStack() { return M_PanelStack; }
  UI_BasePanel* Top();
  int StackCount();
  // Whether the panel is on the stack (shown or hidden under another).
  bool InStack(const UI_BasePanel* panel) const;

  // ---- the stack --------------------------------------------------------------------------------
  void ShowPanel(UI_BasePanel* panel);
  void PopPanel();
  // Pops only when `panel` is the top.
  void HidePanel(UI_BasePanel* panel);
  void OnReturnClick();
  void OnHomeClick();
  void EnterFullScreen();
  void ExitFullScreen();

  // ---- return menu, login and pages -------------------------------------------------------------
  // The home records arrived: `fill` fills the home panel with them (the home screen's Init),
  // then the status bar shows and the home panel is pushed (ignored when it is already shown,
  // as after a second login).
  void ShowMainAssets(const std::function<void(UI_BasePanel& home)>& fill);
  void ShowReturnPanel();
  void ShowLoginPanel();
  void OnLoginCancelClick();
  void OnLoginSuccess();
  void OnEixtUser();
  void ShowUserPanel();
  bool OnCollectClick();
  void ShowUserRecordPanel();
  void ShowUserCollectPanel();
  void ShowSettingPanel();
  void ShowTeachPanel();
  void ShowSearchKTV();
  void Show_UIShipindg();
  void ShowTouchPad();
  Node* GetRoot_NormalPanel() const { return Root_NormalPanel.Get(); }
  // The home page's module buttons: the content area of a kind (through the kind's route), and
  // the search page (through `openers`). A missing route or opener is logged.
  void OnAssetTypeButtonClick(int kind);
  void ShowSearchPanel();
  // A record clicked anywhere (the registry slot CallBackMgr::ShowAssetContentPanel is pointed
  // here): a plain record (contentType "" or "1") goes to the route of its kind, a record whose
  // contentType is a list ordering to the ordering route; any other contentType opens nothing.
  void ShowAssetContentPanel(const std::shared_ptr<BaseAsset>& asset);
  // A category button (registry slot OnAssetTypeClick): to the route of the kind.
  void OnAssetTypeClick(AssetType kind, const std::string& targetId);
  // A hot list's ordering button (registry slot OnHotMovieActiveTypeClick): to the ordering route.
  void OnActiveTypeClick(ActiveType ordering, const std::string& targetId);

  // ---- the page table and the content routes (set by src/app/; not owned) ---------------------
  void SetPages(PageLoader* pages) { pages_ = pages; }
  PageLoader* Pages() const { return pages_; }
  // Pushes the table's page `id`: a kept page as it is; a page destroyed on pop loaded afresh
  // unless its copy is still open.
  // Null (logged) when there is no such page or it does not load.
  UI_BasePanel* OpenPage(std::string_view id);
  // The route of a content kind, and the route of the list orderings; null removes them.
  void SetContentRoute(AssetType kind, ContentRoute* route);
  ContentRoute* Route(AssetType kind) const;
  void SetOrderingRoute(OrderingRoute* route) { orderingRoute_ = route; }

  // True while the login prompt is shown.
  bool LoginPromptShown() const;

  // Points the central object's panel-stack calls (login success, login prompt) at the stack
  // instance of the moment; the app calls it when it builds the GameManager's hooks. The home
  // request belongs to the home page (src/home).
  static void FillGameManagerHooks(GameManagerFunctionHooks& hooks);

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  // Drops stack entries whose panel has been destroyed elsewhere (logged).
  void PruneStack();
  bool LoggedIn() const;
  void PushPage(UI_BasePanel* page, const char* what);

  std::vector<Weak<UI_BasePanel>> M_PanelStack;
  std::map<AssetType, ContentRoute*> routes_;
  OrderingRoute* orderingRoute_ = nullptr;
  PageLoader* pages_ = nullptr;
  LoggingShellHost loggingHost_;
  ShellHost* host_ = &loggingHost_;
};

}  // namespace mirel
