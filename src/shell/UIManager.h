#pragma once
// The panel stack (one per portal, reached through the portal's context): the pages on the
// glasses are stacked; opening a page pushes it, "return" pops it and re-shows the page below,
// "home" pops all but the bottom page (the home panel). Besides the stack it owns the return
// menu's activation, the login prompt that lies over the stack, the phone's back key and the
// status bar's full-screen hiding.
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
// its id, PageTarget loads one for an area to fill. The stack decides nothing about films,
// fiction, songs, apps, the search or the user centre: the routing names below keep their names
// and forward, a kind's area and category to the route set for the kind (ContentRoute.h), the
// rest to the operations of the area that owns the page (AreaOperations.h). Both are set by
// src/app/. A name whose area is not set is logged and opens nothing; a page that is not on the
// table yet (or lacks its interface) is answered with a short notice on the glasses.
//
// A reply that arrives after the user left with "return" or "home" opens nothing: routing sends
// its requests for RouteOwner(), which those two replace.
//
// Each frame the back key returns (at the root page it tells the host instead) and, as an aid
// for desktop runs, the space bar opens the KTV search page (ShowSearchKTV).
//
// The karaoke names (OnKtvIconClick, RecodeKTVHistory, ShowSearchKTV, Show_UIShipindg) forward to
// the karaoke area (Areas().ktv), which keeps the karaoke state.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AssetType.h"
#include "core/MsgRecord.h"
#include "core/ReplyHandle.h"
#include "platform/time/TaskOwner.h"
#include "platform/scene/BehaviourRegistry.h"
#include "shell/AreaOperations.h"
#include "shell/HomeRequestRetry.h"
#include "shell/ShellHost.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class BaseAsset;
class ContentRoute;
class Data_APP;
class Data_Film;
class Data_Ktv;
class Data_Read;
class Data_Special;
class RouteNotice;
class GameManagerFunctionHooks;
class OrderingRoute;
class PageLoader;
class PortalContext;
class UI_ReturnPanel;
class UI_TouchPad;

// The stack's own rows of the page table: the home page at the bottom of the stack and the two
// overlays that lie over it.
inline constexpr const char* kPageHome = "home";
inline constexpr const char* kPageReturnMenu = "return_menu";
inline constexpr const char* kPageLoginPrompt = "login_prompt";

class UIManager : public Behaviour {
  MIREL_BEHAVIOUR(UIManager)
 public:

  ~UIManager() override;

  // ---- fields ---------------------------------------------------------------------------------
  // The page fields are filled by the table's rows as they load (the row names its field); the
  // stack itself reaches the home page and the overlays by their row ids.
  NodeRef TopUI;                         // the status bar
  Ref<UI_BasePanel> tipLoginPanel;       // the login prompt; lies over the stack, never pushed
  Ref<UI_BasePanel> mainPanel;           // the home panel
  Ref<UI_TouchPad> M_TouchPad;           // the touchpad screen on the phone (with the login form)
  Ref<UI_BasePanel> M_MovieScreen;       // the movie screen (kept; opened by its page id)
  Ref<UI_ReturnPanel> M_ReturnPanel;     // the return menu
  NodeRef Root_NormalPanel;              // parent of pages created on demand

  static void DeclareFields(Fields<UIManager> f);

  // The home request of each login, asked again until its records arrive.
  HomeRequestRetry homeRequest;

  // Routing flag: set when the home page, a category list page or a film detail button is
  // entered or clicked; cleared when the video or karaoke controls are hidden.
  bool isClickFilm = false;
  // Routing flag: the current film plays in the web view.
  bool isWebView = false;
  // Requests still outstanding for the category list pages and their loads.
  MsgRecord M_MsgRecord;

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
  // The home records arrived: `fill` fills the home panel (row kPageHome) with them (the home screen's Init),
  // then the status bar shows and the home panel is pushed (ignored when it is already shown,
  // as after a second login).
  void ShowMainAssets(const std::function<void(UI_BasePanel& home)>& fill);
  void ShowReturnPanel();
  void ShowLoginPanel();
  void OnLoginCancelClick();
  void OnLoginSuccess();
  void OnEixtUser();
  // True when a user is logged in; otherwise shows the login prompt (favourite buttons ask first).
  bool OnCollectClick();
  // The user centre's pages, forwarded to the user area (which gates the user and history pages
  // behind the login).
  void ShowUserPanel();
  void ShowUserRecordPanel();
  void ShowUserCollectPanel();
  void ShowSettingPanel();
  void ShowTeachPanel();
  // The KTV search page and a fresh request desk (the karaoke area's).
  void ShowSearchKTV();
  void Show_UIShipindg();
  // Loads a new copy of the table row `id` (one per opening, destroyed when popped) and pushes
  // it; null (logged) without a table or when it does not load.
  UI_BasePanel* OpenFreshPage(const char* id);
  void ShowTouchPad();
  Node* GetRoot_NormalPanel() const { return Root_NormalPanel.Get(); }
  // The home page's module buttons: the content area of a kind. A kind whose list page was shown
  // before pushes that page again (and broadcasts "ShowPanel" with the kind) with no request;
  // otherwise the kind's route registers the page and asks for its categories. A kind without
  // a route opens nothing (logged).
  void OnAssetTypeButtonClick(int kind);
  // A record clicked anywhere (the registry slot CallBackMgr::ShowAssetContentPanel is pointed
  // here): a plain record (contentType "" or "1") goes to the route of its kind, a record whose
  // contentType is a list ordering to the ordering route; any other contentType opens nothing.
  void ShowAssetContentPanel(const std::shared_ptr<BaseAsset>& asset);
  // A category button (registry slot OnAssetTypeClick): to the route of the kind.
  void OnAssetTypeClick(AssetType kind, const std::string& targetId);
  // A hot list's ordering button (registry slot OnHotMovieActiveTypeClick): to the ordering route.
  void OnActiveTypeClick(ActiveType ordering, const std::string& targetId);

