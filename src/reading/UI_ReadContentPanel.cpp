/*
 * Shows one fiction and starts everything a reader can do with it: read, pick a chapter, rate,
 * collect. Init stores the record that the click handlers, the favourite state and the usage
 * report all read, so it has to run before the page is entered. The chapter list and the star
 * dialog are children of the page; while one is open, LockReturn is set and the page's own focus
 * manager is disabled. The chapter read last is shared through PlayerHistory::currentRead, which
 * this page both reads and writes.
 */
#include "reading/UI_ReadContentPanel.h"

#include <fmt/format.h>

#include "core/PortalContext.h"
#include "core/SDKManager.h"
#include "film/FilmDetailFocus.h"
#include "focus/TouchMove.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "services/Datahandler_Collect.h"
#include "services/PlayerHistory.h"
#include "shell/UIManager.h"
#include "imagecache/SpriteCacheManager.h"

namespace mirel {

namespace {

// Without a comma, find gives npos and substr returns the whole text; "a,b" gives "a", and an
// empty list stays empty.
std::string FirstPiece(const std::string& list) { return list.substr(0, list.find(',')); }

}  // namespace

void UI_ReadContentPanel::DeclareFields(Fields<UI_ReadContentPanel> f) {
  // The base page declares its fields too, otherwise a layout could not set them on this page.
  UI_BasePanel::DeclareFields(f);
  f.Field("tex_Name", &UI_ReadContentPanel::tex_Name)
      .Field("tex_Lin1", &UI_ReadContentPanel::tex_Lin1)
      .Field("tex_Score", &UI_ReadContentPanel::tex_Score)
      .Field("tex_Introduce", &UI_ReadContentPanel::tex_Introduce)
      .Field("m_postImage", &UI_ReadContentPanel::m_postImage)
      .Field("SimilarityBtns", &UI_ReadContentPanel::SimilarityBtns)
      .Field("m_ListPanel", &UI_ReadContentPanel::m_ListPanel)
      .Field("m_ScorePanel", &UI_ReadContentPanel::m_ScorePanel)
      .Field("m_CollectBtn", &UI_ReadContentPanel::m_CollectBtn)
      .Field("startBtn", &UI_ReadContentPanel::startBtn)
      .Field("listBtn", &UI_ReadContentPanel::listBtn)
      .Field("scoreBtn", &UI_ReadContentPanel::scoreBtn)
      .Field("collectLabel", &UI_ReadContentPanel::collectLabel)
      .Field("collectMark", &UI_ReadContentPanel::collectMark)
      .Field("noticeText", &UI_ReadContentPanel::noticeText)
      .Field("touchMove", &UI_ReadContentPanel::touchMove);
}

void UI_ReadContentPanel::Awake() {
  AutoDestory = true;
  Bind();
}

// Both Awake and Init call this, because either may come first. The flag keeps a second call from
// adding each click handler again, which would run every action twice.
void UI_ReadContentPanel::Bind() {
  if (bound_) return;
  bound_ = true;
  // Handlers hold the page weakly and look it up at each call, so one that outlives the page does
  // nothing.
  Weak<UI_ReadContentPanel> self(this);
  auto on = [this, self](BasePointerHandler* control, void (UI_ReadContentPanel::*action)()) {
    if (!control) return;
    control->OnClickEvent.Add(this, [self, action](Vec2) {
      if (UI_ReadContentPanel* page = self.Get()) (page->*action)();
    });
  };
  on(startBtn.Get(), &UI_ReadContentPanel::OnStartClick);
  on(listBtn.Get(), &UI_ReadContentPanel::OnShowMoreClick);
  on(m_CollectBtn.Get(), &UI_ReadContentPanel::OnCollectClick);
  on(scoreBtn.Get(), &UI_ReadContentPanel::OnScoreClick);
  if (UI_ReadItemListPanel* list = m_ListPanel.Get()) list->GetNode().SetActive(false);
  if (UI_AssetScorePanel* score = m_ScorePanel.Get()) {
    score->GetNode().SetActive(false);
    // Closing the dialog by any path that raises onClosed gives the page back its focus and lets
    // "return" leave the page again.
    score->onClosed = [self] {
      if (UI_ReadContentPanel* page = self.Get()) {
        page->LockReturn = false;
        page->SetGridFocus(true);
      }
    };
  }
  ShowNotice("");
}

void UI_ReadContentPanel::OnDestroy() {
  // The favourite button is cast to the base type because the braced list needs a single element
  // type. Handlers were added under this page's pointer, so the same pointer removes them.
  for (BasePointerHandler* control : {startBtn.Get(), listBtn.Get(), scoreBtn.Get(),
                                      static_cast<BasePointerHandler*>(m_CollectBtn.Get())})
    if (control) control->OnClickEvent.Remove(this);
}

void UI_ReadContentPanel::BuildFocus(AssetType) {
  // The reading area's detail broadcast, 0.1 s after the push: the rows the layout names. Coming
  // back to the page keeps the place of the focus (the broadcast comes only after the push).
  TouchMove* touch = touchMove.Get();
  // An inactive focus manager is left alone, and focusTaken_ then stays false, so SetSimilarity
  // will not lay out rows before the page has taken the focus.
  if (!touch || !touch->GetNode().ActiveInHierarchy()) return;
  focusTaken_ = true;
  touch->SetLayout(PageFocus());
}

void UI_ReadContentPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  // The time is set before the report because the entry event carries it; the matching exit event
  // sends the same value, and OnExit clears it only afterwards.
  M_StartTime = TimeText::LocalDateTime(Now());
  ReportPanel(1);
  ShowCollectState();
  // The focus comes with the reading area's detail broadcast, 0.1 s after the push (BuildFocus), so a
  // second tap of the one that opened the page clicks nothing here.
}

