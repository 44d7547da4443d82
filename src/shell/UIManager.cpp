#include "shell/UIManager.h"

#include "core/PortalContext.h"
#include <algorithm>
#include <charconv>

#include "core/GameManager.h"
#include "core/GameManagerHooks.h"
#include "core/MsgKey.h"
#include "services/BaseAsset.h"
#include "input/UI_TouchPad.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/TimerService.h"
#include "shell/ContentRoute.h"
#include "shell/PageLoader.h"
#include "shell/RouteTargets.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

namespace {
constexpr float kShowPanelDelay = 0.1f;      // seconds from a pop to the "ShowPanel" broadcast
constexpr float kTouchPadAgainDelay = 0.2f;  // seconds from showing the touchpad to showing it again
constexpr std::string_view kSpaceKey = "Space";
}  // namespace

void UIManager::DeclareFields(Fields<UIManager> f) {
  f.Field("TopUI", &UIManager::TopUI)
      .Field("tipLoginPanel", &UIManager::tipLoginPanel)
      .Field("mainPanel", &UIManager::mainPanel)
      .Field("M_TouchPad", &UIManager::M_TouchPad)
      .Field("M_MovieScreen", &UIManager::M_MovieScreen)
      .Field("M_ReturnPanel", &UIManager::M_ReturnPanel)
      .Field("Root_NormalPanel", &UIManager::Root_NormalPanel);
}

UIManager::~UIManager() = default;

void UIManager::Awake() {
  PortalContext& portal = PortalOf(*this);
  if (portal.stack && portal.stack != this) {
    Log::Error("UIManager: a second panel stack on {} replaces the one on {}", GetNode().Path(),
               portal.stack->GetNode().Path());
  }
  portal.stack = this;
  host_->KeepScreenOn();
}

void UIManager::OnDestroy() {
  if (PortalOf(*this).stack == this) PortalOf(*this).stack = nullptr;
}

void UIManager::Update(float /*dt*/) {
  Input* input = Services().input;
  if (!input) return;
  if (input->BackPressed()) {
    if (StackCount() == 1) {
      host_->OnReturnClick();
    } else {
      OnReturnClick();
    }
  }
  if (input->GetKeyDown(kSpaceKey)) ShowSearchKTV();
}

// ---- the stack ------------------------------------------------------------------------------

void UIManager::PruneStack() {
  // Destroyed panels can sit anywhere in the stack, not just on top. remove_if keeps the order of
  // the living ones, and the count is logged before erase, while the distance to the end still
  // tells it.
  auto dead = std::remove_if(M_PanelStack.begin(), M_PanelStack.end(),
                             [](const Weak<UI_BasePanel>& p) { return !p || p->IsDestroyed(); });
  if (dead == M_PanelStack.end()) return;
  Log::Error("UIManager: {} destroyed panel(s) dropped from the stack", M_PanelStack.end() - dead);
  M_PanelStack.erase(dead, M_PanelStack.end());
}

UI_BasePanel* UIManager::Top() {
  PruneStack();
  return M_PanelStack.empty() ? nullptr : M_PanelStack.back().Get();
}

int UIManager::StackCount() {
  PruneStack();
  return static_cast<int>(M_PanelStack.size());
}

void UIManager::ShowPanel(UI_BasePanel* panel) {
  if (!panel) {
    Log::Error("UIManager: ShowPanel without a panel");
    return;
  }
  Log::Info("显示面板:{}", panel->PanelName());
  if (panel->IsEnter) return;
  if (StackCount() == 1) {
    if (UI_ReturnPanel* menu = ReturnMenu()) menu->Active();
  }
  if (UI_BasePanel* top = Top()) {
    if (panel->M_Index != -1 && panel->M_Index == top->M_Index) {
      Log::Info("同层级的面板");
      PopPanel();
    } else if (panel->Hidelast) {
      top->OnExit();
    }
  }
  M_PanelStack.emplace_back(panel);
  opening_ = {};  // what was on the way has its page
  Log::Info("{}入栈.显示", panel->PanelName());
  panel->OnEnter();
  if (panel->IsFullScreen) EnterFullScreen();
}

