/*
 * Shows one chapter of a fiction as scrolling text and moves between chapters by bar, chapter list
 * or page turn. Init picks the fiction and chapter, and ResetText then either fills the page from
 * a stored file or starts a download whose reply, or whose silent end noticed in Update, decides
 * between Fill and the failure box. Touch messages arrive through the event bus while the page is
 * enabled and are ignored while the list, the failure box or the return menu is up. Chapter
 * changes meet in OnItemClick, which updates currentIndex, the history and the bar together. Init
 * has to run before there is a chapter to show.
 */
#include "reading/UI_ReadPanel.h"

#include <algorithm>

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "focus/FocusLayout.h"
#include "input/MirelRaycaster.h"
#include "input/TouchCtrl.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenService.h"
#include "services/FileTools.h"
#include "services/LoadWebFile.h"
#include "services/PlayerHistory.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

namespace {

// Where the text is heading: a step still moving counts where it ends (the scroller keeps the
// position it set last).
float HeadingY(const UI_Verticalpanel* scroller, const Node*) { return scroller->PanelPos.y; }

}  // namespace

void UI_ReadPanel::DeclareFields(Fields<UI_ReadPanel> f) {
  UI_BasePanel::DeclareFields(f);
  f.Field("M_Title", &UI_ReadPanel::M_Title)
      .Field("changedReadTitle", &UI_ReadPanel::changedReadTitle)
      .Field("M_Content", &UI_ReadPanel::M_Content)
      .Field("changedReadContent", &UI_ReadPanel::changedReadContent)
      .Field("M_ListPanel", &UI_ReadPanel::M_ListPanel)
      .Field("Movehandler", &UI_ReadPanel::Movehandler)
      .Field("touch_Full", &UI_ReadPanel::touch_Full)
      .Field("moveRect", &UI_ReadPanel::moveRect)
      .Field("changedRead", &UI_ReadPanel::changedRead)
      .Field("maskRect", &UI_ReadPanel::maskRect)
      .Field("loading", &UI_ReadPanel::loading)
      .Field("failBox", &UI_ReadPanel::failBox)
      .Field("failBoxText", &UI_ReadPanel::failBoxText)
      .Field("retryBtn", &UI_ReadPanel::retryBtn)
      .Field("backBtn", &UI_ReadPanel::backBtn)
      .Field("failBoxFocus", &UI_ReadPanel::failBoxFocus)
      .Field("failBoxRows", &UI_ReadPanel::failBoxRows)
      .Field("prevBtn", &UI_ReadPanel::prevBtn)
      .Field("listBtn", &UI_ReadPanel::listBtn)
      .Field("nextBtn", &UI_ReadPanel::nextBtn);
}

// ---- life cycle -----------------------------------------------------------------------------------

void UI_ReadPanel::Awake() { Bind(); }

// Called from both Awake and Init, so Init may come first; bound_ keeps the click handlers from
// being added twice. The handlers hold a weak reference and do nothing once the page is gone.
void UI_ReadPanel::Bind() {
  if (bound_) return;
  bound_ = true;
  if (UIManager* stack = PortalOf(*this).stack) uI_ReturnPanel = stack->M_ReturnPanel.Get();
  Weak<UI_ReadPanel> self(this);
  if (BasePointerHandler* retry = retryBtn.Get()) {
    retry->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_ReadPanel* page = self.Get()) page->Retry();
    });
  }
  if (BasePointerHandler* back = backBtn.Get()) {
    back->OnClickEvent.Add(this, [self](Vec2) {
      UI_ReadPanel* page = self.Get();
      if (!page) return;
      if (UIManager* stack = PortalOf(*page).stack) stack->OnReturnClick();
    });
  }
  // Ties a bar control to a member function; a control the layout leaves out is passed over.
  auto bar = [this, self](BasePointerHandler* control, void (UI_ReadPanel::*action)()) {
    if (!control) return;
    control->OnClickEvent.Add(this, [self, action](Vec2) {
      if (UI_ReadPanel* page = self.Get()) (page->*action)();
    });
  };
  bar(prevBtn.Get(), &UI_ReadPanel::TurnPrevious);
  bar(listBtn.Get(), &UI_ReadPanel::OnShowMorClick);
  bar(nextBtn.Get(), &UI_ReadPanel::TurnNext);
  // The overlays start hidden whatever state the layout gave them, because ListShown and
  // DownloadFailed read the nodes' active flags and would otherwise block taps from the start.
  if (UI_ReadItemListPanel* list = M_ListPanel.Get()) list->GetNode().SetActive(false);
  if (Node* turn = TurnNode()) turn->SetActive(false);
  ShowFailBox(false);
  ShowLoading(false);
}

