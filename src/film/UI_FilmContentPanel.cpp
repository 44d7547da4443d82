/*
 * Fills the film detail page and connects its controls to playback, the episode lists, the star
 * dialog and the favourites. Bind wires the controls once; Init then stores the film, settles the
 * episode to resume, builds the episode row and schedules the preview. M_History counts episodes
 * from 1, while the hand-over to the movie screen and the lists' page selection count from 0.
 * Opening a list or the dialog sets LockReturn and switches the page's grid focus off, and the
 * closing paths undo both. Favourite changes go out one at a time and their answers update the
 * film record, from which the button is redrawn.
 */
#include "film/UI_FilmContentPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/CallBackMgr.h"
#include "core/PortalContext.h"
#include "film/FilmArea.h"
#include "film/FilmDetailFocus.h"
#include "focus/TouchMove.h"
#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/media/MediaDevices.h"
#include "playback/PlaybackArea.h"
#include "services/Datahandler_Collect.h"
#include "services/UserRecordCtrl.h"
#include "shell/UIManager.h"

namespace mirel {

namespace {

// The full-width space U+3000. Init puts it between director and cast and in place of the plain
// spaces of the synopsis.
constexpr const char* kIdeographicSpace = "\u3000";

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty text is found at each position and the loop
// would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// "a,b" gives "a". Without a comma, find returns npos and substr then takes the whole text, so a
// single label comes back unchanged.
std::string FirstPiece(const std::string& list) { return list.substr(0, list.find(',')); }

// The stored fraction of a resume point; none when the text is not a number in 0..1.
std::optional<float> Fraction(const std::string& text) {
  // from_chars stops quietly at the first character that does not fit, so "0.5x" is caught by
  // comparing ptr with end. An empty text is an error, and the finite check is there because "nan"
  // and "inf" do parse. The decimal sign is a point whatever the locale.
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > 1) return std::nullopt;
  return value;
}

// The local resume point of a film: the area's link, else the device's film records.
std::optional<FilmResumePoint> LocalRecord(const FilmDetailLinks* links, const std::string& recordId) {
  // When the link is set, its answer is final: if it finds nothing, the device's records are not
  // asked as a second choice.
  if (links && links->localRecord) return links->localRecord(recordId);
  if (LocalRecord_FilmPtr record = UserRecordCtrl::GetRecordById(recordId))
    return FilmResumePoint{record->contentIndex, record->process};
  return std::nullopt;
}

}  // namespace

void UI_FilmContentPanel::DeclareFields(Fields<UI_FilmContentPanel> f) {
  // The base class's fields come first, then the page's own. The film, the resume point and the
  // other run-time state are not registered.
  UI_BasePanel::DeclareFields(f);
  f.Field("tex_Name", &UI_FilmContentPanel::tex_Name)
      .Field("tex_Line1", &UI_FilmContentPanel::tex_Line1)
      .Field("tex_Line2", &UI_FilmContentPanel::tex_Line2)
      .Field("tex_Score", &UI_FilmContentPanel::tex_Score)
      .Field("tex_Introduce", &UI_FilmContentPanel::tex_Introduce)
      .Field("SimilarityBtns", &UI_FilmContentPanel::SimilarityBtns)
      .Field("root_Items", &UI_FilmContentPanel::root_Items)
      .Field("itemTemplate", &UI_FilmContentPanel::itemTemplate)
      .Field("moreBtn", &UI_FilmContentPanel::moreBtn)
      .Field("m_ContentList_Index", &UI_FilmContentPanel::m_ContentList_Index)
      .Field("m_ContentList_Name", &UI_FilmContentPanel::m_ContentList_Name)
      .Field("m_ScorePanel", &UI_FilmContentPanel::m_ScorePanel)
      .Field("CanvasWeb", &UI_FilmContentPanel::CanvasWeb)
      .Field("M_Screen", &UI_FilmContentPanel::M_Screen)
      .Field("M_CollectBtn", &UI_FilmContentPanel::M_CollectBtn)
      .Field("fullScreenBtns", &UI_FilmContentPanel::fullScreenBtns)
      .Field("scoreBtn", &UI_FilmContentPanel::scoreBtn)
      .Field("noticeText", &UI_FilmContentPanel::noticeText)
      .Field("collectLabel", &UI_FilmContentPanel::collectLabel)
      .Field("collectMark", &UI_FilmContentPanel::collectMark)
      .Field("touchMove", &UI_FilmContentPanel::touchMove)
      .Field("similarityRoot", &UI_FilmContentPanel::similarityRoot);
}