// Removes the top and makes it exit, but does not enter the panel below; OnReturnClick and
// OnHomeClick do that themselves.
void UIManager::PopPanel() {
  UI_BasePanel* top = Top();
  if (!top) return;
  // Popped before OnExit, so code that OnExit runs already sees the stack without this panel.
  M_PanelStack.pop_back();
  top->OnExit();
  Log::Info("{}出栈.隐藏", top->PanelName());
  host_->ClearVideoUrlCallback();
  EngineServices* services = HasScene() ? &Services() : nullptr;
  if (services && services->timers && services->bus) {
    EventBus* bus = services->bus;
    // The timer is given the stack's owner rather than the popped panel's, since that panel may be
    // destroyed just below. The bus pointer is captured by itself, so the callback reads nothing
    // from the stack.
    services->timers->After(Owner(), kShowPanelDelay, [bus] { MsgKey::Send(*bus, MsgKey::ShowPanel, AssetType::Null); });
  }
  // Last, because the panel's name and flags are read up to here.
  if (top->AutoDestory) top->GetNode().Destroy();
}

void UIManager::HidePanel(UI_BasePanel* panel) {
  // Only the top can be hidden this way; a panel further down stays where it is.
  if (panel && Top() == panel) PopPanel();
}

void UIManager::OnReturnClick() {
  Log::Info("OnReturnClick");
  UI_BasePanel* top = Top();
  if (!top) return;
  if (top->LockReturn) {
    top->OnReturnClick();
    return;
  }
  if (top->IsFullScreen) ExitFullScreen();
  LeaveRoutes();
  PopPanel();
  if (UI_BasePanel* below = Top(); below && !below->IsEnter) below->OnEnter();
  if (StackCount() == 1) {
    if (UI_ReturnPanel* menu = ReturnMenu()) menu->Unactive();
  }
}

void UIManager::OnHomeClick() {
  Log::Info("OnHomeClick");
  LeaveRoutes();
  while (StackCount() > 1) PopPanel();
  ExitFullScreen();
  if (UI_BasePanel* home = Top()) home->OnEnter();
  if (UI_ReturnPanel* menu = ReturnMenu()) menu->Unactive();
}

void UIManager::EnterFullScreen() {
  if (Node* bar = TopUI.Get()) bar->SetActive(false);
}

void UIManager::ExitFullScreen() {
  if (Node* bar = TopUI.Get()) bar->SetActive(true);
}

// ---- return menu, login and pages -------------------------------------------------------------

UI_BasePanel* UIManager::KeptPage(std::string_view id) const {
  UI_BasePanel* page = pages_ ? pages_->Loaded(id) : nullptr;
  return page && !page->IsDestroyed() ? page : nullptr;
}

UI_ReturnPanel* UIManager::ReturnMenu() const { return dynamic_cast<UI_ReturnPanel*>(KeptPage(kPageReturnMenu)); }

void UIManager::ShowMainAssets(const std::function<void(UI_BasePanel& home)>& fill) {
  UI_BasePanel* home = KeptPage(kPageHome);
  if (!home) {
    Log::Error("UIManager: the home records arrived but there is no home panel");
    return;
  }
  if (fill) fill(*home);
  // A later login refills the home page where it is: pushing it again over the pages the user
  // opened would bring back a page above it on "return". Only a home page not on the stack yet
  // (the first login) is shown.
  if (InStack(home)) return;
  ExitFullScreen();
  ShowPanel(home);
}

bool UIManager::InStack(const UI_BasePanel* panel) const {
  // A null panel is refused first, since an entry whose panel is gone would compare equal to it.
  // This method is const and cannot prune such entries.
  return panel && std::any_of(M_PanelStack.begin(), M_PanelStack.end(),
                              [panel](const Weak<UI_BasePanel>& entry) { return entry.Get() == panel; });
}

void UIManager::ShowReturnPanel() {
  Log::Info("show");
  if (UI_ReturnPanel* menu = ReturnMenu()) {
    menu->OnEnter();
  } else {
    Log::Error("UIManager: no return menu to show");
  }
}

bool UIManager::LoginPromptShown() const {
  UI_BasePanel* prompt = KeptPage(kPageLoginPrompt);
  return prompt && prompt->IsEnter;
}

void UIManager::ShowLoginPanel() {
  UI_BasePanel* prompt = KeptPage(kPageLoginPrompt);
  if (!prompt) {
    Log::Error("UIManager: no login prompt to show");
    return;
  }
  if (prompt->IsEnter) return;
  if (UI_TouchPad* pad = M_TouchPad.Get()) pad->ShowLoginPanel(true);
  prompt->GetNode().SetAsLastSibling();  // over the pages
  prompt->OnEnter();
}

void UIManager::OnLoginCancelClick() {
  if (UI_TouchPad* pad = M_TouchPad.Get()) pad->ShowLoginPanel(false);
  if (UI_BasePanel* prompt = KeptPage(kPageLoginPrompt)) prompt->OnExit();
}

void UIManager::OnLoginSuccess() { OnLoginCancelClick(); }