void UI_ReadPanel::OnEnable() { Listen(); }

void UI_ReadPanel::OnDisable() {
  StopListening();
  // The timer and the count go together: a count left at 1 would make the first tap after enabling
  // look like the second of a double tap.
  tapTimer_.Cancel();
  clickIndex = 0;
  if (UI_ReadItemListPanel* list = M_ListPanel.Get(); list && list->GetNode().ActiveSelf()) list->OnExit();
  LockReturn = false;
}

void UI_ReadPanel::OnDestroy() {
  // The portal stops with the reader open: the place is kept as when it is left.
  if (IsEnter) StorePlace();
  StopListening();
  // Handlers were added with this page as their key, so the same key removes them from the
  // controls.
  for (auto* control : {retryBtn.Get(), backBtn.Get(), prevBtn.Get(), listBtn.Get(), nextBtn.Get()})
    if (control) control->OnClickEvent.Remove(this);
}

// Does nothing without a scene or bus, or when already listening, so repeated calls do not
// register a message twice.
void UI_ReadPanel::Listen() {
  EventBus* bus = HasScene() ? Services().bus : nullptr;
  if (!bus || listening_) return;
  listening_ = true;
  MsgKey::Listen(*bus, MsgKey::TouchClick, this, [this] {
    const TouchCtrl* touch = PortalOf(*this).touch;
    OnTap(touch ? touch->longPressPos.x : 0);
  });
  MsgKey::Listen(*bus, MsgKey::TouchY, this, [this](int y) { OnStep(y); });
  MsgKey::Listen(*bus, MsgKey::TouchX, this, [this](int x) { OnBarMove(x); });
}

void UI_ReadPanel::StopListening() {
  EventBus* bus = HasScene() ? Services().bus : nullptr;
  // Removes by owner, which drops the three registrations of Listen in one call.
  if (bus && listening_) bus->RemoveAllListeners(this);
  listening_ = false;
}

void UI_ReadPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  // The tap that opened the reader is not a tap on it.
  swallowTap_ = true;
  // The highlight starts on the next-chapter control, set ahead of UpdateBar, which moves it to
  // the list control if there is no next chapter. A fiction of one chapter therefore opens with
  // the list highlighted.
  barFocus_ = 2;
  UpdateBar(true);
  // The ray icon is off while the bar carries the highlight; the list and the failure box turn it
  // on again, and so does leaving the page.
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->ShowRayIcon(false);
}

void UI_ReadPanel::OnExit() {
  // A page turn is completed before the place is stored, since it is the turn's completion handler
  // that moves currentIndex to the new chapter.
  tweener.Complete();
  StorePlace();
  UI_BasePanel::OnExit();
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->ShowRayIcon(true);
}

void UI_ReadPanel::Update(float) {
  // The flag lives until the next Update, long enough to drop the tap that an overlay or button
  // has already used.
  swallowTap_ = false;
  // A download that ended without storing its file failed (the downloader calls nothing then).
  if (waitingFor_ && !download_.Pending()) {
    // A successful reply clears waitingFor_ itself, so a chapter still waited for after the
    // download has ended means that no reply came.
    waitingFor_ = nullptr;
    ShowLoading(false);
    if (!downloadStored_) ShowFailBox(true);
  }
}

// ---- the chapter ----------------------------------------------------------------------------------

std::filesystem::path UI_ReadPanel::Folder() const {
  // An empty path means there is no file service; callers test for it before looking for a chapter
  // file.
  if (const LoadWebFile* files = PortalOf(*this).files) return files->Folder();
  return {};
}

// With Id "42" and Name "Intro" the result is "42_Intro.txt"; with an empty Id it is "Intro.txt",
// without the underscore. Reading, downloading and the page turn share this name, so a change here
// makes chapters already stored look missing.
std::string UI_ReadPanel::ChapterFileName(const Data_Read& fiction, const Data_ReadContent& content) {
  // Chapter names repeat from book to book ("第1章"): the fiction's code keeps them apart.
  return (fiction.Id.empty() ? std::string() : fiction.Id + "_") + content.Name + ".txt";
}

