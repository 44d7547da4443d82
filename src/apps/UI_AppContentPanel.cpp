/*
 * Runs the app detail page: its texts, icon, screenshot slots, similar apps, star dialog and
 * enlarged screenshot viewer. A route calls Init and SetSimilarity before the page is shown, and
 * Update builds the focus rows a moment later. Page, viewer and dialog share one focus: whichever
 * opens turns the page's focus off through SetPageFocus, and its closing turns it on again. The
 * viewer's strip lives in TestList, whose copies MoveImage slides round as a ring.
 */
#include "apps/UI_AppContentPanel.h"

#include <cmath>

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "core/SDKManager.h"
#include "film/FilmDetailFocus.h"
#include "focus/FocusLayout.h"
#include "input/MirelRaycaster.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/tween/TweenService.h"
#include "imagecache/SpriteCacheManager.h"

namespace mirel {

namespace {

// Without a comma find returns npos and the whole list comes back: "a,b" gives "a", "a" gives "a".
std::string FirstPiece(const std::string& list) { return list.substr(0, list.find(',')); }

}  // namespace

void UI_AppContentPanel::DeclareFields(Fields<UI_AppContentPanel> f) {
  UI_BasePanel::DeclareFields(f);
  f.Field("tex_Name", &UI_AppContentPanel::tex_Name)
      .Field("tex_Count", &UI_AppContentPanel::tex_Count)
      .Field("tex_Score", &UI_AppContentPanel::tex_Score)
      .Field("tex_Introduce", &UI_AppContentPanel::tex_Introduce)
      .Field("m_postImage", &UI_AppContentPanel::m_postImage)
      .Field("SimilarityBtns", &UI_AppContentPanel::SimilarityBtns)
      .Field("m_ScorePanel", &UI_AppContentPanel::m_ScorePanel)
      .Field("m_PublicityImgs", &UI_AppContentPanel::m_PublicityImgs)
      .Field("touch_Full", &UI_AppContentPanel::touch_Full)
      .Field("EnLargeImage_Single", &UI_AppContentPanel::EnLargeImage_Single)
      .Field("largeTemplate", &UI_AppContentPanel::largeTemplate)
      .Field("testParent", &UI_AppContentPanel::testParent)
      .Field("startBtn", &UI_AppContentPanel::startBtn)
      .Field("scoreBtn", &UI_AppContentPanel::scoreBtn)
      .Field("completeBtn", &UI_AppContentPanel::completeBtn)
      .Field("leftBtn", &UI_AppContentPanel::leftBtn)
      .Field("rightBtn", &UI_AppContentPanel::rightBtn)
      .Field("focusRows", &UI_AppContentPanel::focusRows)
      .Field("focusStart", &UI_AppContentPanel::focusStart)
      .Field("viewerFocusRows", &UI_AppContentPanel::viewerFocusRows)
      .Field("viewerFocusStart", &UI_AppContentPanel::viewerFocusStart);
}

// ---- life cycle -------------------------------------------------------------------------------------

void UI_AppContentPanel::Awake() {
  AutoDestory = true;
  Bind();
}

// Called from both Awake and Init, since a route fills the page before showing it. The flag keeps
// the second call from adding every click handler twice.
void UI_AppContentPanel::Bind() {
  if (bound_) return;
  bound_ = true;
  Weak<UI_AppContentPanel> self(this);
  auto on = [this, self](BasePointerHandler* control, std::function<void(UI_AppContentPanel&)> action) {
    if (!control) return;
    // Registered under this page, which is the key OnDestroy uses to remove the handler. The weak
    // reference covers a click that arrives after the page is gone.
    control->OnClickEvent.Add(this, [self, action](Vec2) {
      if (UI_AppContentPanel* page = self.Get()) action(*page);
    });
  };
  on(startBtn.Get(), [](UI_AppContentPanel& p) { p.OnStartClick(); });
  on(scoreBtn.Get(), [](UI_AppContentPanel& p) { p.OnScoreClick(); });
  on(completeBtn.Get(), [](UI_AppContentPanel& p) { p.OnClickComplete(); });
  on(leftBtn.Get(), [](UI_AppContentPanel& p) { p.MoveImage(true); });
  on(rightBtn.Get(), [](UI_AppContentPanel& p) { p.MoveImage(false); });
  for (size_t i = 0; i < m_PublicityImgs.size(); ++i) {
    Image* slot = m_PublicityImgs[i].Get();
    auto* button = slot ? slot->GetNode().GetComponent<BasePointerHandler>() : nullptr;
    on(button, [i](UI_AppContentPanel& p) {
      // The image is looked up at click time, because each Init refills slotToImage_. A slot whose
      // entry is -1 has no copy in the strip, and its click does nothing.
      if (i < p.slotToImage_.size() && p.slotToImage_[i] >= 0) p.OnClickImge(p.slotToImage_[i]);
    });
  }
  if (UI_AssetScorePanel* score = m_ScorePanel.Get()) {
    score->GetNode().SetActive(false);
    // Gives back the return action and the page's focus, both taken by OnScoreClick, once the
    // dialog reports that it has closed.
    score->onClosed = [self] {
      if (UI_AppContentPanel* page = self.Get()) {
        page->LockReturn = false;
        page->SetPageFocus(true);
      }
    };
  }
  // The model is only a pattern for Init, which switches its copies on one by one.
  if (Node* model = largeTemplate.Get()) model->SetActive(false);
  if (Touch_Full* viewer = EnLargeImage_Single.Get()) viewer->GetNode().SetActive(false);
}

void UI_AppContentPanel::OnEnable() {
  // listening_ pairs this with OnDisable, so repeated enabling does not register the listener
  // twice.
  if (EventBus* bus = Services().bus; bus && !listening_) {
    listening_ = true;
    MsgKey::Listen(*bus, MsgKey::ErrorPanel, this, [this] { OnErrorPanel(); });
  }
  // Back on top (the error page over it hid it, and told its closing while the page was hidden):
  // the page's focus is on again unless the viewer or the star dialog has it.
  if (touch_Full && !touch_Full->Enabled() && !ViewerShown() && !(m_ScorePanel && m_ScorePanel->GetNode().ActiveSelf()))
    SetPageFocus(true);
}

void UI_AppContentPanel::OnDisable() {
  if (EventBus* bus = Services().bus; bus && listening_) bus->RemoveAllListeners(this);
  listening_ = false;
}

// Undoes what Bind and MoveImage set up: running slides end, and the handlers registered under
// this page are removed from the buttons and the screenshot slots.
void UI_AppContentPanel::OnDestroy() {
  for (Tween& t : slides_) t.Kill(KillMode::Stop);
  for (BasePointerHandler* c : {startBtn.Get(), scoreBtn.Get(), completeBtn.Get(), leftBtn.Get(), rightBtn.Get()})
    if (c) c->OnClickEvent.Remove(this);
  for (auto& slot : m_PublicityImgs)
    if (Image* image = slot.Get())
      if (auto* button = image->GetNode().GetComponent<BasePointerHandler>()) button->OnClickEvent.Remove(this);
}

void UI_AppContentPanel::Update(float dt) {
  // The page's rows are made a moment after it shows, as on every detail page: a second tap of
  // the one that opened it never lands on its start button.
  if (focusBuilt_ || !GetNode().ActiveInHierarchy() || ViewerShown()) return;
  // Time counts only while the page is visible and the viewer is closed. Once the rows are built,
  // Update does nothing until Init or SetSimilarity clears focusBuilt_.
  shownFor_ += dt;
  if (shownFor_ >= kFocusDelay) {
    focusBuilt_ = true;
    BuildFocus(touch_Full.Get(), focusRows, focusStart);
  }
}

void UI_AppContentPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  // Kept until OnExit, so that the In and Out events carry the same start time. An app with id 42
  // is reported as "AppContent_42", a page without an app as "AppContent_0".
  M_StartTime = TimeText::LocalDateTime(Now());
  if (SDKManager* host = PortalOf(*this).host)
    host->OnPanelEvent(kModuleName, M_StartTime, "AppContent_" + std::to_string(M_data ? M_data->id : 0), UsageAction::In);
}