  // ---- content routing: pages of every kind (UIManagerRouting.cpp) -----------------------------
  // One record by id, through the route of its kind.
  void ShowFilmContentPanel(const std::string& id);
  void ShowReadContent(const std::string& id);
  void ShowAppContent(const std::string& id);
  // The film detail answer: the detail page, or for a web-page film (channelType "4") the movie
  // screen at once.
  void CallBack_FilmContent(const std::shared_ptr<Data_Film>& film);
  // The topic answer: a topic page with it.
  void ShowSpecialPanel(const std::shared_ptr<Data_Special>& topic);
  // Episode `index` of the film on the movie screen.
  void OnFilmItemClick(const std::shared_ptr<Data_Film>& film, int index);
  // Episode `index` full screen (its short address), then the web view for web-page films.
  void OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index);
  // The web page of a film of channelType "3" (WebViewIp + the first episode's code) or "4" (the
  // code itself, an http or https address) in the movie screen's web view; others: nothing.
  void OnWebView(const std::shared_ptr<Data_Film>& film);
  // The host's "PlayVideo": the movie screen plays the address.
  void PlayUrl(const std::string& url);
  // Watch records, only while a user is logged in.
  void RecordFilm(const std::shared_ptr<Data_Film>& film, int index, const std::string& process);
  // The reading record: to the reading area.
  void RecodeReadHistory(const std::shared_ptr<Data_Read>& fiction, int chapter);
  void RecodeKTVHistory(const std::shared_ptr<Data_Ktv>& song);
  // The reader at chapter `chapter` (the reading history recorded): to the reading area.
  void StartReadPanel(const std::shared_ptr<Data_Read>& fiction, int chapter);
  // The karaoke player with the song (the karaoke area's).
  void OnKtvIconClick(const std::shared_ptr<Data_Ktv>& song);
  // The app detail page's start button (the installed app, or the download hint): to the app area.
  void StartApp(const std::shared_ptr<Data_APP>& app);
  // The error page with `message`; its download button opens `url` in the browser and ends the
  // application. The stack's own, like the overlays: the page is a common widget of no area,
  // asked for by the central object (an app that is not installed), and its action is the host's.
  void ShowError(const std::string& message, const std::string& url);
  // The filter page of kind 1 to 4, and the search page with its default results: to the search
  // area.
  void ShowSelectPanel(int kind, const std::string& levelType, const std::string& TypeTow);
  void ShowSearchPanel();
  // Text width of a song label: 2 per ideograph (U+4E00..U+9FA5), 1 per unit below 256, 0 for
  // any other UTF-16 unit; 0 for an empty text.
  static int CalculatePlaces(std::string_view mString);
  // The units from the start while the running width stays below `n` (the last one taken may
  // pass it).
  static std::string InterceptPlaces(std::string_view mString, int n);

  // The list page kept per content kind (dic_ListPanels) and per list ordering
  // (dic_ActiveListPanels); null when none or it was destroyed.
  void RegisterListPanel(AssetType kind, UI_BasePanel* page);
  UI_BasePanel* ListPanel(AssetType kind) const;
  // The kind's list page has been shown once (its first category's content arrived).
  void MarkListShown(AssetType kind);
  void RegisterActiveListPanel(ActiveType ordering, UI_BasePanel* page);
  UI_BasePanel* ActiveListPanel(ActiveType ordering) const;

  // The table's page `id`, loaded but not pushed: a kept (or on-demand) page as it is, loaded
  // the first time; a page destroyed on pop loaded afresh. `key` names one instance of a row kept
  // more than once (the hot list per ordering). Null when it is not on the table or does not load
  // (logged, nothing shown).
  UI_BasePanel* PreparePage(std::string_view id, std::string_view key = {});
  // PreparePage, and the page's interface `Target`; null with the notice "<what>暂未开放" when the
  // page or its interface is missing.
  template <class Target>
  Target* PageTarget(std::string_view id, const std::string& what, UI_BasePanel** page = nullptr,
                     std::string_view key = {}) {
    UI_BasePanel* loaded = PreparePage(id, key);
    Target* target = loaded ? dynamic_cast<Target*>(loaded) : nullptr;
    if (!target) {
      MissingPage(id, what, loaded);
      return nullptr;
    }
    if (page) *page = loaded;
    return target;
  }
  // A short notice on the glasses (and in the log).
  void ShowNotice(const std::string& text);
  // Hides the notice when it shows `text`.
  void HideNotice(const std::string& text);
  // The notice's text while it is shown, else "" (tests).
  std::string NoticeShown() const;
  // The owner routing sends its requests for; replaced when the user leaves (return, home).
  const TaskOwnerPtr& RouteOwner() const { return routeOwner_; }
  // Watches a routing request: `slow` once when it is still out after half a second, `failed`
  // when it ended and `answered` was never set (it failed or its reply did not decode).
  void WatchReply(ReplyHandle handle, std::shared_ptr<bool> answered, std::function<void()> slow,
                  std::function<void()> failed);
  // The request a route sent to open what was just selected (a record, ShowAssetContentPanel, or
  // a kind's area, OnAssetTypeButtonClick; a request of several steps tells each step). While it
  // is out, a second selection of the same thing does nothing, and another selection makes the
  // replies still on the way for the first open nothing, so one selection opens one page. Routes
  // that open at once tell none.
  void TrackOpening(const ReplyHandle& reply);
  // Asks the detail page `page` of `kind` to build its focus rows (UI_BasePanel::BuildFocus)
  // 0.1 s from now (it was just pushed), and only while the page is still the one on top: a page
  // left in between (return, home) builds nothing, and no other page's focus is touched.
  void SendAssetDetailsLater(AssetType kind, UI_BasePanel* page);
  // Points the registry slots of CallBackMgr at this stack's routing operations.
  void RegisterRoutingSlots();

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
  // The areas' operations the routing names forward to (AreaOperations.h); members left null
  // are not set.
  void SetAreaOperations(const AreaOperations& areas) { areas_ = areas; }
  const AreaOperations& Areas() const { return areas_; }

  // True while the login prompt is shown.
  bool LoginPromptShown() const;

  // Points the central object's panel-stack calls (login success, login prompt, the error page)
  // at the stack of `portal` at the moment of the call; the app calls it when it builds the
  // GameManager's hooks. The home request belongs to the home page (src/home).
  static void FillGameManagerHooks(GameManagerFunctionHooks& hooks, PortalContext& portal);

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  // The karaoke area's operations; null (logged for `name`) when none is set.
  KtvOperations* Ktv(const char* name) const;
  // Drops stack entries whose panel has been destroyed elsewhere (logged).
  void PruneStack();
  bool LoggedIn() const;
  void PushPage(UI_BasePanel* page, const char* what);
  // The table's kept page `id` as loaded (the home page, the overlays); null without a table or
  // when the row did not load.
  UI_BasePanel* KeptPage(std::string_view id) const;
  UI_ReturnPanel* ReturnMenu() const;
  void MissingPage(std::string_view id, const std::string& what, UI_BasePanel* loaded);
  // The user left: replies routing still waits for open nothing.
  void LeaveRoutes();

  struct ListArea {
    Weak<UI_BasePanel> page;
    bool shown = false;
  };
  std::map<AssetType, ListArea> dic_ListPanels;
  std::map<ActiveType, Weak<UI_BasePanel>> dic_ActiveListPanels;
  TaskOwnerPtr routeOwner_ = std::make_shared<TaskOwner>();
  Weak<RouteNotice> notice_;
  // What is being opened (a record's kind, content type and id, or a kind's area) and the
  // request on the way for it; empty once a page is pushed or the user left.
  struct Opening {
    std::string what;
    ReplyObserver reply;
    std::optional<AssetType> area;  // a kind's area: its list page loads while still hidden
  };
  Opening opening_;
  // False when `what` is already on the way (the selection is ignored); otherwise it becomes the
  // one on the way, and whatever another selection still waited for opens nothing.
  bool BeginOpening(std::string what, std::optional<AssetType> area = std::nullopt);

  std::vector<Weak<UI_BasePanel>> M_PanelStack;
  std::map<AssetType, ContentRoute*> routes_;
  OrderingRoute* orderingRoute_ = nullptr;
  AreaOperations areas_;
  PageLoader* pages_ = nullptr;
  LoggingShellHost loggingHost_;
  ShellHost* host_ = &loggingHost_;
};

}  // namespace mirel