std::filesystem::path UI_ReadPanel::ChapterFile(const Data_Read& fiction, const Data_ReadContent& content) const {
  return FileTools::PathOf(Folder(), ChapterFileName(fiction, content));
}

const std::string& UI_ReadPanel::ShownText() const { return shown_; }

void UI_ReadPanel::Init(const std::shared_ptr<Data_Read>& data, int index) {
  Bind();
  if (!data) {
    Log::Error("UI_ReadPanel: Init without a fiction");
    return;
  }
  // A running turn ends while M_data is still the old fiction, because its completion handler
  // passes a chapter of that fiction to OnItemClick.
  tweener.Complete();
  M_data = data;
  if (Text* title = M_Title.Get()) title->text = data->Name;
  const int chapters = static_cast<int>(data->M_Contents.size());
  // An index outside the fiction is pulled to the nearest chapter: with 5 chapters, 7 becomes 4
  // and -2 becomes 0. The empty case is split off because clamp needs an upper bound not below the
  // lower one.
  currentIndex = chapters > 0 ? std::clamp(index, 0, chapters - 1) : 0;
  PlayerHistory::currentRead = {data->recordId, currentIndex};
  if (UI_ReadItemListPanel* list = M_ListPanel.Get()) {
    Weak<UI_ReadPanel> self(this);
    list->SetReadContents(
        data->M_Contents,
        [self](const Data_ReadContentPtr& content) {
          if (UI_ReadPanel* page = self.Get()) page->OnItemClick(content);
        },
        data, 1);
  }
  if (chapters == 0) {
    Log::Error("UI_ReadPanel: {} has no chapters", data->Name);
    // There is no chapter to load, so the page shows the empty-chapter text instead of the
    // previous fiction's.
    Fill("", 0);
    return;
  }
  const Data_ReadContentPtr& content = data->M_Contents[static_cast<size_t>(currentIndex)];
  if (content) Log::Debug("{}", content->ContentUrl);
  // The place is looked up for the clamped index, so it belongs to the chapter really opened.
  ResetText(content, PlayerHistory::GetReadPlace(data->recordId, currentIndex));
}

// A stored file fills the page at once; otherwise a download starts, or the failure box appears if
// there is no downloader. The old text stays on the page until Fill replaces it.
void UI_ReadPanel::ResetText(const Data_ReadContentPtr& content, float place) {
  if (!content || !M_data) return;
  // One chapter is waited for at a time: choosing another drops the earlier download together with
  // its waiting mark, so Update does not take the cancelled one for a failure.
  download_.Cancel();
  waitingFor_ = nullptr;
  ShowFailBox(false);
  const std::filesystem::path folder = Folder();
  const std::string name = ChapterFileName(*M_data, *content);
  if (!folder.empty() && FileTools::CheckFile(folder, name)) {
    Log::Debug("本地加载!");
    Fill(FileTools::LoadFile(folder, name), place);
    return;
  }
  LoadWebFile* files = PortalOf(*this).files;
  if (!files) {
    Log::Error("UI_ReadPanel: no downloader for {}", name);
    ShowFailBox(true);
    return;
  }
  // The waiting state is set before the request. If the reply runs before the call returns, it
  // finds its chapter in waitingFor_, and the downloadStored_ it sets is not overwritten
  // afterwards.
  waitingFor_ = content;
  waitingPlace_ = place;
  downloadStored_ = false;
  ShowLoading(true);
  Weak<UI_ReadPanel> self(this);
  download_ = files->LoadAssetsForServer(Owner(), content->ContentUrl, name,
                                         [self, content](const std::filesystem::path& file) {
                                           UI_ReadPanel* page = self.Get();
                                           // A reply for a chapter no longer waited for is
                                           // dropped, so a late file cannot replace the text of a
                                           // chapter chosen since.
                                           if (!page || page->waitingFor_ != content) return;
                                           page->downloadStored_ = true;
                                           page->waitingFor_ = nullptr;
                                           page->ShowLoading(false);
                                           Log::Debug("{}", file.string());
                                           page->Fill(FileTools::LoadFile(file.parent_path(), file.filename().string()),
                                                      page->waitingPlace_);
                                         });
  // A download refused at once (a bad address) has already ended.
  if (!download_.Pending() && !downloadStored_) {
    waitingFor_ = nullptr;
    ShowLoading(false);
    ShowFailBox(true);
  }
}