// ---- life cycle -----------------------------------------------------------------------------------

void UI_FilmContentPanel::Awake() {
  AutoDestory = true;
  SetLoading(false);
  // Init calls Bind as well, so the wiring exists whichever of the two runs first.
  Bind();
}

void UI_FilmContentPanel::Bind() {
  // Without this guard the second call would add each handler again and one click would run its
  // action twice. It would also list the similar titles' buttons twice.
  if (bound_) return;
  bound_ = true;
  Weak<UI_FilmContentPanel> self(this);
  // Wires one control to one method and passes over a control the layout does not have. The
  // handler is registered under `this`, the key OnDestroy uses to remove it, and reaches the page
  // through a weak reference.
  auto on = [this, self](BasePointerHandler* control, void (UI_FilmContentPanel::*action)()) {
    if (!control) return;
    control->OnClickEvent.Add(this, [self, action](Vec2) {
      if (UI_FilmContentPanel* page = self.Get()) (page->*action)();
    });
  };
  on(moreBtn.Get(), &UI_FilmContentPanel::OnShowMoreClick);
  on(M_CollectBtn.Get(), &UI_FilmContentPanel::OnCollectClick);
  on(scoreBtn.Get(), &UI_FilmContentPanel::OnScoreClick);
  for (auto& control : fullScreenBtns) on(control.Get(), &UI_FilmContentPanel::OnFullScreenClick);

  // Every button of the similar titles, hidden ones too: a click there sets the routing flag.
  if (Node* similarity = similarityRoot.Get()) {
    for (Mirel_Button* button : similarity->GetComponentsInChildren<Mirel_Button>(Inactive::Include)) {
      listBtn.emplace_back(button);
      BindSimilarClick(*button);
    }
  }
  // Both lists are hidden here, because which of them belongs to the film is not known until Init
  // picks m_ListPanel.
  for (UI_TVItemListPanel* list : {m_ContentList_Index.Get(), m_ContentList_Name.Get()})
    if (list) list->GetNode().SetActive(false);
  if (UI_AssetScorePanel* score = m_ScorePanel.Get()) {
    score->GetNode().SetActive(false);
    score->onClosed = [self] {
      if (UI_FilmContentPanel* page = self.Get()) {
        // Either way out of the dialog ends the lock on "return" and gives the page its focus.
        page->LockReturn = false;
        page->SetGridFocus(true);
      }
    };
  }
  // The template stays hidden, so CreatButton has to switch on each copy it makes.
  if (UI_FilmItemBtn* proto = itemTemplate.Get()) proto->GetNode().SetActive(false);
  if (Image* web = CanvasWeb.Get()) web->GetNode().SetActive(false);
}

void UI_FilmContentPanel::BindSimilarClick(Mirel_Button& button) {
  // Removing the page's own handler first makes this safe to repeat. SetSimilarity calls it again
  // for buttons that Bind has already handled, and the handler must not pile up there.
  button.OnClickEvent.Remove(this);
  button.OnClickEvent.Add(this, [this](Vec2) {
    if (UIManager* stack = PortalOf(*this).stack) stack->isClickFilm = true;
  });
}

void UI_FilmContentPanel::OnDestroy() {
  // The timer's callback uses the page directly, so it is stopped before the rest is taken apart.
  previewTimer_.Cancel();
  // A favourite change still out is not cancelled: what the user asked for reaches the server;
  // its answer finds no page (the request's owner is gone) and calls nothing.
  WatchPlayer(nullptr);
  // The player is shared and can go on after the page, so the surfaces of this page let go of it
  // here.
  for (Image* surfaceImage : {M_Screen.Get(), CanvasWeb.Get()})
    if (surfaceImage)
      if (auto* surface = surfaceImage->GetNode().GetComponent<VideoSurface>()) surface->SetSource(nullptr);
  // The layout's controls lose the handlers that were registered under this page in Bind. The null
  // tests cover controls that are missing from the layout or already gone.
  for (auto& control : fullScreenBtns)
    if (control) control->OnClickEvent.Remove(this);
  for (auto& button : listBtn)
    if (button) button->OnClickEvent.Remove(this);
  if (moreBtn) moreBtn->OnClickEvent.Remove(this);
  if (M_CollectBtn) M_CollectBtn->OnClickEvent.Remove(this);
  if (scoreBtn) scoreBtn->OnClickEvent.Remove(this);
}