void UI_AppContentPanel::OnExit() {
  if (SDKManager* host = PortalOf(*this).host)
    host->OnPanelEvent(kModuleName, M_StartTime, "AppContent_" + std::to_string(M_data ? M_data->id : 0), UsageAction::Out);
  // Cleared only after the Out event has used it.
  M_StartTime.clear();
  UI_BasePanel::OnExit();
}

// ---- filling -------------------------------------------------------------------------------------------

void UI_AppContentPanel::Init(const Data_APPPtr& app, std::function<void(const Data_APPPtr&)> startApp) {
  Bind();
  if (!app) {
    Log::Error("UI_AppContentPanel: Init without an app; the page stays empty");
    return;
  }
  M_data = app;
  M_ClickEvent = std::move(startApp);
  if (Text* name = tex_Name.Get()) name->text = app->name;
  Log::Debug("{}", app->lableNames);
  // Both lists must have an entry, otherwise the text stays as it was. Labels "工具,办公" with
  // category "效率" give "类型:工具  效率   使用量：>1000 次"; the usage part is fixed text.
  if (!app->lableNames.empty() && !app->categoryNames.empty())
    if (Text* count = tex_Count.Get())
      count->text = "类型:" + FirstPiece(app->lableNames) + "  " + FirstPiece(app->categoryNames) + "   使用量：>1000 次";
  if (Text* intro = tex_Introduce.Get()) intro->text = app->introduce;
  LoadPicture(m_postImage.Get(), app->iconUrl);

  // The slots show the first screenshots; the viewer has every screenshot of the app.
  ClearStrip();
  // One entry for each slot: the index of its picture in TestList, or -1 when there is none to
  // enlarge.
  slotToImage_.assign(m_PublicityImgs.size(), -1);
  Node* strip = testParent.Get();
  const Node* model = largeTemplate.Get();
  // Empty addresses get no copy, so screenshot and strip indexes can differ. With addresses "a",
  // "", "c" the map becomes 0, -1, 1, and a click on the third slot opens strip image 1.
  std::vector<int> shotToImage(app->publicityImgs.size(), -1);
  for (size_t i = 0; i < app->publicityImgs.size(); ++i) {
    if (app->publicityImgs[i].empty() || !strip || !model) continue;
    Node* copy = Node::Instantiate(*model, strip);
    copy->SetActive(true);
    copy->SetName("Large" + std::to_string(TestList.size()));
    LoadPicture(copy->GetComponent<Image>(), app->publicityImgs[i]);
    // Taken before push_back, so the size is the index the new copy is about to get.
    shotToImage[i] = static_cast<int>(TestList.size());
    TestList.push_back(copy->Handle());
  }
  for (size_t i = 0; i < m_PublicityImgs.size(); ++i) {
    Image* slot = m_PublicityImgs[i].Get();
    if (!slot) continue;
    // Slots past the end of the list and slots with an empty address are hidden, which also clears
    // what an earlier app left visible.
    const bool shown = i < app->publicityImgs.size() && !app->publicityImgs[i].empty();
    slot->GetNode().SetActive(shown);
    if (!shown) continue;
    LoadPicture(slot, app->publicityImgs[i]);
    slotToImage_[i] = shotToImage[i];
  }
  // The rows depend on which controls are active, so they are built again after the full delay.
  focusBuilt_ = false;
  shownFor_ = 0;
}