void UI_ReadPanel::Fill(const std::string& text, float place) {
  // Keeps the text as loaded, so ShownText returns an empty string for an empty chapter while the
  // page displays the placeholder.
  shown_ = text;
  if (Text* content = M_Content.Get()) content->text = text.empty() ? kEmptyChapter : text;
  ShowFailBox(false);
  // Init can fill the page before it is entered; the ray icon is then left alone for whatever is
  // in front.
  if (MirelRaycaster* ray = PortalOf(*this).raycaster; ray && IsEnter) ray->ShowRayIcon(false);
  // The order is new text, scroller reset, then place, since SetPlace works from the scroller's
  // minY and content height.
  if (UI_Verticalpanel* scroller = Movehandler.Get()) {
    scroller->Init();
    scroller->ResetRectPanel();
    // Place and OnStep read PanelPos and not the node, so it has to follow the reset; otherwise
    // the old chapter's position would count for the new one.
    if (Node* area = scroller->M_RectPanel.Get()) scroller->PanelPos = area->anchoredPosition;
  }
  if (place > 0) SetPlace(place);
}

// The distance scrolled from minY divided by the content height: with minY 0, height 4000 and
// PanelPos.y 1000 the place is 0.25. Without a scroller, an area or a positive height it is 0,
// which also avoids the division by zero.
float UI_ReadPanel::Place() const {
  const UI_Verticalpanel* scroller = Movehandler.Get();
  const Node* area = scroller ? scroller->M_RectPanel.Get() : nullptr;
  if (!area) return 0;
  const float height = scroller->ContentHeight();
  if (height <= 0) return 0;
  // A step still moving counts where it is heading.
  const float y = HeadingY(scroller, area);
  return std::clamp((y - scroller->minY) / height, 0.0f, 1.0f);
}

// The reverse of Place: 0.25 of a height of 4000 above minY 0 gives y 1000.
void UI_ReadPanel::SetPlace(float fraction) {
  UI_Verticalpanel* scroller = Movehandler.Get();
  Node* area = scroller ? scroller->M_RectPanel.Get() : nullptr;
  if (!area) return;
  const float y = scroller->minY + fraction * scroller->ContentHeight();
  area->anchoredPosition = scroller->GetNewPos({area->anchoredPosition.x, y});
  // Takes the position after GetNewPos has limited it, not the requested y, so the next step
  // starts from where the text really is.
  scroller->PanelPos.y = area->anchoredPosition.y;
}

void UI_ReadPanel::StorePlace() {
  if (!M_data || M_data->M_Contents.empty()) return;
  // Written first because SetReadHistory and SaveReadHistory are given no chapter of their own.
  PlayerHistory::currentRead = {M_data->recordId, currentIndex};
  PlayerHistory::SetReadHistory();
  PlayerHistory::SaveReadHistory();
  PlayerHistory::SetReadPlace(M_data->recordId, currentIndex, Place());
}

// ---- switching chapters -----------------------------------------------------------------------------

void UI_ReadPanel::OnItemClick(const Data_ReadContentPtr& content) {
  // Read before the list is closed below: the tap that chose a chapter in the list must not also
  // count as a tap on the page.
  if (ListShown()) swallowTap_ = true;
  // Undoes what OnShowMorClick set, and does so ahead of the early returns so that the reader is
  // usable again even if no chapter was passed.
  LockReturn = false;
  if (UI_Verticalpanel* scroller = Movehandler.Get()) scroller->Active = true;
  if (UI_ReadItemListPanel* list = M_ListPanel.Get(); list && list->GetNode().ActiveSelf()) {
    if (Touch_Full* touch = list->TouchFull()) touch->OnPointerExit();
    list->OnExit();
  }
  if (!content || !M_data) return;
  if (content->M_Index == currentIndex) {
    // The chapter shown, chosen again: after a failed download it is tried once more.
    if (DownloadFailed()) Retry();
    else UpdateBar(true);
    return;
  }
  // M_Index is taken as the chapter's position in M_Contents, which is how currentIndex is used
  // everywhere else here.
  currentIndex = content->M_Index;
  Log::Debug("Click=>{}", currentIndex);
  PlayerHistory::currentRead = {M_data->recordId, currentIndex};
  PlayerHistory::SetReadHistory();
  PlayerHistory::SaveReadHistory();
  // A chapter reached by a turn or from the list begins at its top, and a place kept for it
  // earlier is overwritten with 0. Only Init reads a stored place back.
  PlayerHistory::SetReadPlace(M_data->recordId, currentIndex, 0);
  if (ReadOperations* reading = PortalOf(*this).Area<ReadingArea>()) reading->RecodeReadHistory(M_data, currentIndex);
  ResetText(content, 0);
  // ResetText may have shown the failure box already, in which case the bar stays unlit and the
  // box keeps the focus.
  UpdateBar(!DownloadFailed());
}

