/*
 * Fills a film grid for one category at a time, with the films coming either from routing or from
 * the page's own request. SetOrdering starts a wait, CreatTypeBtn ends it by building the bar and
 * choosing the first category, and OnAssetTypeBtnClick then asks for that category's films. Both
 * sources deliver to ResetContent, which replaces the tiles and restarts paging; LoadMore appends
 * to them. Two clocks run in Update: watch_ times the page's own requests, while awaiting_ times
 * routing's answers.
 */
#include "film/UI_HotMoviePanel.h"

#include "core/CallBackMgr.h"
#include "film/ShownCopy.h"
#include "core/MsgKey.h"
#include "focus/Touch_Full.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "services/DataHandler_Film.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

namespace {

constexpr float kCellWidth = 400, kCellHeight = 225;

}  // namespace

// Until routing hands over the categories, the page waits for them like for a list.
void UI_HotMoviePanel::SetOrdering(ActiveType ordering) {
  // PlayType() and the routing slot read M_Type, so the ordering has to be set before the
  // categories arrive, as CreatTypeBtn asks for the first one's films at once.
  M_Type = ordering;
  SetTitle(ordering == ActiveType::PRAISE ? kPraiseTitle : kHotTitle);
  if (m_TypeBtns.empty()) awaiting_ = 0;
}

void UI_HotMoviePanel::SetTitle(const std::string& title) {
  if (Text* t = Titile.Get()) t->text = title;
}

void UI_HotMoviePanel::CreatTypeBtn(const AssetKindList& kinds) {
  Node* bar = root_Type.Get();
  const Node* button = typeBtnTemplate.Get();
  // Returning before awaiting_ is cleared lets a wait begun by SetOrdering run on, so Update shows
  // the failure after 8 s.
  if (!bar || !button) {
    Log::Error("UI_HotMoviePanel {}: no category bar or button template", GetNode().Name());
    return;
  }
  awaiting_.reset();
  for (const auto& old : m_TypeBtns)
    if (Mirel_TypeButton* b = old.Get()) b->GetNode().Destroy();
  m_TypeBtns.clear();
  // Without this, a rebuilt bar whose first category was already selected would be turned away by
  // the same-id check in OnAssetTypeBtnClick, and no films would be asked for.
  currentTypeId.reset();
  for (const Data_AssetKindPtr& kind : kinds) {
    if (!kind) continue;
    auto* type = ShownCopy<Mirel_TypeButton>(*button, *bar, kind->M_TargetId);
    if (!type) continue;
    type->Init(kind->M_Name);
    Weak<UI_HotMoviePanel> self(this);
    type->OnClickEvent.Add(this, [self, id = kind->M_TargetId](Vec2) {
      if (UI_HotMoviePanel* page = self.Get()) page->OnAssetTypeBtnClick(id);
    });
    m_TypeBtns.emplace_back(type);
  }
  // An empty list, or one whose first entry is null, leaves no category selected.
  if (!kinds.empty() && kinds.front()) OnAssetTypeBtnClick(kinds.front()->M_TargetId);
}

void UI_HotMoviePanel::OnAssetTypeBtnClick(const std::string& targetId) {
  Log::Debug("{}==ClickHotMovie={}", ActiveTypeName(M_Type), targetId);
  if (currentTypeId && *currentTypeId == targetId) return;
  currentTypeId = targetId;
  more_.Cancel();
  // Drops what is still out for the previous category, so that its films cannot land in the new
  // one.
  watch_.Clear();
  list_.Reset(AssetType::MOVIE, DataHandler_Film::HotBody(currentTypeId, PlayType()), kPageSize);
  // Routing asks for the category's films and hands them to ResetContent; without routing the
  // page asks itself.
  if (CallBackMgr::OnHotMovieActiveTypeClick) {
    // The clock starts before the call because routing may answer within it: ResetContent clears
    // awaiting_, and setting it afterwards would leave a wait that ends in a false failure.
    awaiting_ = 0;
    CallBackMgr::OnHotMovieActiveTypeClick(M_Type, targetId);
  } else {
    watch_.Watch(PagedList::RequestAssets(AssetType::MOVIE, Owner(), PagedList::WithPage(list_.Body(), 1),
                                          watch_.Wrap<const BaseAssetList&>([this](const BaseAssetList& assets) {
                                            ResetContent(assets);
                                          })));
  }
  // CreatTypeBtn named each button's node after its category id, so comparing names lights the
  // chosen one and dims the others.
  for (const auto& ref : m_TypeBtns)
    if (Mirel_TypeButton* b = ref.Get()) b->OnFocus(b->GetNode().Name() == targetId);
}