void UI_FilmContentPanel::OnEnable() {
  // The flag tells a film chosen anew from a return to the page. It is set by a click on a similar
  // title and by the film category page when it is entered.
  UIManager* ui = PortalOf(*this).stack;
  const bool clickFilm = ui && ui->isClickFilm;
  Log::Debug("isClickFilm>>>{}", clickFilm);
  // Back from the movie screen (or from another page): the shared player rests; a film chosen
  // anew also lets go of what it had open.
  StopSharedPlayer(clickFilm);
  // Cleared once it has been used, so the next time the page is enabled counts as a return unless
  // a new choice sets the flag again.
  if (ui) ui->isClickFilm = false;
}

void UI_FilmContentPanel::OnDisable() {
  // Only a web view that was made: hiding the page starts no browser.
  if (WebView* web = SharedWeb(false); web && web->IsInitialised() && !web->RequestedUrl().empty())
    web->LoadUrl("about:blank");
}

void UI_FilmContentPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  Log::Debug("{} OnEnter", PanelName());
  // The time is taken before the report, which sends it along. OnExit sends the same value, so
  // both events of a visit can be matched.
  M_StartTime = TimeText::LocalDateTime(Now());
  ReportPanel(UsageAction::In);
  ShowCollectState();
}

void UI_FilmContentPanel::OnExit() {
  UI_BasePanel::OnExit();
  // The page is left without a new film having been chosen, so the player is stopped with false,
  // the same value OnEnable passes on a return.
  StopSharedPlayer(false);
  if (Image* screen = M_Screen.Get()) screen->GetNode().SetActive(true);
  // Reported before M_StartTime is cleared, because the event includes it.
  ReportPanel(UsageAction::Out);
  M_StartTime.clear();
}

void UI_FilmContentPanel::ReportPanel(UsageAction action) {
  // A film with record id 42 gives "FilmContent_42". A page that was never filled still reports,
  // with nothing behind the underscore.
  const std::string remark = "FilmContent_" + (m_Film ? m_Film->recordId : std::string());
  if (PlayHost* host = PlayHostOf(*this)) {
    host->OnPanelEvent(kModuleName, M_StartTime, remark, action);
  } else {
    Log::Error("UI_FilmContentPanel: no playback area; the {} event is not reported", remark);
  }
}

// ---- filling ------------------------------------------------------------------------------------