void UI_ReadPanel::Retry() {
  swallowTap_ = true;
  // The range test also covers a fiction without chapters, where currentIndex is 0 and the size is
  // 0.
  if (!M_data || currentIndex < 0 || currentIndex >= static_cast<int>(M_data->M_Contents.size())) return;
  ResetText(M_data->M_Contents[static_cast<size_t>(currentIndex)], 0);
}

// Hands control to the list: return is locked, the scroller stops and the bar loses its highlight.
// OnItemClick and OnReturnClick are the two ways back, and each has to reverse these steps.
void UI_ReadPanel::OnShowMorClick() {
  UI_ReadItemListPanel* list = M_ListPanel.Get();
  if (!list) return;
  LockReturn = true;
  if (UI_Verticalpanel* scroller = Movehandler.Get()) scroller->Active = false;
  UpdateBar(false);
  // The list is entered before its page is set, because it rebuilds its focus rows on a page
  // change only while it is shown.
  list->OnEnter();
  const int c = PlayerHistory::currentRead.second;
  list->SetPage(c > 0 ? c : 0);
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->ShowRayIcon(true);
}

// Closes the list without changing the chapter; the focus is taken off the list before it is
// hidden.
void UI_ReadPanel::OnReturnClick() {
  if (UI_ReadItemListPanel* list = M_ListPanel.Get(); list && list->GetNode().ActiveSelf()) {
    if (Touch_Full* touch = list->TouchFull()) touch->OnPointerExit();
    list->OnExit();
  }
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->ShowRayIcon(false);
  LockReturn = false;
  if (UI_Verticalpanel* scroller = Movehandler.Get()) scroller->Active = true;
  UpdateBar(!DownloadFailed());
}

bool UI_ReadPanel::ListShown() const {
  const UI_ReadItemListPanel* list = M_ListPanel.Get();
  return list && list->GetNode().ActiveSelf();
}

bool UI_ReadPanel::ReturnMenuShown() const {
  return uI_ReturnPanel && uI_ReturnPanel->GetNode().ActiveInHierarchy();
}

// ---- taps, steps and the page turn ------------------------------------------------------------------

void UI_ReadPanel::OnTap(float x) {
  // Taps are dropped while something else has the input, and also when an overlay has used this
  // one.
  if (swallowTap_ || ListShown() || DownloadFailed() || ReturnMenuShown() || !IsEnter) return;
  ++clickIndex;
  // The first tap waits 0.3 s for a second. Taps at 0.0 and 0.2 s open the list; taps at 0.0 and
  // 0.5 s are two single taps, since the timer has reset the count at 0.3 s.
  if (clickIndex == 1) {
    tapX_ = x;
    TimerService* timers = HasScene() ? Services().timers : nullptr;
    if (!timers) return;
    tapTimer_ = timers->After(Owner(), kDoubleTapSeconds, [this] {
      clickIndex = 0;
      // Checked again because the list or the failure box may have come up during the wait, for
      // instance when a download ended.
      if (ListShown() || DownloadFailed()) return;
      // The highlight is read when the timer fires, so a swipe made during the wait decides what
      // the tap clicks.
      switch (barFocus_) {
        case 0: TurnPrevious(); break;
        case 1: OnShowMorClick(); break;
        default: TurnNext(); break;
      }
    });
    return;
  }
  tapTimer_.Cancel();
  clickIndex = 0;
  OnShowMorClick();
}

