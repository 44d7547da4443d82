#pragma once
// The home page, the bottom page of the panel stack: the carousel of the server's featured
// records, four rows of slot tiles, the module buttons (films, karaoke, reading, apps, search,
// the user page) and the exit confirmation.
//
//   home->Init(records);   // the home recommendations, in the server's order
//
// Init puts each record where its home area says (BaseAsset_Home): plateLocation 1 with
// location 1 into the carousel, plateLocation 1 otherwise into row 1, plateLocation 2 to 4 into
// rows 2 to 4; other records are not shown. Each row is filled from its last record backwards
// (tile 0 shows the last record), tiles beyond the records keep what they showed, and the last
// tile of row 3 is never filled from the server (it is the page's fixed "all films" tile).
//
// Its module buttons open through the home area (HomeArea::OpenModule); its reports go where the
// area's HomeReports say (the host bridge of the context by default).
//
// Entering the page sets the routing flag isClickFilm, zooms the page in, takes over "return"
// (LockReturn: return at home opens the exit confirmation instead of leaving), starts the
// carousel and reports the page as entered ("HomePanel"); leaving reports it as left.
// "Return" shows the exit confirmation, and a second "return" hides it; its buttons quit the
// application or hide it again.
//
// Focus: the page's TouchMove (on "Panel/Content") moves over the rows its layout names
// (focusRows: [module buttons], [carousel], [row 1] ... [row 4]), starting on focusStart (the
// carousel), with the jump table focusJumps. The exit confirmation opens a focus scope over its
// own rows (exitFocusRows, starting on exitFocusStart, the harmless cancel); hiding it closes the
// scope and the highlight is back where it was.

#include <functional>
#include <string>
#include <vector>

#include "controls/SubItemButton.h"
#include "focus/FocusLayout.h"
#include "home/HomeArea.h"
#include "focus/FocusRows.h"
#include "focus/FocusScope.h"
#include "services/BaseAsset_Home.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class TouchMove;
class UI_LoopIcon;

// The records of the home reply sorted into the page's places, each in the server's order.
struct HomeAreas {
  BaseAssetList carousel;
  BaseAssetList rows[4];
};

class UI_MainPanel : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_MainPanel)
 public:
  static inline const std::string kModuleName = "HomePanel";
  static inline const std::string kRemark = "homePanel";

  // ---- fields ---------------------------------------------------------------------------------
  Ref<UI_LoopIcon> M_LoopPanel;
  std::vector<Ref<SubItemButton>> Btns_01, Btns_02, Btns_03, Btns_04;
  NodeRef exitPanel;
  // The exit confirmation's buttons: quit, and hide it again.
  Ref<BasePointerHandler> exitConfirm, exitCancel;
  // The fixed module buttons and, in the same order, their module names ("Film", "KTV", "Read",
  // "APP", "Search", "User").
  std::vector<Ref<BasePointerHandler>> ModuleButtons;
  std::vector<std::string> ModuleNames;
  Ref<TouchMove> touchMove;
  // The exit confirmation's focus rows and start (the page's own are the base page's focusRows,
  // focusStart and focusJumps).
  std::vector<NodeRef> exitFocusRows;
  NodeRef exitFocusStart;

  static void DeclareFields(Fields<UI_MainPanel> f);

  // ---- operations -------------------------------------------------------------------------------
  void Init(const BaseAsset_HomeList& records);
  void OnEnter() override;
  void OnExit() override;
  void OnReturnClick() override;
  // Ends the application.
  void OnExitClick();
  // Reports a click on a fixed home module.
  void OnModuleClick(const std::string& moduleName);

  // The place of every record (see the file comment).
  static HomeAreas Distribute(const BaseAsset_HomeList& records);
  // Fills `buttons` from the last record of `list` backwards; `keepLast` leaves the last button
  // alone (row 3).
  static void SetButtons(const BaseAssetList& list, const std::vector<Ref<SubItemButton>>& buttons, bool keepLast);

  bool ExitShown() const;
  // The page's focus rows (kept aside while the confirmation has the focus), and the
  // confirmation's.
  FocusRows PageRows() const;
  FocusRows ExitRows() const;
  // The confirmation's focus layout read from the names above (the page's: PageFocus()).
  FocusLayout ExitFocus() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void BindModules();
  void OpenModule(const std::string& moduleName);
  void ReportPanel(UsageAction action);
  void ShowExit(bool show);
  bool bound_ = false;
  bool focusBuilt_ = false;
  // Open while the exit confirmation has the focus.
  FocusScope exitScope_;
};

}  // namespace mirel
