/*
 * Fills the home page from the server's records, wires its buttons and runs the exit confirmation.
 * Init sorts the records with Distribute, then hands one list to the carousel and the four others
 * to SetButtons. Awake hides the confirmation and binds the click handlers once; OnEnter and
 * OnExit frame a visit with a shared start time that both reports carry. ShowExit moves the focus
 * into the confirmation and back through exitScope_, which also keeps the page's own rows
 * meanwhile. Reports prefer a hook of the home area and fall back to the host bridge.
 */
#include "home/UI_MainPanel.h"

#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "focus/TouchMove.h"
#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/scene/Text.h"
#include "shell/UIManager.h"
#include "home/UI_LoopIcon.h"

namespace mirel {

namespace {

// The kind line under a tile's title.
std::string KindLabel(const BaseAsset& record) {
  // Comes before the type: a MOVIE record with contentType "2" gets this label, while an empty
  // contentType or "1" falls through to the switch.
  if (!record.contentType.empty() && record.contentType != "1") return "精选专区";
  switch (record.type) {
    case AssetType::MOVIE: return "影视";
    case AssetType::READ: return "阅读";
    case AssetType::KTV: return "K歌";
    case AssetType::APP: return "应用";
    default: return "";
  }
}

// The reports of the home area on the page's scene (null without one).
const HomeReports* ReportsOf(const UI_MainPanel& page) {
  // The pointer leads into the home area itself, so callers use it at once and do not keep it.
  HomeArea* home = PortalOf(page).Area<HomeArea>();
  return home ? &home->reports : nullptr;
}

}  // namespace

void UI_MainPanel::DeclareFields(Fields<UI_MainPanel> f) {
  UI_BasePanel::DeclareFields(f);
  f.Field("M_LoopPanel", &UI_MainPanel::M_LoopPanel)
      .Field("Btns_01", &UI_MainPanel::Btns_01)
      .Field("Btns_02", &UI_MainPanel::Btns_02)
      .Field("Btns_03", &UI_MainPanel::Btns_03)
      .Field("Btns_04", &UI_MainPanel::Btns_04)
      .Field("exitPanel", &UI_MainPanel::exitPanel)
      .Field("exitConfirm", &UI_MainPanel::exitConfirm)
      .Field("exitCancel", &UI_MainPanel::exitCancel)
      .Field("ModuleButtons", &UI_MainPanel::ModuleButtons)
      .Field("ModuleNames", &UI_MainPanel::ModuleNames)
      .Field("touchMove", &UI_MainPanel::touchMove)
      .Field("exitFocusRows", &UI_MainPanel::exitFocusRows)
      .Field("exitFocusStart", &UI_MainPanel::exitFocusStart);
}

void UI_MainPanel::Awake() {
  if (Node* dialog = exitPanel.Get()) dialog->SetActive(false);
  BindModules();
}

void UI_MainPanel::OnDestroy() {
  // Handlers were added with this page as their key, so the same key takes them off; buttons that
  // never got one are covered too.
  for (auto& button : ModuleButtons)
    if (button) button->OnClickEvent.Remove(this);
  if (exitConfirm) exitConfirm->OnClickEvent.Remove(this);
  if (exitCancel) exitCancel->OnClickEvent.Remove(this);
}

void UI_MainPanel::BindModules() {
  // A second pass would add each handler again, and one click would then report and open twice.
  if (bound_) return;
  bound_ = true;
  if (ModuleNames.size() != ModuleButtons.size()) {
    Log::Error("UI_MainPanel: {} module buttons but {} module names; the extra ones do nothing",
               ModuleButtons.size(), ModuleNames.size());
  }
  // Handlers hold the page weakly and look it up on each click, so a click after the page is gone
  // does nothing.
  Weak<UI_MainPanel> self(this);
  for (size_t i = 0; i < ModuleButtons.size() && i < ModuleNames.size(); ++i) {
    BasePointerHandler* button = ModuleButtons[i].Get();
    if (!button) continue;
    button->OnClickEvent.Add(this, [self, name = ModuleNames[i]](Vec2) {
      if (UI_MainPanel* page = self.Get()) {
        page->OnModuleClick(name);
        page->OpenModule(name);
      }
    });
  }
  if (BasePointerHandler* ok = exitConfirm.Get()) {
    ok->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_MainPanel* page = self.Get()) page->OnExitClick();
    });
  }
  if (BasePointerHandler* cancel = exitCancel.Get()) {
    cancel->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_MainPanel* page = self.Get()) page->OnReturnClick();
    });
  }
}