void UI_ReadContentPanel::OnExit() {
  ReportPanel(0);
  M_StartTime.clear();
  UI_BasePanel::OnExit();
}

// Sends nothing without a host or a fiction. Entry and exit use the same module name, start time
// and id, so the two events can be paired.
void UI_ReadContentPanel::ReportPanel(int action) {
  SDKManager* host = PortalOf(*this).host;
  if (!host || !M_data) return;
  host->OnPanelEvent(kModuleName, M_StartTime, "ReadContent_" + M_data->Id, action ? UsageAction::In : UsageAction::Out);
}

// ---- filling ------------------------------------------------------------------------------------

void UI_ReadContentPanel::Init(const std::shared_ptr<Data_Read>& data, int history) {
  // The page may be filled before Awake has run, so the handlers and the hidden state of the child
  // panels are set up here if needed.
  Bind();
  if (!data) {
    Log::Error("UI_ReadContentPanel: Init without a fiction; the page stays empty");
    return;
  }
  // Stored before the steps below, since ShowCollectState and later the click handlers work from
  // M_data. It is the caller's record, not a copy, so a favourite change is written into that same
  // record.
  M_data = data;
  // The fiction shown is the one being read (a tile already said so; a similar title or a
  // search result may not have).
  if (PlayerHistory::currentRead.first != data->recordId)
    PlayerHistory::currentRead = {data->recordId, PlayerHistory::GetReadHistory(data->recordId)};
  if (Text* t = tex_Name.Get()) t->text = data->Name;
  if (Text* t = tex_Lin1.Get())
    t->text = "类型：" + FirstPiece(data->twoCategoryName) + "      作者：" + data->Author + "      阅读量：>1000 次";
  if (Text* t = tex_Score.Get()) t->text = fmt::format("{:.2f}", kScore);
  if (Text* t = tex_Introduce.Get()) t->text = data->Synopsis;
  ShowCollectState();
  if (Image* cover = m_postImage.Get(); cover && !data->CoverUrl.empty()) {
    if (SpriteCacheManager* images = PortalOf(*this).images) {
      // The picture may arrive after the image is gone, so the callback keeps a weak reference to
      // it and its own copy of the address. A failed load leaves the cover as it was.
      Weak<Image> target(cover);
      std::string url = data->CoverUrl;
      images->GetSpriteFormUrl(url, [target, url](PicturePtr picture) {
        if (Image* image = target.Get(); image && picture) image->SetSprite(std::move(picture), url);
      }, Owner());
    }
  }
  if (UI_ReadItemListPanel* list = m_ListPanel.Get()) {
    Weak<UI_ReadContentPanel> self(this);
    // The list gets the chapters together with the action for a click, so it needs to know nothing
    // about this page. SetReadContents also picks the first page to show from `history`.
    list->SetReadContents(
        data->M_Contents,
        [self](const Data_ReadContentPtr& content) {
          if (UI_ReadContentPanel* page = self.Get()) page->OnItemClick(content);
        },
        data, history);
  }
}