void UIManager::OnEixtUser() {
  OnHomeClick();
  if (GameManager* game = PortalOf(*this).game) {
    game->EixtUser();
  } else {
    Log::Error("UIManager: log-out without a GameManager; no user to forget");
  }
  ShowLoginPanel();
}

bool UIManager::LoggedIn() const {
  GameManager* game = HasScene() ? PortalOf(*this).game : nullptr;
  return game && game->IsLogined();
}

// Shared end of the page openers: `what` only names the missing page in the log.
void UIManager::PushPage(UI_BasePanel* page, const char* what) {
  if (!page) {
    Log::Error("UIManager: there is no {} to open", what);
    return;
  }
  ShowPanel(page);
}

// True lets the caller go on with the collecting; false means the login prompt was asked for
// instead.
bool UIManager::OnCollectClick() {
  if (LoggedIn()) return true;
  ShowLoginPanel();
  return false;
}

// ---- the user centre: forwarded to the user area ----------------------------------------------

namespace {
UserOperations* UserCentre(const AreaOperations& areas, const char* what) {
  if (!areas.user) Log::Error("UIManager: no user area is set; {} opens nothing", what);
  return areas.user;
}
}  // namespace

void UIManager::ShowUserPanel() {
  if (UserOperations* user = UserCentre(areas_, "the user page")) user->ShowUserPanel();
}

void UIManager::ShowUserRecordPanel() {
  if (UserOperations* user = UserCentre(areas_, "the history page")) user->ShowUserRecordPanel();
}

void UIManager::ShowUserCollectPanel() {
  if (UserOperations* user = UserCentre(areas_, "the favourites page")) user->ShowUserCollectPanel();
}

void UIManager::ShowSettingPanel() {
  if (UserOperations* user = UserCentre(areas_, "the settings page")) user->ShowSettingPanel();
}

void UIManager::ShowTeachPanel() {
  if (UserOperations* user = UserCentre(areas_, "the teaching page")) user->ShowTeachPanel();
}

KtvOperations* UIManager::Ktv(const char* name) const {
  if (!areas_.ktv) Log::Error("UIManager: no karaoke area for {}", name);
  return areas_.ktv;
}

void UIManager::ShowSearchKTV() {
  if (KtvOperations* ktv = Ktv("ShowSearchKTV")) ktv->ShowSearchKTV();
}

// Goes straight to the loader, whereas OpenPage first looks for a copy that is already loaded.
UI_BasePanel* UIManager::OpenFreshPage(const char* id) {
  if (!pages_) {
    Log::Error("UIManager: no page table to open \"{}\" from", id);
    return nullptr;
  }
  UI_BasePanel* page = pages_->Load(id, this);
  if (page) ShowPanel(page);
  return page;
}

void UIManager::Show_UIShipindg() {
  if (KtvOperations* ktv = Ktv("Show_UIShipindg")) ktv->Show_UIShipindg();
}

void UIManager::ShowTouchPad() {
  UI_TouchPad* pad = M_TouchPad.Get();
  if (!pad) {
    Log::Error("UIManager: no touchpad screen to show");
    return;
  }
  pad->Active();
  host_->SetPortraitOrientation();
  if (TimerService* timers = HasScene() ? Services().timers : nullptr) {
    // The touchpad may be destroyed within the 0.2 s, so the second call goes through a weak
    // reference.
    Weak<UI_TouchPad> weak(pad);
    timers->After(Owner(), kTouchPadAgainDelay, [weak] {
      if (UI_TouchPad* again = weak.Get()) again->Active();
    });
  }
}

void UIManager::OnAssetTypeButtonClick(int kind) {
  const auto type = static_cast<AssetType>(kind);
  // One selection opens one page (see ShowAssetContentPanel); an area shown before opens at once.
  if (!BeginOpening("area/" + AssetTypeName(type), type)) return;
  auto area = dic_ListPanels.find(type);
  if (area != dic_ListPanels.end() && area->second.shown) {
    if (UI_BasePanel* page = area->second.page.Get(); page && !page->IsDestroyed()) {
      ShowPanel(page);
      if (HasScene() && Services().bus) MsgKey::Send(*Services().bus, MsgKey::ShowPanel, type);
      return;
    }
  }
  // Not opened yet, or registered but never filled (its first answer did not come): ask again.
  if (ContentRoute* route = Route(type)) {
    route->OpenArea();
  } else {
    Log::Error("UIManager: nothing opens the content area of kind {} yet", kind);
  }
}