// ---- filling ------------------------------------------------------------------------------------

HomeAreas UI_MainPanel::Distribute(const BaseAsset_HomeList& records) {
  HomeAreas areas;
  for (const BaseAsset_HomePtr& record : records) {
    if (!record) continue;
    const int plate = record->plateLocation;
    // Tested before the general case, which would also accept plate 1. Plate 1 with location 2
    // goes to rows[0], plate 3 to rows[2]; plate 0 or 5 matches neither branch and is dropped.
    if (plate == 1 && record->location == 1) {
      areas.carousel.push_back(record);
    } else if (plate >= 1 && plate <= 4) {
      areas.rows[plate - 1].push_back(record);
    }
  }
  return areas;
}

void UI_MainPanel::SetButtons(const BaseAssetList& list, const std::vector<Ref<SubItemButton>>& buttons,
                              bool keepLast) {
  // Signed on purpose: with no buttons and keepLast, n becomes -1 and the loop simply does not
  // run.
  int n = static_cast<int>(buttons.size());
  if (keepLast) --n;
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < n && i < count; ++i) {
    SubItemButton* tile = buttons[static_cast<size_t>(i)].Get();
    // With 6 tiles, keepLast and 4 records, n is 5: tile 0 takes list[3], tile 3 takes list[0],
    // and tiles 4 and 5 are left alone.
    const BaseAssetPtr& record = list[static_cast<size_t>(count - 1 - i)];
    // A missing tile or record uses up its position; the others do not move up.
    if (!tile || !record) continue;
    tile->Init(record, record->type);
    if (Node* kind = tile->GetNode().FindChild("Kind")) {
      if (Text* label = kind->GetComponent<Text>()) label->text = KindLabel(*record);
    }
  }
}

void UI_MainPanel::Init(const BaseAsset_HomeList& records) {
  if (const HomeReports* reports = ReportsOf(*this); reports && reports->homePageViewContent) {
    reports->homePageViewContent();
  } else {
    Log::Debug("UI_MainPanel: the home-page view statistic is not wired; nothing reported");
  }
  HomeAreas areas = Distribute(records);
  Log::Info("首页推荐: {} 条, 轮播 {} 条, 各行 {}/{}/{}/{} 条", records.size(), areas.carousel.size(),
            areas.rows[0].size(), areas.rows[1].size(), areas.rows[2].size(), areas.rows[3].size());
  if (UI_LoopIcon* loop = M_LoopPanel.Get()) {
    loop->SetImages(areas.carousel);
  } else {
    Log::Error("UI_MainPanel: no carousel; {} carousel records not shown", areas.carousel.size());
  }
  SetButtons(areas.rows[0], Btns_01, false);
  SetButtons(areas.rows[1], Btns_02, false);
  SetButtons(areas.rows[2], Btns_03, true);
  SetButtons(areas.rows[3], Btns_04, false);
}

// ---- entering and leaving -------------------------------------------------------------------------

void UI_MainPanel::OnEnter() {
  if (UIManager* stack = PortalOf(*this).stack) stack->isClickFilm = true;
  UI_BasePanel::OnEnter();
  LockReturn = true;
  if (UI_LoopIcon* loop = M_LoopPanel.Get()) loop->StartLoop();
  // Set before the report, which sends it along; the leave report needs the same value, so OnExit
  // clears it only after reporting.
  M_StartTime = TimeText::LocalDateTime(Now());
  ReportPanel(UsageAction::In);

  TouchMove* touch = touchMove.Get();
  // The page's focus is applied on the first entry that finds a TouchMove; later entries leave it
  // as it is.
  if (touch && !focusBuilt_) {
    focusBuilt_ = true;
    ApplyPageFocus(touch);
  }
}