void UI_FilmContentPanel::Init(const std::shared_ptr<Data_Film>& film, int history) {
  // Does nothing when Awake has already wired the page. It comes before the film check, so even a
  // call without a film leaves the controls connected.
  Bind();
  if (!film) {
    Log::Error("UI_FilmContentPanel: Init without a film; the page stays empty");
    return;
  }
  if (Text* t = tex_Name.Get()) t->text = film->Name;
  // Just the starting value, counted from 1: a local resume point replaces it further down, and
  // the range check may move it once more.
  M_History = history;
  if (Text* t = tex_Line1.Get())
    t->text = "类型：" + FirstPiece(film->lableNames) + "    时间：" + film->showEpoch + "    地区：" + film->region +
              "    播放量：>1000 次";
  if (Text* t = tex_Line2.Get())
    t->text = "导演：" + film->director + kIdeographicSpace + "主演：" + ReplaceAll(film->protagonist, ",", " ");
  // One decimal in all cases, so 8 shows as "8.0" and 8.66 as "8.7".
  if (Text* t = tex_Score.Get()) t->text = fmt::format("{:.1f}", film->Grade);
  if (Text* t = tex_Introduce.Get()) t->text = ReplaceAll(film->Synopsis, " ", kIdeographicSpace);

  // Stored before the steps below, since the favourite state, the episode row and the lists read
  // m_Film and not the argument.
  m_Film = film;
  // Films with named episodes use the list by name, the others the list by number. If the layout
  // lacks that list, m_ListPanel is null and PrepareList and OnShowMoreClick return at once.
  m_ListPanel = film->showTwoName ? m_ContentList_Name.Get() : m_ContentList_Index.Get();
  if (VideoPlayer* player = Player()) {
    if (Image* screen = M_Screen.Get()) {
      auto* surface = screen->GetNode().GetComponent<VideoSurface>();
      // The surface is added on first use and found again on later calls, so refilling the page
      // does not stack surfaces on one node.
      if (!surface) surface = screen->GetNode().AddComponent<VideoSurface>();
      surface->SetSource(player);
    }
    WatchPlayer(player);
  }
  ShowCollectState();

  const size_t episodes = film->M_Contents.size();
  if (std::optional<FilmResumePoint> record = LocalRecord(FilmDetailLinksOf(*this), film->recordId)) {
    // The record counts from 0 and the page from 1: a stored contentIndex of 4 means episode 5.
    // The record takes precedence over the history passed in.
    M_History = record->contentIndex + 1;
    // A stored fraction that is not a number in 0..1 starts the episode from its beginning.
    if (std::optional<float> fraction = Fraction(record->process)) {
      M_Process = *fraction;
    } else {
      Log::Error("UI_FilmContentPanel: the resume point of {} holds \"{}\", not a fraction; the preview starts at 0",
                 film->recordId, record->process);
      M_Process = 0;
    }
    Log::Debug("本地记录 {}: 第{}集 进度{}", film->recordId, M_History, M_Process);
  }
  // A history beyond the episodes (a series that lost episodes since) plays the nearest one.
  if (episodes > 0 && (M_History < 1 || M_History > static_cast<int>(episodes))) {
    Log::Error("UI_FilmContentPanel: episode {} of {} does not exist; episode {} instead", M_History, episodes,
               std::clamp<int>(M_History, 1, static_cast<int>(episodes)));
    // With 10 episodes a history of 12 becomes 10, and 0 becomes 1. The fraction is dropped
    // because it belonged to a different episode. The test for at least one episode is needed:
    // clamp with an upper bound below the lower one is undefined.
    M_History = std::clamp<int>(M_History, 1, static_cast<int>(episodes));
    M_Process = 0;
  }

  if (PlayHost* host = PlayHostOf(*this)) host->OnFilmItemClick(film->Id);

  // Emptied before the check on the next line, so a film without episodes does not keep the
  // buttons of the film shown before it.
  ClearRow();
  if (episodes == 0) return;
  if (film->showTwoName) ResetBottomListByName();
  else ResetBottomList();

  // If the page is filled again within the delay, the earlier check is dropped and one preview
  // check runs, for the newer film.
  previewTimer_.Cancel();
  if (TimerService* timers = HasScene() ? Services().timers : nullptr) {
    previewTimer_ = timers->After(Owner(), kPreviewDelay, [this] { InvokCheckFilm(); });
  }
}

void UI_FilmContentPanel::SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) {
  for (size_t k = 0; k < SimilarityBtns.size(); ++k) {
    SubItemButton* tile = SimilarityBtns[k].Get();
    if (!tile) continue;
    // Tiles and titles are matched by position. Surplus titles are not shown, and a null entry
    // hides its tile without moving the later ones forward.
    const bool shown = k < assets.size() && assets[k];
    tile->GetNode().SetActive(shown);
    if (!shown) continue;
    tile->Init(assets[k], AssetType::MOVIE);
    // The tile's Init sets its button's click anew; the routing flag goes with it again.
    if (auto* button = tile->GetNode().GetComponent<Mirel_Button>()) BindSimilarClick(*button);
  }
}

// ---- the episode row ------------------------------------------------------------------------------

void UI_FilmContentPanel::ClearRow() {
  Node* root = root_Items.Get();
  if (!root) return;
  // Counting upwards relies on a destroyed child keeping its place in the row for the moment,
  // which is also why EpisodeButtons and RowLabels test IsDestroyed.
  for (int i = 0; i < root->ChildCount(); ++i) {
    Node* child = root->Child(i);
    // The "more" button lives in the row and is kept for reuse, hidden until a row needs it.
    // Everything else in the row is destroyed, so the episode template must not be placed there.
    if (moreBtn && child == &moreBtn->GetNode()) continue;
    child->Destroy();
  }
  if (Mirel_Button* more = moreBtn.Get()) more->GetNode().SetActive(false);
}