// Tiles and titles are matched by position: with 6 tiles and 4 titles, tiles 4 and 5 are hidden;
// with more titles than tiles, the rest are dropped. A null title hides its tile.
void UI_ReadContentPanel::SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) {
  for (size_t k = 0; k < SimilarityBtns.size(); ++k) {
    SubItemButton* tile = SimilarityBtns[k].Get();
    if (!tile) continue;
    const bool shown = k < assets.size() && assets[k];
    tile->GetNode().SetActive(shown);
    if (shown) tile->Init(assets[k], AssetType::READ);
  }
  // The rows are made of the visible tiles.
  if (IsEnter && focusTaken_)
    if (TouchMove* touch = touchMove.Get(); touch && touch->Enabled()) touch->SetLayout(PageFocus());
}

// Returns a zero-based chapter. With 12 chapters, a remembered 15 becomes 11, while a negative
// number or another fiction's entry gives 0. For a fiction without chapters the remembered number
// comes back unclamped: OnStartClick refuses that case earlier, and SetPage limits the number
// itself.
int UI_ReadContentPanel::RememberedChapter() const {
  if (!M_data || PlayerHistory::currentRead.first != M_data->recordId) return 0;
  const int chapter = PlayerHistory::currentRead.second;
  if (chapter <= 0) return 0;
  // A fiction that lost chapters since opens at its last one.
  if (!M_data->M_Contents.empty() && chapter >= static_cast<int>(M_data->M_Contents.size()))
    return static_cast<int>(M_data->M_Contents.size()) - 1;
  return chapter;
}

// ---- the reader and the chapter list --------------------------------------------------------------

void UI_ReadContentPanel::OnStartClick() {
  if (!M_data) return;
  if (M_data->M_Contents.empty()) {
    ShowNotice("这本书还没有章节");
    return;
  }
  if (ReadOperations* reading = PortalOf(*this).Area<ReadingArea>()) {
    reading->StartReadPanel(M_data, RememberedChapter());
  } else {
    Log::Error("UI_ReadContentPanel: no reading area to open the reader of {}", M_data->Name);
  }
}

// Does nothing when the manager is already in the wanted state, so it can be called repeatedly.
// The focused control is left before the manager is switched off, otherwise it would keep its
// highlight under the open panel.
void UI_ReadContentPanel::SetGridFocus(bool on) {
  TouchMove* touch = touchMove.Get();
  if (!touch || touch->Enabled() == on) return;
  if (!on && touch->isInitSucceed) touch->OnPointerExit();
  touch->SetEnabled(on);
}

void UI_ReadContentPanel::OnShowMoreClick() {
  UI_ReadItemListPanel* list = m_ListPanel.Get();
  if (!list || !M_data) return;
  LockReturn = true;
  SetGridFocus(false);
  // The list must be active before SetPage, which checks whether the list's focus manager is
  // active to decide how to highlight the chapter.
  list->OnEnter();
  list->SetPage(RememberedChapter());
}

void UI_ReadContentPanel::OnItemClick(const Data_ReadContentPtr& content) {
  if (!content || !M_data) return;
  Log::Debug("Click=>{}", content->M_Index);
  // The choice is remembered before the reader opens, so the start button and the chapter list
  // point to this chapter when the user comes back.
  PlayerHistory::currentRead = {M_data->recordId, content->M_Index};
  // Closes the list and restores the page's focus first, so the page is in its normal state
  // underneath the reader.
  OnReturnClick();
  if (ReadOperations* reading = PortalOf(*this).Area<ReadingArea>()) reading->StartReadPanel(M_data, content->M_Index);
}