void UI_HotMoviePanel::ResetContent(const BaseAssetList& assets) {
  if (GridLayoutGroup* grid = M_GridGroup.Get()) grid->cellSize = {kCellWidth, kCellHeight};
  for (const auto& ref : rightContentButtons)
    if (SubItemButton* tile = ref.Get()) tile->GetNode().Destroy();
  rightContentButtons.clear();
  if (Node* content = root_RightContent.Get()) content->anchoredPosition.y = 0;
  // EndWaiting is called only when a wait was running; the page's own request goes through watch_
  // and never sets awaiting_.
  if (awaiting_) EndWaiting();
  awaiting_.reset();
  more_.Cancel();
  // Paging starts over even when routing hands over films without a click. With kPageSize 24, a
  // first answer of 10 films is a short page, and nothing more is asked for.
  list_.Reset(AssetType::MOVIE, DataHandler_Film::HotBody(currentTypeId, PlayType()), kPageSize);
  list_.Shown(assets.size());
  empty_ = assets.empty();
  AddTiles(assets);
}

void UI_HotMoviePanel::AddTiles(const BaseAssetList& assets) {
  Node* content = root_RightContent.Get();
  const Node* tile = tileTemplate.Get();
  if (!content || !tile) {
    Log::Error("UI_HotMoviePanel {}: no tile area or tile template", GetNode().Name());
    return;
  }
  for (const BaseAssetPtr& asset : assets) {
    // A null film gets no tile but was already counted by list_.Shown.
    if (!asset) continue;
    if (auto* item = ShownCopy<SubItemButton>(*tile, *content)) {
      item->Init(asset, AssetType::MOVIE);
      rightContentButtons.emplace_back(item);
    }
  }
  AnnounceLayout();
}

// The focus manager rebuilds once the new tiles are laid out.
void UI_HotMoviePanel::AnnounceLayout() {
  TimerService* timers = Services().timers;
  if (!timers) return;
  // Restarting the delay merges quick changes: tiles added at 0 s and 0.05 s give one rebuild at
  // 0.15 s.
  announce_.Cancel();
  announce_ = timers->After(Owner(), 0.1f, [this] {
    Log::Debug("专题HOT资源加载:{}", ActiveTypeName(M_Type));
    ApplyPageFocus(touch_Full.Get());
  });
}

void UI_HotMoviePanel::LoadMore() {
  if (!list_.CanLoadMore()) return;
  more_ = list_.LoadMore(Owner(), watch_.Wrap<const BaseAssetList&>([this](const BaseAssetList& assets) {
    // Called for an empty page too, since that is how list_ learns that the list has ended.
    list_.Shown(assets.size());
    Log::Debug("热门大片 第{}页: {}", list_.PagesShown(), assets.size());
    if (!assets.empty()) AddTiles(assets);
  }));
  watch_.Watch(std::move(more_));
}

void UI_HotMoviePanel::OnEnter() {
  Log::Debug("{}", M_Type == ActiveType::PRAISE ? "topScore" : "hotMovie");
  // The title text picks the counted page, so the title must be set before entering.
  DataHeader_NewKTV::ViewStatistics("home", Titile && Titile->text == kPraiseTitle ? "topScore" : "hotMovie");
  UI_BasePanel::OnEnter();
}

void UI_HotMoviePanel::OnEnable() {
  if (EventBus* bus = Services().bus) MsgKey::Listen(*bus, MsgKey::RefreshData, this, [this] { LoadMore(); });
}

void UI_HotMoviePanel::OnDisable() {
  // The wait is not counted while the page is hidden. A late answer from routing is still
  // accepted, as ResetContent does not need awaiting_.
  awaiting_.reset();
  if (EventBus* bus = Services().bus) bus->RemoveAllListeners(this);
  // A page asked for while the page hides is not delivered; it may be asked for again.
  if (list_.Loading()) list_.Failed();
  watch_.Clear();
}

void UI_HotMoviePanel::Update(float dt) {
  // The retry of the failure line: the next page when tiles show, else the category again.
  auto retry = [this] {
    if (!rightContentButtons.empty()) return LoadMore();
    const std::string id = currentTypeId.value_or("");
    // Cleared so that OnAssetTypeBtnClick does not take the retry for a click on the category
    // already selected.
    currentTypeId.reset();
    OnAssetTypeBtnClick(id);
  };
  watch_.Update(dt, *this, retry);
  // Tells list_ that its page did not come, so the same page can be requested again.
  if (watch_.TakeFailure()) list_.Failed();
  Text* line = status.Get();
  if (!line || watch_.Loading() || watch_.Failed()) return;
  // Routing's answer for the category: the spinner after half a second, failed past the bound.
  std::string text = empty_ && rightContentButtons.empty() ? "暂无内容" : "";
  if (awaiting_) {
    *awaiting_ += dt;
    // Past 8 s the failure is raised once, guarded by FailureShown(), and its retry is the same
    // one watch_ uses.
    if (*awaiting_ > kRoutingAnswerBound) {
      if (!FailureShown()) ShowFailure(ReplyWatch::kFailed, retry);
    } else if (*awaiting_ > ReplyWatch::kLoadingAfter && !Waiting()) {
      BeginWaiting();
    }
  }
  if (line->text != text) line->text = text;
  line->GetNode().SetActive(!text.empty());
}

}  // namespace mirel