UI_FilmItemBtn* UI_FilmContentPanel::CreatButton(const Data_FilmContentPtr& content, bool showTwoName) {
  UI_FilmItemBtn* proto = itemTemplate.Get();
  Node* root = root_Items.Get();
  if (!proto || !root || !content) {
    Log::Error("UI_FilmContentPanel: no episode-button template or row; the episode buttons are missing");
    return nullptr;
  }
  Node* copy = Node::Instantiate(proto->GetNode(), root);
  // M_Index counts from 0 while names and labels count from 1: index 0 becomes "Episode1" with the
  // label 1.
  copy->SetName("Episode" + std::to_string(content->M_Index + 1));
  // Named episodes get the wide button, numbered ones a square. The height is the same, so both
  // kinds fit the same row.
  copy->sizeDelta = showTwoName ? Vec2{kNameButtonWidth, kNumberButton} : Vec2{kNumberButton, kNumberButton};
  copy->SetActive(true);
  auto* button = copy->GetComponent<UI_FilmItemBtn>();
  if (!button) return nullptr;
  const std::string label = showTwoName ? content->Name : std::to_string(content->M_Index + 1);
  Weak<UI_FilmContentPanel> self(this);
  // The click carries the episode itself, not its place in the row, so it stays right where the
  // row leaves episodes out.
  button->SetData(label, [self, content] {
    if (UI_FilmContentPanel* page = self.Get()) page->OnFilmItemClick(content);
  });
  return button;
}

void UI_FilmContentPanel::ResetBottomList() {
  const auto& contents = m_Film->M_Contents;
  const size_t n = contents.size();
  // From 15 episodes on, the row shows the first seven, the "more" button and the last six. With
  // 20 that is 1 to 7 and 15 to 20; with 15 it leaves out 8 and 9. From 2 to 14 the row holds them
  // all and no list is prepared. A single episode gets no button.
  if (n >= 15) {
    for (size_t i = 0; i < 7; ++i) CreatButton(contents[i], false);
    if (Mirel_Button* more = moreBtn.Get()) {
      // Moved to the end at this very point, after the first seven and before the last six are
      // made. New buttons are added behind it, so this order alone puts it in the gap.
      more->GetNode().SetAsLastSibling();
      more->GetNode().SetActive(true);
    }
    for (size_t i = n - 6; i < n; ++i) CreatButton(contents[i], false);
    PrepareList();
  } else if (n >= 2) {
    for (const auto& content : contents) CreatButton(content, false);
  }
}

void UI_FilmContentPanel::ResetBottomListByName() {
  const auto& contents = m_Film->M_Contents;
  // At most six names fit the row. The "more" button follows in any case, even for a film with
  // fewer, so the full list can be reached from here.
  for (size_t i = 0; i < std::min<size_t>(contents.size(), 6); ++i) CreatButton(contents[i], true);
  if (Mirel_Button* more = moreBtn.Get()) {
    more->GetNode().SetAsLastSibling();
    more->GetNode().SetActive(true);
  }
  PrepareList();
}

void UI_FilmContentPanel::PrepareList() {
  if (!m_ListPanel) return;
  Weak<UI_FilmContentPanel> self(this);
  // Hands over the episodes, the click and the current episode. M_History must be settled by now,
  // which is why Init builds the row after the range check. A click in the list takes the same
  // path as one in the row.
  m_ListPanel->SetFilmContents(
      m_Film->M_Contents,
      [self](const Data_FilmContentPtr& e) {
        if (UI_FilmContentPanel* page = self.Get()) page->OnFilmItemClick(e);
      },
      m_Film, M_History);
}

std::vector<UI_FilmItemBtn*> UI_FilmContentPanel::EpisodeButtons() const {
  std::vector<UI_FilmItemBtn*> buttons;
  const Node* root = root_Items.Get();
  if (!root) return buttons;
  for (int i = 0; i < root->ChildCount(); ++i) {
    const Node* child = root->Child(i);
    // Right after a refill the row can still hold the old buttons, already destroyed. They are
    // passed over, so callers get the new ones in their order on screen.
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    if (auto* button = child->GetComponent<UI_FilmItemBtn>()) buttons.push_back(button);
  }
  return buttons;
}