void UI_MainPanel::OnExit() {
  // A page pushed over an open confirmation: the home page comes back without it.
  if (ExitShown()) ShowExit(false);
  UI_BasePanel::OnExit();
  LockReturn = false;
  ReportPanel(UsageAction::Out);
  M_StartTime.clear();
}

// ---- the exit confirmation ----------------------------------------------------------------------

bool UI_MainPanel::ExitShown() const {
  const Node* dialog = exitPanel.Get();
  // Asks for the dialog's own switch, so it still counts as shown while a parent node is inactive.
  return dialog && dialog->ActiveSelf();
}

FocusLayout UI_MainPanel::ExitFocus() const { return FocusLayoutFrom(exitFocusRows, exitFocusStart.Get(), ""); }

FocusRows UI_MainPanel::ExitRows() const { return ExitFocus().rows; }

FocusRows UI_MainPanel::PageRows() const {
  // While the scope is open the TouchMove works on the confirmation's rows, so the page's come
  // from what the scope saved.
  if (exitScope_.IsOpen()) return exitScope_.Saved().rows;
  const TouchMove* touch = touchMove.Get();
  return touch ? touch->mirel_Button : FocusRows{};
}

void UI_MainPanel::ShowExit(bool show) {
  Node* dialog = exitPanel.Get();
  if (!dialog) {
    Log::Error("UI_MainPanel: no exit confirmation to {}", show ? "show" : "hide");
    return;
  }
  TouchMove* touch = touchMove.Get();
  if (show) {
    dialog->SetAsLastSibling();
    dialog->SetActive(true);
    // Showing an already open confirmation must not open a second scope, which would save the
    // confirmation's rows as the ones to return to.
    if (touch && !exitScope_.IsOpen()) exitScope_ = FocusScope::Open(*touch, ExitFocus());
  } else {
    exitScope_.Close();
    dialog->SetActive(false);
    if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->OnUiChanged();
  }
}

// Serves both the return key and the cancel button, so cancel hides the dialog because it is
// showing.
void UI_MainPanel::OnReturnClick() { ShowExit(!ExitShown()); }

void UI_MainPanel::OnExitClick() {
  Log::Info("UI_MainPanel: quit from the home page");
  if (GameManager* game = PortalOf(*this).game) {
    game->Hooks().QuitApplication();
  } else {
    Log::Error("UI_MainPanel: no GameManager to end the application");
  }
}

void UI_MainPanel::OnModuleClick(const std::string& moduleName) {
  // One receiver at most: the area's hook when set, otherwise the host, otherwise just the log.
  if (const HomeReports* reports = ReportsOf(*this); reports && reports->homeItemClick) {
    reports->homeItemClick(moduleName);
  } else if (SDKManager* host = PortalOf(*this).host) {
    host->OnHomeItemClick(moduleName);
  } else {
    Log::Error("UI_MainPanel: no host bridge; the home click on {} is not reported", moduleName);
  }
}

void UI_MainPanel::ReportPanel(UsageAction action) {
  if (const HomeReports* reports = ReportsOf(*this); reports && reports->panelEvent) {
    reports->panelEvent(kModuleName, M_StartTime, kRemark, action);
  } else if (SDKManager* host = PortalOf(*this).host) {
    host->OnPanelEvent(kModuleName, M_StartTime, kRemark, action);
  } else {
    Log::Error("UI_MainPanel: no host bridge; the {} event of {} is not reported",
               action == UsageAction::In ? "enter" : "leave", kModuleName);
  }
}

void UI_MainPanel::OpenModule(const std::string& moduleName) {
  if (HomeArea* home = PortalOf(*this).Area<HomeArea>()) {
    home->OpenModule(moduleName);
  } else {
    Log::Error("UI_MainPanel: no home area to open {}", moduleName);
  }
}

}  // namespace mirel