void UI_ReadPanel::OnStep(int y) {
  if (ListShown() || DownloadFailed() || ReturnMenuShown() || !IsEnter || !M_data) return;
  UI_Verticalpanel* scroller = Movehandler.Get();
  Node* area = scroller ? scroller->M_RectPanel.Get() : nullptr;
  if (!scroller || !area || y == 0) return;
  const float at = HeadingY(scroller, area);
  const float top = scroller->minY;
  // Asking for a position far beyond the text yields the lowest one the scroller allows, which is
  // the chapter's end.
  const float end = scroller->GetNewPos({0, 1e9f}).y;
  // A step further at an end turns the page; otherwise the text moves.
  if (y > 0 && at >= end - 0.5f) {
    TurnNext();
    return;
  }
  if (y < 0 && at <= top + 0.5f) {
    TurnPrevious();
    return;
  }
  scroller->DragMove(y);
}

Node* UI_ReadPanel::PageNode() const { return maskRect.Get(); }
Node* UI_ReadPanel::TurnNode() const { return changedRead.Get(); }

// Tests for the file before touching the turning page, so a false result leaves that page as it
// was. The title is copied from the visible page, as both chapters belong to the same fiction.
bool UI_ReadPanel::SetChangedRead(const Data_ReadContentPtr& content) {
  const std::filesystem::path folder = Folder();
  const std::string name = content && M_data ? ChapterFileName(*M_data, *content) : std::string();
  if (name.empty() || folder.empty() || !FileTools::CheckFile(folder, name)) return false;
  if (Text* title = changedReadTitle.Get()) title->text = M_Title ? M_Title->text : std::string();
  std::string text = FileTools::LoadFile(folder, name);
  Log::Debug("{}", (folder / name).string());
  if (Text* body = changedReadContent.Get()) body->text = text.empty() ? kEmptyChapter : text;
  return true;
}

void UI_ReadPanel::TurnNext() {
  if (!M_data || currentIndex + 1 >= static_cast<int>(M_data->M_Contents.size())) return;
  tweener.Complete();
  const Data_ReadContentPtr next = M_data->M_Contents[static_cast<size_t>(currentIndex + 1)];
  Node* page = PageNode();
  Node* turn = TurnNode();
  TweenService* tweens = HasScene() ? Services().tweens : nullptr;
  // Without the next chapter at hand (it is downloaded first) the page changes in place.
  if (!page || !turn || !tweens || !SetChangedRead(next)) {
    OnItemClick(next);
    return;
  }
  // The next chapter lies still at x 0 under the current page, which slides from 0 to -1920 and
  // uncovers it.
  turn->SetAsFirstSibling();
  turn->anchoredPosition = {0, kPageY};
  turn->SetActive(true);
  Weak<UI_ReadPanel> self(this);
  tweener = tweens->DOAnchorPosX(page, -kPageWidth, kTurnSeconds);
  tweener.SetEase(Ease::Linear).SetOwner(Owner()).OnComplete([self, next] {
    UI_ReadPanel* reader = self.Get();
    if (!reader) return;
    // The page takes the new chapter while it is off to the left, then returns to x 0, and only
    // then is the turning page hidden, so the old text does not reappear.
    reader->OnItemClick(next);
    if (Node* p = reader->PageNode()) p->anchoredPosition = {0, kPageY};
    if (Node* t = reader->TurnNode()) t->SetActive(false);
  });
}

void UI_ReadPanel::TurnPrevious() {
  if (!M_data || currentIndex <= 0 || M_data->M_Contents.empty()) return;
  tweener.Complete();
  const Data_ReadContentPtr previous = M_data->M_Contents[static_cast<size_t>(currentIndex - 1)];
  Node* page = PageNode();
  Node* turn = TurnNode();
  TweenService* tweens = HasScene() ? Services().tweens : nullptr;
  if (!page || !turn || !tweens || !SetChangedRead(previous)) {
    OnItemClick(previous);
    return;
  }
  // Here the turning page goes above the current one and slides in from -1920 to 0, while the page
  // beneath stays where it is. That is why the completion handler has no page position to restore.
  turn->SetSiblingIndex(page->GetSiblingIndex() + 1);
  page->anchoredPosition = {0, kPageY};
  turn->anchoredPosition = {-kPageWidth, kPageY};
  turn->SetActive(true);
  Weak<UI_ReadPanel> self(this);
  tweener = tweens->DOAnchorPosX(turn, 0, kTurnSeconds);
  tweener.SetEase(Ease::Linear).SetOwner(Owner()).OnComplete([self, previous] {
    UI_ReadPanel* reader = self.Get();
    if (!reader) return;
    reader->OnItemClick(previous);
    if (Node* t = reader->TurnNode()) t->SetActive(false);
  });
}