std::vector<std::string> UI_FilmContentPanel::RowLabels() const {
  std::vector<std::string> labels;
  const Node* root = root_Items.Get();
  if (!root) return labels;
  for (int i = 0; i < root->ChildCount(); ++i) {
    const Node* child = root->Child(i);
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    // The "more" button appears as "…" at its place in the row, so the result mirrors what is
    // shown from left to right.
    if (moreBtn && child == &moreBtn->GetNode()) labels.push_back("…");
    else if (auto* button = child->GetComponent<UI_FilmItemBtn>()) labels.push_back(button->M_Index);
  }
  return labels;
}

Data_FilmContentPtr UI_FilmContentPanel::CurrentEpisode() const {
  // Null without a film and for an episode outside the list. That includes a film with no
  // episodes, for which Init leaves M_History unchecked.
  if (!m_Film || M_History < 1 || M_History > static_cast<int>(m_Film->M_Contents.size())) return nullptr;
  return m_Film->M_Contents[static_cast<size_t>(M_History - 1)];
}

// ---- hand-over to the movie screen --------------------------------------------------------------------

void UI_FilmContentPanel::OnFullScreenClick() {
  Log::Debug("FullClick");
  if (!m_Film) return;
  if (FilmArea* film = PortalOf(*this).Area<FilmArea>()) {
    // The movie screen takes the episode counted from 0, so episode 5 is handed over as 4.
    film->OnFullScreenClick(m_Film, M_History - 1);
  } else {
    Log::Error("UI_FilmContentPanel: no film area to hand {} over to the movie screen", m_Film->Name);
  }
}

void UI_FilmContentPanel::OnFilmItemClick(const Data_FilmContentPtr& content) {
  // The click may have come from the open episode list, so the overlays close and the focus
  // returns to the page before the listeners are told. This happens even when the click brings no
  // episode.
  OnReturnClick();
  Log::Debug("click item");
  if (!content || !m_Film) return;
  CallBackMgr::Invoke(CallBackMgr::OnFilmItemClick, "OnFilmItemClick", m_Film, content->M_Index);
}

// ---- the episode list and the star dialog -------------------------------------------------------------

void UI_FilmContentPanel::SetGridFocus(bool on) {
  TouchMove* touch = touchMove.Get();
  // Nothing to do when the state is already right. Several closing paths call this one after
  // another, and the highlight must not leave or enter twice.
  if (!touch || touch->Enabled() == on) return;
  // Only one highlight shows: the page's control lets go while a list or dialog has the focus,
  // and is entered again (TouchMove keeps its place) when the page gets the focus back.
  if (!on && touch->isInitSucceed) touch->OnPointerExit();
  touch->SetEnabled(on);
}

Touch_Full* UI_FilmContentPanel::OverlayFocus() {
  // The list is asked before the dialog. Null means neither is open and the focus belongs to the
  // page's own grid.
  if (ListShown()) return m_ListPanel->TouchFull();
  if (ScoreShown()) return m_ScorePanel->GetNode().GetComponent<Touch_Full>();
  return nullptr;
}

void UI_FilmContentPanel::OnShowMoreClick() {
  if (!m_ListPanel || !m_Film) return;
  // Opening order: lock "return", show the list, take the focus off the page, then give the list
  // its rows, its page and its position. The rows have to be applied before a position in them is
  // chosen.
  LockReturn = true;
  m_ListPanel->OnEnter();
  SetGridFocus(false);
  Touch_Full* touch = m_ListPanel->TouchFull();
  if (touch) {
    if (IsFocusMode())
      touch->Apply(m_ListPanel == m_ContentList_Index.Get() ? EpisodeIndexRows(touch->GetNode())
                                                            : EpisodeNameRows(touch->GetNode(), touch->columnCount));
  } else {
    Log::Error("UI_FilmContentPanel: the episode list {} has no focus manager", m_ListPanel->PanelName());
  }
  m_ListPanel->SetPage(M_History - 1);
  // The focus goes to the current episode: pages of ten in two rows of five.
  const int a = (M_History - 1) % 10;
  const int row = a > 4 ? 1 : 0;
  const int column = a > 4 ? a - 5 : a;
  Log::Debug("{}={}", row, column);
  if (touch) {
    // The highlight leaves its old control before the position changes and enters afterwards; with
    // the position changed first, the old control would stay lit.
    touch->OnPointerExit();
    touch->pos = {row, column};
    touch->OnPointerEnter();
  }
}

