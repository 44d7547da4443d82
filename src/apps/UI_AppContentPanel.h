#pragma once
// The detail page of one app (page "app_detail", a fresh copy per opening, destroyed when it
// leaves the stack). The app area fills it (AppDetailTarget):
//
//   page->Init(app, [area](const Data_APPPtr& a) { area->StartApp(a); });
//   page->SetSimilarity(app->M_Tjw);
//
// What it shows: the icon, the name, the facts line ("类型:" first label, first category and the
// fixed usage count; the layout's line when the app has no labels or categories), the
// description, up to as many screenshots as the layout has slots (a missing or empty address
// hides its slot), the start and score buttons and the similar apps.
//
// Choosing a screenshot opens the full-size viewer: a strip of every screenshot in a ring, the
// chosen one in front. Its arrows slide all pictures one step (kStep units over kSlideSeconds);
// a picture that leaves one end of the ring comes back at the other, and a slide asked for while
// one runs is ignored, so the ring keeps its spacing. While the viewer or the star dialog is open
// "return" closes the viewer (LockReturn) and the page's own focus is off.
//
// Start hands the app to the area's start action: an installed app opens (and the portal ends),
// a missing one opens the error page with the download hint; the page's focus comes back when
// that page closes (the bus's ErrorPanel).
//
// Focus: layout data. `focusRows` / `focusStart` for the page, `viewerFocusRows` /
// `viewerFocusStart` for the viewer, each on its own Touch_Full.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/AppsArea.h"
#include "controls/Mirel_Button.h"
#include "controls/SubItemButton.h"
#include "film/UI_AssetScorePanel.h"
#include "focus/Touch_Full.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/tween/Tween.h"
#include "services/Data_APP.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_AppContentPanel : public UI_BasePanel, public AppDetailTarget {
  MIREL_BEHAVIOUR(UI_AppContentPanel)
 public:
  static inline const std::string kModuleName = "AppContent";
  static constexpr float kFirstX = 317;      // the front position of the viewer's strip
  static constexpr float kStep = 644;        // the distance between two pictures of the strip
  static constexpr float kSlideSeconds = 1;  // one slide
  static constexpr float kFocusDelay = 0.1f;  // the page's focus is built this long after it shows

  // ---- fields ----------------------------------------------------------------------------------
  Ref<Text> tex_Name, tex_Count, tex_Score, tex_Introduce;
  Ref<Image> m_postImage;
  std::vector<Ref<SubItemButton>> SimilarityBtns;
  Ref<UI_AssetScorePanel> m_ScorePanel;
  std::function<void(const Data_APPPtr&)> M_ClickEvent;
  Data_APPPtr M_data;
  std::vector<Ref<Image>> m_PublicityImgs;
  Ref<Touch_Full> touch_Full;
  Ref<Touch_Full> EnLargeImage_Single;
  NodeRef largeTemplate;  // the viewer's picture, copied once per screenshot
  NodeRef testParent;     // the viewer's strip
  std::vector<NodeHandle> TestList;
  bool canChangeImage = true;

  // The layout's parts: the buttons, the viewer's controls and the focus rows.
  Ref<BasePointerHandler> startBtn, scoreBtn, completeBtn, leftBtn, rightBtn;
  std::vector<NodeRef> focusRows;
  NodeRef focusStart;
  std::vector<NodeRef> viewerFocusRows;
  NodeRef viewerFocusStart;

  static void DeclareFields(Fields<UI_AppContentPanel> f);

  UI_AppContentPanel() {
    EnterTime = 0.5f;
    Hidelast = true;
  }

  // ---- AppDetailTarget ---------------------------------------------------------------------------
  void Init(const Data_APPPtr& app, std::function<void(const Data_APPPtr&)> startApp) override;
  void SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) override;

  // ---- operations ----------------------------------------------------------------------------------
  void OnStartClick();
  // Opens the viewer at screenshot `index` (in the order of the app's shown screenshots).
  void OnClickImge(int index);
  // One slide of every picture: +kStep (true, the previous one comes to the front) or -kStep.
  void MoveImage(bool Caculation);
  void OnClickComplete();
  void OnScoreClick();
  void OnScoreCanfirm(const std::string& mName, float score);
  void OnScoreCancel();
  void OnReturnClick() override;
  void OnErrorPanel();
  void OnEnter() override;
  void OnExit() override;

  // ---- what tests and the focus read ---------------------------------------------------------------
  bool ViewerShown() const;
  // The screenshot (index into the shown ones) at the front of the strip; -1 with none.
  int FrontImage() const;
  // The strip's pictures' positions, in screenshot order.
  std::vector<float> StripPositions() const;
  int ShownSlots() const;
  // The manager that has the focus now (the viewer's while it is open).
  Touch_Full* ActiveFocus() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void Bind();
  void BuildFocus(Touch_Full* touch, const std::vector<NodeRef>& rows, const NodeRef& start);
  void SetPageFocus(bool on);
  void LoadPicture(Image* image, const std::string& url);
  float LastX() const;
  void ClearStrip();

  bool bound_ = false;
  bool listening_ = false;
  bool focusBuilt_ = false;
  float shownFor_ = 0;
  std::vector<int> slotToImage_;  // per slot, its index in TestList (-1: hidden)
  std::vector<Tween> slides_;
  int slidesRunning_ = 0;
};

}  // namespace mirel