// ---- the bar ---------------------------------------------------------------------------------------

std::vector<BasePointerHandler*> UI_ReadPanel::BarControls() const { return {prevBtn.Get(), listBtn.Get(), nextBtn.Get()}; }

// barFocus_ is used as an index without a check, so it must stay within 0 to 2, in the order of
// BarControls.
BasePointerHandler* UI_ReadPanel::BarFocus() const {
  if (ListShown() || DownloadFailed()) return nullptr;
  BasePointerHandler* control = BarControls()[static_cast<size_t>(barFocus_)];
  return control && control->GetNode().ActiveInHierarchy() ? control : nullptr;
}

void UI_ReadPanel::UpdateBar(bool lit) {
  const int chapters = M_data ? static_cast<int>(M_data->M_Contents.size()) : 0;
  const auto controls = BarControls();
  // Visibility is set even when lit is false. On the last of 10 chapters currentIndex is 9, and 9
  // + 1 < 10 fails, so the next control is hidden and a highlight on it moves to the list.
  if (controls[0]) controls[0]->GetNode().SetActive(currentIndex > 0);
  if (controls[2]) controls[2]->GetNode().SetActive(currentIndex + 1 < chapters);
  // The highlight goes to the nearest control shown (the list is always there).
  if (!controls[static_cast<size_t>(barFocus_)] || !controls[static_cast<size_t>(barFocus_)]->GetNode().ActiveSelf())
    barFocus_ = 1;
  // Shown controls other than the highlighted one get a pointer exit, so one highlight remains at
  // most, and none when lit is false.
  for (size_t i = 0; i < controls.size(); ++i) {
    BasePointerHandler* control = controls[i];
    if (!control || !control->GetNode().ActiveSelf()) continue;
    if (lit && static_cast<int>(i) == barFocus_) control->OnPointerEnter(control->GetNode().Position());
    else control->OnPointerExit(control->GetNode().Position());
  }
}

void UI_ReadPanel::OnBarMove(int x) {
  if (ListShown() || DownloadFailed() || ReturnMenuShown() || !IsEnter || x == 0) return;
  const auto controls = BarControls();
  // Hidden controls are stepped over. On the first chapter with the list highlighted, a swipe left
  // finds control 0 hidden, runs out at -1 and leaves the highlight where it was.
  for (int i = barFocus_ + x; i >= 0 && i < static_cast<int>(controls.size()); i += x) {
    if (!controls[static_cast<size_t>(i)] || !controls[static_cast<size_t>(i)]->GetNode().ActiveSelf()) continue;
    barFocus_ = i;
    UpdateBar(true);
    return;
  }
}

// ---- waiting and failing ------------------------------------------------------------------------------

void UI_ReadPanel::ShowLoading(bool shown) {
  if (Node* spinner = loading.Get()) spinner->SetActive(shown);
}

// The box's own active flag is the failure state; there is no second flag to keep in step with it.
bool UI_ReadPanel::DownloadFailed() const {
  const Node* box = failBox.Get();
  return box && box->ActiveSelf();
}

void UI_ReadPanel::ShowFailBox(bool shown) {
  Node* box = failBox.Get();
  // Returning when nothing changes matters to callers: ResetText and Fill hide the box routinely,
  // and a tap is to be swallowed only when a visible box really closes.
  if (!box || box->ActiveSelf() == shown) return;
  Touch_Full* focus = failBoxFocus.Get();
  if (!shown && focus) focus->OnPointerExit();
  if (shown) UpdateBar(false);
  box->SetActive(shown);
  if (!shown) {
    swallowTap_ = true;
    // The bar lights up again only if the page is entered and the list is not covering it.
    UpdateBar(IsEnter && !ListShown());
  } else {
    if (Text* text = failBoxText.Get()) text->text = kDownloadFailed;
    if (focus && !failBoxRows.empty()) focus->SetLayout(FocusLayoutFrom(failBoxRows, nullptr, ""));
    if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->ShowRayIcon(true);
  }
}

}  // namespace mirel