void UI_FilmContentPanel::OnScoreClick() {
  UI_AssetScorePanel* score = m_ScorePanel.Get();
  if (!score || !m_Film) return;
  LockReturn = true;
  Weak<UI_FilmContentPanel> self(this);
  // The film's name and both callbacks are set before the dialog is shown. The callbacks hold the
  // page weakly, because the dialog keeps them after this call.
  score->Init(
      m_Film->Name,
      [self](const std::string& name, float value) {
        if (UI_FilmContentPanel* page = self.Get()) page->OnScoreCanfirm(name, value);
      },
      [self] {
        if (UI_FilmContentPanel* page = self.Get()) page->OnScoreCancel();
      });
  score->OnEnter();
  SetGridFocus(false);
  if (auto* touch = score->GetNode().GetComponent<Touch_Full>()) touch->Apply(ScoreRows(touch->GetNode()));
  else Log::Error("UI_FilmContentPanel: the star dialog has no focus manager");
}

void UI_FilmContentPanel::OnScoreCanfirm(const std::string& mName, float score) {
  Log::Debug("{}评分:{}", mName, score);
}

// The focus is not handled here: the dialog's onClosed, set in Bind, gives it back when the dialog
// hides.
void UI_FilmContentPanel::OnScoreCancel() { LockReturn = false; }

void UI_FilmContentPanel::CloseOverlays() {
  if (m_ListPanel && m_ListPanel->IsEnter) m_ListPanel->OnExit();
  // Both lists are looked at, not just the current film's, so one left open under another film is
  // closed too.
  for (UI_TVItemListPanel* list : {m_ContentList_Index.Get(), m_ContentList_Name.Get()})
    if (list && list->GetNode().ActiveSelf()) list->OnExit();
  if (UI_AssetScorePanel* score = m_ScorePanel.Get(); score && score->GetNode().ActiveSelf()) score->OnExit();
  SetGridFocus(true);
}

void UI_FilmContentPanel::BuildFocus(AssetType kind) {
  Log::Debug("某个资源详情>{}", AssetTypeName(kind));
  TouchMove* touch = touchMove.Get();
  // The layout is made only while the control is visible. When DetailFocus has nothing to offer
  // for this kind, the layout already in place stays.
  if (!touch || !touch->GetNode().ActiveInHierarchy()) return;
  if (std::optional<FocusLayout> focus = DetailFocus(PageFocus(), kind)) touch->SetLayout(*focus);
}

void UI_FilmContentPanel::OnReturnClick() {
  LockReturn = false;
  CloseOverlays();
}

// Asks about the current film's list alone, and about its own switch: a list that is on counts as
// shown even while the page around it is hidden.
bool UI_FilmContentPanel::ListShown() const { return m_ListPanel && m_ListPanel->GetNode().ActiveSelf(); }

bool UI_FilmContentPanel::ScoreShown() const {
  const UI_AssetScorePanel* score = m_ScorePanel.Get();
  return score && score->GetNode().ActiveSelf();
}

// ---- favourites -------------------------------------------------------------------------------------

void UI_FilmContentPanel::ShowCollectState() {
  if (!m_Film) return;
  Mirel_Button* button = M_CollectBtn.Get();
  // OnFocus gives the button its look for the favourite state. The frame is set further down,
  // after this call, so that the focus test has the last word on it.
  if (button) button->OnFocus(m_Film->collectStatus);
  if (Text* label = collectLabel.Get()) label->text = m_Film->collectStatus ? "已收藏" : "收藏";
  if (Node* mark = collectMark.Get()) mark->SetActive(m_Film->collectStatus);
  // On this page the button's frame is the focus highlight and the mark and label say "in the
  // favourites", so the frame shows only while the focus is on the button.
  if (Node* frame = button ? button->m_Image.Get() : nullptr) {
    const TouchMove* touch = touchMove.Get();
    // The position is looked up only once the control is active and has its layout; before that
    // there is nothing valid to look it up in.
    const bool focused = touch && touch->IsActiveAndEnabled() && touch->isInitSucceed &&
                         ControlAt(touch->mirel_Button, touch->pos) == button;
    frame->SetActive(focused);
  }
}