void UIManager::ShowAssetContentPanel(const std::shared_ptr<BaseAsset>& asset) {
  if (!asset) {
    Log::Error("UIManager: ShowAssetContentPanel without a record");
    return;
  }
  Log::Info("ShowContentPanel:{} targetID:{} type:{}", AssetTypeName(asset->type), asset->contentId,
            asset->contentType);
  // One selection opens one page: a second tap while its page is on the way does nothing, and
  // another selection meanwhile replaces the one on the way.
  if (!BeginOpening(AssetTypeName(asset->type) + "/" + asset->contentType + "/" + asset->contentId)) return;
  if (asset->contentType.empty() || asset->contentType == "1") {
    if (ContentRoute* route = Route(asset->type)) {
      route->OpenContent(asset);
    } else {
      Log::Error("UIManager: nothing opens records of kind {} yet ({} not opened)", AssetTypeName(asset->type),
                 asset->contentName);
    }
    return;
  }
  int ordering = 0;
  const std::string& text = asset->contentType;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ordering);
  if (ec != std::errc() || end != text.data() + text.size()) {
    Log::Error("UIManager: the record {} has the content type \"{}\", neither plain nor a list ordering; nothing opens",
               asset->contentId, text);
    return;
  }
  const auto active = static_cast<ActiveType>(ordering);
  if (ActiveListPanel(active) && HasScene() && Services().timers && Services().bus) {
    EventBus* bus = Services().bus;
    Services().timers->After(Owner(), kShowPanelDelay, [bus, active] {
      Log::Info("该主题资源已存在>{}", ActiveTypeName(active));
      MsgKey::Send(*bus, MsgKey::ShowPanel, AssetType::Null);
    });
  }
  if (orderingRoute_) {
    orderingRoute_->OpenOrdering(active, asset);
  } else {
    Log::Error("UIManager: nothing opens the list ordering {} yet", ActiveTypeName(active));
  }
  Log::Info("点了专题{}", asset->contentId);
}

void UIManager::OnAssetTypeClick(AssetType kind, const std::string& targetId) {
  Log::Info("{} {}", AssetTypeName(kind), targetId);
  // A category is shown inside its kind's list page, so without a registered page the click stops
  // here, before the message and the route.
  if (!ListPanel(kind)) {
    Log::Error("UIManager: no list page of kind {} is registered; category {} opens nothing", AssetTypeName(kind),
               targetId);
    return;
  }
  M_MsgRecord.SendMsg();
  if (ContentRoute* route = Route(kind)) {
    route->OpenCategory(targetId);
  } else {
    Log::Error("UIManager: nothing opens the categories of kind {} yet", AssetTypeName(kind));
  }
}

void UIManager::OnActiveTypeClick(ActiveType ordering, const std::string& targetId) {
  if (orderingRoute_) {
    orderingRoute_->ChangeOrdering(ordering, targetId);
  } else {
    Log::Error("UIManager: nothing changes the list ordering {} yet ({})", ActiveTypeName(ordering), targetId);
  }
}

// Routes are held as plain pointers and not owned: pass null for the kind before its route is
// destroyed. A second route for a kind replaces the first.
void UIManager::SetContentRoute(AssetType kind, ContentRoute* route) {
  if (route) {
    routes_[kind] = route;
  } else {
    routes_.erase(kind);
  }
}

ContentRoute* UIManager::Route(AssetType kind) const {
  auto it = routes_.find(kind);
  return it == routes_.end() ? nullptr : it->second;
}

UI_BasePanel* UIManager::OpenPage(std::string_view id) {
  // The copy loaded last while it lives (a kept page always; a page destroyed on pop until it is
  // popped), else a fresh one.
  UI_BasePanel* page = pages_ ? pages_->Loaded(id) : nullptr;
  if (!page) page = PreparePage(id);
  // If the page is already entered, ShowPanel leaves the stack alone, and the caller still gets
  // the page.
  if (page) ShowPanel(page);
  return page;
}

void UIManager::FillGameManagerHooks(GameManagerFunctionHooks& hooks, PortalContext& portal) {
  PortalContext* context = &portal;
  hooks.onLoginSuccess = [context] {
    if (context->stack) {
      context->stack->OnLoginSuccess();
    } else {
      Log::Error("UIManager: login success before the panel stack exists");
    }
  };
  hooks.showError = [context](const std::string& message, const std::string& url) {
    if (context->stack) {
      context->stack->ShowError(message, url);
    } else {
      Log::Error("UIManager: error page asked for before the panel stack exists");
    }
  };
  hooks.showLoginPanel = [context] {
    if (context->stack) {
      context->stack->ShowLoginPanel();
    } else {
      Log::Error("UIManager: login prompt asked for before the panel stack exists");
    }
  };
}

}  // namespace mirel