void UI_AppContentPanel::SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) {
  for (size_t k = 0; k < SimilarityBtns.size(); ++k) {
    SubItemButton* tile = SimilarityBtns[k].Get();
    if (!tile) continue;
    // Tiles are matched by position. With two assets and four tiles the last two are hidden, and a
    // null asset hides its own tile.
    const bool shown = k < assets.size() && assets[k];
    tile->GetNode().SetActive(shown);
    if (shown) tile->Init(assets[k], AssetType::APP);
  }
  // The elapsed time is kept: right after Init the delay still runs, while on a page already shown
  // for long enough the rows are rebuilt at the next Update.
  focusBuilt_ = false;
}

void UI_AppContentPanel::LoadPicture(Image* image, const std::string& url) {
  SpriteCacheManager* images = PortalOf(*this).images;
  if (!image || url.empty() || !images) return;
  // The image may be destroyed before the picture arrives, for example when ClearStrip empties the
  // strip. A null picture leaves the current sprite in place.
  Weak<Image> target(image);
  images->GetSpriteFormUrl(
      url,
      [target](PicturePtr picture) {
        if (Image* img = target.Get(); img && picture) img->SetSprite(picture, picture->Source());
      },
      Owner());
}

void UI_AppContentPanel::ClearStrip() {
  for (NodeHandle& handle : TestList)
    if (Node* node = handle.Get()) node->Destroy();
  TestList.clear();
}

// ---- focus -----------------------------------------------------------------------------------------------

void UI_AppContentPanel::BuildFocus(Touch_Full* touch, const std::vector<NodeRef>& rows, const NodeRef& start) {
  if (!touch || !IsFocusMode()) return;
  FocusLayout layout = FocusLayoutFrom(rows, start.Get(), "");
  touch->SetLayout(layout);
}