void UI_FilmContentPanel::OnCollectClick() {
  if (!m_Film) return;
  UIManager* ui = PortalOf(*this).stack;
  if (!ui || !ui->OnCollectClick()) {
    // Nobody is logged in: the login prompt is up and nothing is sent.
    ShowNotice(kLoginFirst);
    return;
  }
  if (collectReply_.Pending()) return;  // one change at a time
  // Remembered at the time of the click, so the answer goes to the handler of the change that was
  // asked for, whatever the film's state is by then.
  const bool remove = m_Film->collectStatus;
  // Sent for the page's owner: the gate drops the answer once the page is gone.
  CollectResultEvent done = [this, remove](bool result, const std::string& info) {
    if (remove) OnDelCollectResult(result, info);
    else OnAddCollectResult(result, info);
  };
  ShowNotice("");
  SetLoading(true);
  const FilmDetailLinks* links = FilmDetailLinksOf(*this);
  // The area's link is used when it offers the function for this very direction. With just one of
  // the two set, the other direction goes to the service.
  if (links && (remove ? links->delCollect : links->addCollect)) {
    collectReply_ = (remove ? links->delCollect : links->addCollect)(Owner(), m_Film->recordId, std::move(done));
  } else if (remove) {
    collectReply_ = Datahandler_Collect::DelUserCollect(Owner(), AssetType::MOVIE, m_Film->recordId, std::move(done));
  } else {
    collectReply_ = Datahandler_Collect::AdduserCollect(Owner(), AssetType::MOVIE, m_Film->recordId, std::move(done));
  }
}

void UI_FilmContentPanel::OnAddCollectResult(bool result, const std::string& info) {
  // The spinner is shared with another wait: if waitingAddress_ is set it stays on, and the end of
  // the favourite request does not hide it.
  SetLoading(waitingAddress_);
  if (Mirel_Button* button = M_CollectBtn.Get()) button->OnFocus(result);
  // An add is sent only while the film is not a favourite, so a failed one writes back the false
  // it started from. The film is known to be set, since nothing is sent without one and Init does
  // not replace it with null.
  m_Film->collectStatus = result;
  ShowCollectState();
  if (!result) {
    Log::Debug("{}", info);
    ShowNotice(info.empty() ? kCollectFailed : info);
  }
}

void UI_FilmContentPanel::OnDelCollectResult(bool result, const std::string& info) {
  SetLoading(waitingAddress_);
  if (result) {
    // Changed only on success. After a failed removal the film remains a favourite, the button
    // keeps its look, and the notice shows the server's text or, if that is empty, the general
    // message.
    m_Film->collectStatus = false;
    ShowCollectState();
  } else {
    Log::Debug("{}", info);
    ShowNotice(info.empty() ? kCollectFailed : info);
  }
}

// ---- notices and the loading indicator ------------------------------------------------------------------

void UI_FilmContentPanel::ShowNotice(const std::string& text) {
  if (Text* notice = noticeText.Get()) {
    notice->text = text;
    // An empty text hides the line, which is how OnCollectClick removes an old notice before it
    // sends a new request.
    notice->GetNode().SetActive(!text.empty());
  }
}

std::string UI_FilmContentPanel::Notice() const {
  const Text* notice = noticeText.Get();
  // A hidden line counts as no notice, even if its Text still holds something from the layout or
  // from before.
  return notice && notice->GetNode().ActiveSelf() ? notice->text : std::string();
}

void UI_FilmContentPanel::SetLoading(bool shown) {
  if (shown) BeginWaiting();  // the page's own spinner (its layout's waitSpinner)
  else EndWaiting();
}

bool UI_FilmContentPanel::Loading() const {
  // Reads the same waiting state that SetLoading switches, so there is no second flag to keep in
  // step with the spinner.
  return Waiting();
}

}  // namespace mirel