void UI_ReadContentPanel::OnScoreClick() {
  UI_AssetScorePanel* score = m_ScorePanel.Get();
  if (!score || !M_data) return;
  LockReturn = true;
  Weak<UI_ReadContentPanel> self(this);
  score->Init(
      M_data->Name,
      [self](const std::string& name, float value) {
        if (UI_ReadContentPanel* page = self.Get()) page->OnScoreCanfirm(name, value);
      },
      [self] {
        if (UI_ReadContentPanel* page = self.Get()) page->OnScoreCancel();
      });
  score->OnEnter();
  SetGridFocus(false);
  // The rows are applied only after the dialog has been entered and the page has let go of the
  // focus, so two managers do not hold it at once.
  if (auto* touch = score->GetNode().GetComponent<Touch_Full>()) touch->Apply(ScoreRows(touch->GetNode()));
}

void UI_ReadContentPanel::OnScoreCanfirm(const std::string& mName, float score) { Log::Debug("{}评分:{}", mName, score); }

void UI_ReadContentPanel::OnScoreCancel() { LockReturn = false; }

// Closes whichever child panel is open. With none open it only clears the lock and makes sure the
// page's manager is enabled, which is why OnItemClick can use it too.
void UI_ReadContentPanel::OnReturnClick() {
  LockReturn = false;
  if (UI_AssetScorePanel* score = m_ScorePanel.Get(); score && score->GetNode().ActiveSelf()) score->OnCancelClick();
  if (UI_ReadItemListPanel* list = m_ListPanel.Get(); list && list->GetNode().ActiveSelf()) {
    // The focused control is left while the list is still active; OnExit comes after that.
    if (Touch_Full* touch = list->TouchFull()) touch->OnPointerExit();
    list->OnExit();
  }
  SetGridFocus(true);
}

bool UI_ReadContentPanel::ListShown() const {
  const UI_ReadItemListPanel* list = m_ListPanel.Get();
  return list && list->GetNode().ActiveSelf();
}

// ---- favourites -------------------------------------------------------------------------------------

void UI_ReadContentPanel::ShowCollectState() {
  if (!M_data) return;
  if (Mirel_Button* button = m_CollectBtn.Get()) button->OnFocus(M_data->collectStatus);
  if (Text* label = collectLabel.Get()) label->text = M_data->collectStatus ? "已收藏" : "收藏";
  if (Node* mark = collectMark.Get()) mark->SetActive(M_data->collectStatus);
}

void UI_ReadContentPanel::OnCollectClick() {
  if (!M_data) return;
  UIManager* ui = PortalOf(*this).stack;
  // The manager decides whether collecting is allowed; a refusal, or a missing manager, shows the
  // login notice and sends no request.
  if (!ui || !ui->OnCollectClick()) {
    ShowNotice(kLoginFirst);
    return;
  }
  if (collectReply_.Pending()) return;  // one change at a time
  // The direction is fixed at the click, so the answer is handled as the request that was sent,
  // whatever the status says by then.
  const bool remove = M_data->collectStatus;
  Datahandler_Collect::ResultEvent done = [this, remove](bool result, const std::string& info) {
    if (remove) OnDelCollectResult(result, info);
    else OnAddCollectResult(result, info);
  };
  ShowNotice("");
  collectReply_ = remove ? Datahandler_Collect::DelUserCollect(Owner(), AssetType::READ, M_data->recordId, std::move(done))
                         : Datahandler_Collect::AdduserCollect(Owner(), AssetType::READ, M_data->recordId, std::move(done));
}

void UI_ReadContentPanel::OnAddCollectResult(bool result, const std::string& info) {
  // A refused add sets the status to false, the value it had when the request was sent.
  M_data->collectStatus = result;
  ShowCollectState();
  if (!result) ShowNotice(info.empty() ? kCollectFailed : info);
}

void UI_ReadContentPanel::OnDelCollectResult(bool result, const std::string& info) {
  // A refused removal leaves the status alone, so the button goes on showing the fiction as
  // collected.
  if (result) {
    M_data->collectStatus = false;
    ShowCollectState();
  } else {
    ShowNotice(info.empty() ? kCollectFailed : info);
  }
}

// An empty text hides the line, which is how Bind and a new favourite request clear an old notice.
void UI_ReadContentPanel::ShowNotice(const std::string& text) {
  if (Text* notice = noticeText.Get()) {
    notice->text = text;
    notice->GetNode().SetActive(!text.empty());
  }
}

std::string UI_ReadContentPanel::Notice() const {
  const Text* notice = noticeText.Get();
  return notice && notice->GetNode().ActiveSelf() ? notice->text : std::string();
}

}  // namespace mirel