void UI_AppContentPanel::SetPageFocus(bool on) {
  Touch_Full* touch = touch_Full.Get();
  // Asking for the state already in force does nothing, so callers need not know who had the focus
  // before.
  if (!touch || touch->Enabled() == on) return;
  // One highlight: the page's control lets go while the viewer or a dialog has the focus, and is
  // entered again when the page gets it back.
  if (!on && touch->isInitSucceed) touch->OnPointerExit();
  touch->SetEnabled(on);
  if (on && IsFocusMode()) {
    // The switch-off path tests this flag before it calls OnPointerExit, so it is set before the
    // control is entered.
    touch->isInitSucceed = true;
    touch->OnPointerEnter();
  }
}

// Checked from the top down: an open viewer wins over the star dialog, and the dialog over the
// page. The result is null when the layout lacks that control.
Touch_Full* UI_AppContentPanel::ActiveFocus() const {
  if (ViewerShown()) return EnLargeImage_Single.Get();
  if (m_ScorePanel && m_ScorePanel->GetNode().ActiveInHierarchy()) return m_ScorePanel->GetNode().GetComponent<Touch_Full>();
  return touch_Full.Get();
}

// ---- start and score ---------------------------------------------------------------------------------------

void UI_AppContentPanel::OnStartClick() {
  // M_ClickEvent is the action the route gave to Init: AppsArea::StartApp or the stack's StartApp,
  // depending on which route opened the page.
  if (M_ClickEvent && M_data) M_ClickEvent(M_data);
  // The error page over it takes the focus; its closing gives it back (OnErrorPanel).
  SetPageFocus(false);
}

void UI_AppContentPanel::OnErrorPanel() {
  // An open viewer keeps the focus; OnClickComplete returns it to the page later.
  if (ViewerShown()) return;
  SetPageFocus(true);
}

void UI_AppContentPanel::OnScoreClick() {
  UI_AssetScorePanel* score = m_ScorePanel.Get();
  if (!score || !M_data) return;
  // Held while the dialog is open; OnScoreCancel and the onClosed callback from Bind release it.
  LockReturn = true;
  Weak<UI_AppContentPanel> self(this);
  score->Init(
      M_data->name,
      [self](const std::string& name, float value) {
        if (UI_AppContentPanel* page = self.Get()) page->OnScoreCanfirm(name, value);
      },
      [self] {
        if (UI_AppContentPanel* page = self.Get()) page->OnScoreCancel();
      });
  score->OnEnter();
  // The page lets go of its control before the dialog's rows are applied, so two highlights never
  // show together.
  SetPageFocus(false);
  if (auto* touch = score->GetNode().GetComponent<Touch_Full>()) touch->Apply(ScoreRows(touch->GetNode()));
}

// The score is only logged. LockReturn is not touched here but in the onClosed callback.
void UI_AppContentPanel::OnScoreCanfirm(const std::string& mName, float score) { Log::Debug("{}评分:{}", mName, score); }

void UI_AppContentPanel::OnScoreCancel() { LockReturn = false; }

// Return acts as the viewer's "Complete" button; with the viewer closed OnClickComplete leaves at
// once.
void UI_AppContentPanel::OnReturnClick() { OnClickComplete(); }

// ---- the viewer ---------------------------------------------------------------------------------------------

bool UI_AppContentPanel::ViewerShown() const {
  const Touch_Full* viewer = EnLargeImage_Single.Get();
  // Tests the node's own flag, so an open viewer still counts as shown while the page around it is
  // hidden.
  return viewer && viewer->GetNode().ActiveSelf();
}

float UI_AppContentPanel::LastX() const {
  // The place of the last copy: four copies end three steps after kFirstX. The empty case is
  // handled apart because size() - 1 would wrap round to a huge unsigned number.
  return kFirstX + kStep * static_cast<float>(TestList.empty() ? 0 : TestList.size() - 1);
}

// Opens the viewer with the chosen copy in front and the others following it round the ring. For
// index 2 of 4 the copies 2, 3, 0, 1 stand at kFirstX plus 0, 1, 2 and 3 steps.
void UI_AppContentPanel::OnClickImge(int index) {
  const int count = static_cast<int>(TestList.size());
  if (index < 0 || index >= count) return;
  Touch_Full* viewer = EnLargeImage_Single.Get();
  if (!viewer) return;
  LockReturn = true;
  SetPageFocus(false);
  // A slide still running would move the copies away from the places set below. The counter and
  // canChangeImage start afresh with them, so the arrows work at once.
  for (Tween& t : slides_) t.Kill(KillMode::Stop);
  slides_.clear();
  slidesRunning_ = 0;
  canChangeImage = true;
  // The strip starts at the chosen screenshot and goes on through the others in order.
  for (int k = 0; k < count; ++k)
    if (Node* node = TestList[static_cast<size_t>((index + k) % count)].Get())
      node->anchoredPosition.x = kFirstX + kStep * static_cast<float>(k);
  viewer->GetNode().SetActive(true);
  viewer->SetEnabled(true);
  BuildFocus(viewer, viewerFocusRows, viewerFocusStart);
}

// Moves every copy one step: true (left) brings the last one to the front, false (right) the
// second. With three copies at steps 0, 1, 2, a right click leads to -1, 0, 1, and the copy at -1
// then jumps to step 2.
void UI_AppContentPanel::MoveImage(bool Caculation) {
  if (!canChangeImage || TestList.empty()) return;
  TweenService* tweens = Services().tweens;
  if (!tweens) return;
  // Clicks during a slide are dropped; a second one would compute its targets from half-moved
  // positions and break the even spacing.
  canChangeImage = false;
  slides_.clear();
  const float delta = Caculation ? kStep : -kStep;
  Weak<UI_AppContentPanel> self(this);
  for (NodeHandle& handle : TestList) {
    Node* node = handle.Get();
    if (!node) continue;
    // The callback keeps its own handle, as TestList may be cleared or refilled before the slide
    // ends.
    NodeHandle moved = handle;
    ++slidesRunning_;
    slides_.push_back(tweens->DOAnchorPosX(node, node->anchoredPosition.x + delta, kSlideSeconds)
                          .SetEase(Ease::Linear)
                          .SetOwner(Owner())
                          .OnComplete([self, moved] {
                            UI_AppContentPanel* page = self.Get();
                            Node* n = moved.Get();
                            if (!page || !n) return;
                            // Off one end of the ring: on at the other.
                            if (n->anchoredPosition.x < kFirstX - 1) n->anchoredPosition.x = page->LastX();
                            else if (n->anchoredPosition.x > page->LastX() + 1) n->anchoredPosition.x = kFirstX;
                            // All copies slide for the same time, and the arrows open again only
                            // when the last one has been counted off.
                            if (--page->slidesRunning_ <= 0) {
                              page->slidesRunning_ = 0;
                              page->canChangeImage = true;
                            }
                          }));
  }
  // No live copy means no completion callback, so the arrows are released here.
  if (slidesRunning_ == 0) canChangeImage = true;
}

void UI_AppContentPanel::OnClickComplete() {
  if (!ViewerShown()) return;
  LockReturn = false;
  Touch_Full* viewer = EnLargeImage_Single.Get();
  // The viewer's control is left while the viewer is still enabled and active; only then is it
  // hidden and the page's focus restored.
  if (viewer->isInitSucceed) viewer->OnPointerExit();
  viewer->SetEnabled(false);
  viewer->GetNode().SetActive(false);
  SetPageFocus(true);
  if (MirelRaycaster* raycaster = PortalOf(*this).raycaster) raycaster->OnUiChanged();
}

int UI_AppContentPanel::FrontImage() const {
  // The front copy is the one within 1 unit of kFirstX, which tolerates rounding from the slides.
  // Midway through a slide, or with an empty strip, the result is -1.
  for (size_t i = 0; i < TestList.size(); ++i)
    if (const Node* node = TestList[i].Get(); node && std::abs(node->anchoredPosition.x - kFirstX) < 1) return static_cast<int>(i);
  return -1;
}

std::vector<float> UI_AppContentPanel::StripPositions() const {
  std::vector<float> out;
  // In TestList order, not from left to right. Destroyed copies are left out, so the result can be
  // shorter than TestList.
  for (const NodeHandle& handle : TestList)
    if (const Node* node = handle.Get()) out.push_back(node->anchoredPosition.x);
  return out;
}

// Counts the slots by their own active flag as Init set it, whether or not the page itself is
// visible.
int UI_AppContentPanel::ShownSlots() const {
  int shown = 0;
  for (const auto& slot : m_PublicityImgs)
    if (const Image* image = slot.Get(); image && image->GetNode().ActiveSelf()) ++shown;
  return shown;
}

}  // namespace mirel
