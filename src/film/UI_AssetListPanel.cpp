/*
 * Builds a category page in steps driven from outside: the kind is set first, then CreatTypeBtn
 * fills the bar and chooses its first category, which sends a second-level request and notifies
 * the CallBackMgr listeners. Answers return on separate paths: test fills the second-level row,
 * CreatAreaItem makes zone lines and requests their contents, and Init fills banner and grid.
 * These paths share the stack's load count, and SendLoadSucceed announces its end. Update watches
 * the open zone requests. currentTypeId blocks a second request for the chosen category, so a
 * deliberate repeat has to reset it first.
 */
#include "film/UI_AssetListPanel.h"

#include <charconv>

#include "controls/Mirel_TypeButton.h"
#include "core/PortalContext.h"
#include "core/CallBackMgr.h"
#include "core/MsgKey.h"
#include "core/SDKManager.h"
#include "film/UI_AssetLine.h"
#include "film/UI_ItemTypeBtn.h"
#include "home/UI_LoopIcon.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/time/TimerService.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Read.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "shell/UIManager.h"

namespace mirel {

// ---- what differs by kind --------------------------------------------------------------------------

namespace {

// Picks the service by kind and moves `done` into that one call. A kind without a service gets an
// empty handle and `done` is dropped uncalled, so a new kind needs a case here and in AskZone.
ReplyHandle AskSecondLevel(AssetType kind, const TaskOwnerPtr& owner, KindsCallback done, const std::string& id) {
  switch (kind) {
    case AssetType::MOVIE: return DataHandler_Film::GetAssetsType(owner, std::move(done), "2", id);
    case AssetType::READ: return DataHandler_Read::GetAssetsType(owner, std::move(done), "2", id);
    case AssetType::KTV: return DataHandler_Ktv::GetAssetsType(owner, std::move(done), "2", id);
    case AssetType::APP: return DataHandler_App::GetAssetsType(owner, std::move(done), "2", id);
    default: return {};
  }
}

ReplyHandle AskZone(AssetType kind, const TaskOwnerPtr& owner, const Data_AssetKindPtr& zone, KindCallback done) {
  switch (kind) {
    case AssetType::MOVIE: return DataHandler_Film::GetAreaAsset(owner, zone, std::move(done));
    case AssetType::READ: return DataHandler_Read::GetAreaAsset(owner, zone, std::move(done));
    case AssetType::KTV: return DataHandler_Ktv::GetAreaAsset(owner, zone, std::move(done));
    case AssetType::APP: return DataHandler_App::GetAreaAsset(owner, zone, std::move(done));
    default: return {};
  }
}

// Exact match on the category's display name. An unknown name gives nullopt, which the click
// handler takes as "keep the look chosen before", so a new category without a look of its own is
// harmless to the row.
std::optional<UI_AssetListPanel::TypeName> TypeNameOf(const std::string& name) {
  using T = UI_AssetListPanel::TypeName;
  if (name == "电影") return T::电影;
  if (name == "电视剧") return T::电视剧;
  if (name == "少儿") return T::少儿;
  if (name == "电竞") return T::电竞;
  return std::nullopt;
}

// The stack's shared load count of the category list pages.
MsgRecord* Counter(const Behaviour& page) {
  // Null when the page has no stack. The callers test for that and then skip the counting instead
  // of failing.
  UIManager* stack = PortalOf(page).stack;
  return stack ? &stack->M_MsgRecord : nullptr;
}

// Without a stack this is false, so a page outside a stack does not announce its loads through
// this check.
bool IsMsgOver(const Behaviour& page) {
  MsgRecord* record = Counter(page);
  return record && record->IsMsgOver();
}

// Copies sprite, sprite name and colour together. If the source node, its Image or the target is
// missing, the target keeps the picture it had.
void CopyImage(const NodeRef& from, Image* to) {
  Node* source = from.Get();
  Image* image = source ? source->GetComponent<Image>() : nullptr;
  if (!image || !to) return;
  to->SetSprite(image->sprite, image->spriteName);
  to->color = image->color;
}

}  // namespace

void UI_AssetListPanel::DeclareFields(Fields<UI_AssetListPanel> f) {
  // The base class registers its fields first. State that the code makes at run time, such as
  // M_Type, m_TypeBtns and currentTypeId, is not registered here.
  UI_BasePanel::DeclareFields(f);
  f.Field("template_AssetLine", &UI_AssetListPanel::template_AssetLine)
      .Field("root_AssetLine", &UI_AssetListPanel::root_AssetLine)
      .Field("m_Loops", &UI_AssetListPanel::m_Loops)
      .Field("m_Buttons", &UI_AssetListPanel::m_Buttons)
      .Field("template_TypeBtn", &UI_AssetListPanel::template_TypeBtn)
      .Field("root_Type", &UI_AssetListPanel::root_Type)
      .Field("TotalButton", &UI_AssetListPanel::TotalButton)
      .Field("template_TypeTow", &UI_AssetListPanel::template_TypeTow)
      .Field("Type_tow", &UI_AssetListPanel::Type_tow)
      .Field("TypeSprite", &UI_AssetListPanel::TypeSprite);
}

// The name follows M_Type at the moment of the call. OnEnter and OnExit both ask for it, so the
// kind has to be set before the page is entered and stay the same until it is left, or the In and
// Out events carry different names.
std::string UI_AssetListPanel::GetPanelName() const {
  switch (M_Type) {
    case AssetType::MOVIE: return "RecommendPanel_Film";
    case AssetType::READ: return "RecommendPanel_Read";
    case AssetType::KTV: return "RecommendPanel_Ktv";
    case AssetType::APP: return "RecommendPanel_App";
    default: return "RecommendPanel_Null";
  }
}

// ---- the category bar ------------------------------------------------------------------------

void UI_AssetListPanel::SetKind(AssetType kind) { M_Type = kind; }

void UI_AssetListPanel::CreatTypeBtn(const AssetKindList& kinds) {
  // Both nodes are checked before anything is torn down, so on this early return an existing bar
  // and its chosen category stay as they were.
  Node* root = root_Type.Get();
  Node* source = template_TypeBtn.Get();
  if (!root || !source) {
    Log::Error("{}: no category bar or button template; {} categories not shown", GetNode().Path(), kinds.size());
    return;
  }
  // Asked again (the area's first answers did not all come): the bar is made anew and its first
  // category chosen again.
  for (const auto& weak : m_TypeBtns)
    if (UI_ItemTypeBtn* old = weak.Get()) old->GetNode().Destroy();
  m_TypeBtns.clear();
  // Without this reset the call at the end of the method would be ignored by OnAssetTypeBtnClick
  // whenever the first category is the one already chosen, and the rebuilt bar would get no
  // contents and no mark.
  currentTypeId.reset();
  for (const Data_AssetKindPtr& kind : kinds) {
    if (!kind) continue;
    Node* copy = Node::Instantiate(*source, root);
    copy->SetActive(true);
    auto* btn = copy->GetComponent<UI_ItemTypeBtn>();
    if (!btn) continue;
    m_TypeBtns.emplace_back(btn);
    // The name is copied because the click runs long after this loop. The page is held weakly
    // there, so a click on a button that outlives the page does nothing.
    const std::string name = kind->M_Name;
    Weak<UI_AssetListPanel> self(this);
    btn->Init(name, kind->M_TargetId, [self, name](const std::string& id) {
      UI_AssetListPanel* page = self.Get();
      if (!page) return;
      page->OnAssetTypeBtnClick(id);
      // The look is stored after the request went out; test reads CurrentName when it dresses the
      // second-level buttons. Names unknown to TypeNameOf leave the earlier look in place.
      if (page->M_Type == AssetType::MOVIE) {
        if (auto look = TypeNameOf(name)) page->CurrentName = *look;
      }
    });
  }
  // "全部分类" (shown on the pages other than films): the filter page of the chosen category.
  if (Node* total = TotalButton.Get()) {
    if (auto* button = total->GetComponent<BasePointerHandler>()) {
      // The total button belongs to the layout and survives a rebuild of the bar, unlike the
      // category buttons. Without Clear, a second CreatTypeBtn would add a second handler and one
      // click would open the filter page twice.
      button->OnClickEvent.Clear();
      Weak<UI_AssetListPanel> self(this);
      button->OnClickEvent.Add(this, [self](Vec2) {
        if (UI_AssetListPanel* page = self.Get()) page->OnShowAllClick("");
      });
    }
  }
  // The first category is chosen in code, as if clicked, which starts the page's loads. An empty
  // list, or a null first entry, chooses nothing.
  if (!kinds.empty() && kinds.front()) OnAssetTypeBtnClick(kinds.front()->M_TargetId);
}

void UI_AssetListPanel::MarkBar(const std::string& targetId) {
  // Buttons that do not match are told so as well, which takes the mark off the previous category.
  // Destroyed buttons are skipped through their weak references.
  for (const auto& weak : m_TypeBtns)
    if (UI_ItemTypeBtn* btn = weak.Get()) btn->OnFocus(btn->M_TargetId == targetId);
}

void UI_AssetListPanel::OnAssetTypeBtnClick(const std::string& targetId) {
  // The optional keeps "nothing chosen yet" apart from a category whose id is the empty string, so
  // such a category can still be chosen once.
  if (currentTypeId && *currentTypeId == targetId) return;
  if (MsgRecord* record = Counter(*this)) record->SendMsg();
  // Sent for the page's owner: the gate drops the answer once the page is gone.
  typeTowReply_ = AskSecondLevel(M_Type, Owner(), [this](const AssetKindList& obj) { test(obj); }, targetId);
  // The id and the waiting state are set before the listeners run. A listener that answers inside
  // Invoke then finds the new category, and its Init or LoadFailed ends the waiting; in the other
  // order the spinner would start after the answer and stay.
  currentTypeId = targetId;
  BeginWaiting();  // the routing answers with Init or LoadFailed
  CallBackMgr::Invoke(CallBackMgr::OnAssetTypeClick, "OnAssetTypeClick", M_Type, targetId);
  MarkBar(targetId);
}

// ---- the second-level row ---------------------------------------------------------------------

void UI_AssetListPanel::test(const AssetKindList& obj) {
  // Pages other than films have no second-level row: its node goes with the first answer, and the
  // cleared reference makes later answers skip the destroy. The load still counts, and a zero
  // delay means the next frame.
  if (M_Type != AssetType::MOVIE) {
    if (Node* row = Type_tow.Get()) row->Destroy();
    Type_tow = NodeRef();
    if (IsMsgOver(*this)) SendLoadSucceed(0);
    return;
  }
  Log::Debug("{}", static_cast<int>(CurrentName));
  RebuildTypeTow(obj, [this](Mirel_TypeButton& btn, const Data_AssetKind& kind) {
    btn.OverrideInit(kind.M_Name);
    const int look = static_cast<int>(CurrentName);
    // The background sits one place behind the look's number, because entry 0 is the highlight.
    // Look 2 reads TypeSprite[3] and so needs at least four entries; with a shorter list the
    // button keeps the template's pictures. The highlight goes to the button's frame node, the
    // background to the button's own Image.
    if (TypeSprite.size() > static_cast<size_t>(look) + 1) {
      if (Node* frame = btn.m_Image.Get()) CopyImage(TypeSprite[0], frame->GetComponent<Image>());
      CopyImage(TypeSprite[static_cast<size_t>(look) + 1], btn.GetNode().GetComponent<Image>());
    }
  });
  if (IsMsgOver(*this)) SendLoadSucceed(0.1f);
  Log::Debug("创建Test Over");
}

void UI_AssetListPanel::RebuildTypeTow(const AssetKindList& obj,
                                       const std::function<void(Mirel_TypeButton&, const Data_AssetKind&)>& dress,
                                       TypeTowClick click) {
  // The old buttons go before the layout nodes are checked, so a missing row or template leaves an
  // empty list and not references to an earlier category.
  for (const auto& weak : TypeTowBtn)
    if (Mirel_TypeButton* btn = weak.Get()) btn->GetNode().Destroy();
  TypeTowBtn.clear();
  Node* row = Type_tow.Get();
  Node* source = template_TypeTow.Get();
  if (!row || !source) return;
  // Null entries are skipped but still use up a position. For {a, null, b} two buttons are made,
  // with positions 0 and 2, so the position given to the click still matches the service's list.
  for (size_t i = 0; i < obj.size() && i < static_cast<size_t>(kMaxTypeTow); ++i) {
    if (!obj[i]) continue;
    Node* copy = Node::Instantiate(*source, row);
    copy->SetActive(true);
    auto* btn = copy->GetComponent<Mirel_TypeButton>();
    if (!btn) continue;
    dress(*btn, *obj[i]);
    // Cleared after `dress`, so a handler that dressing or the template put on the button is
    // dropped and the one added below is the only one.
    btn->OnClickEvent.Clear();
    Weak<UI_AssetListPanel> self(this);
    const Data_AssetKindPtr kind = obj[i];
    btn->OnClickEvent.Add(this, [self, click, i, kind](Vec2) {
      UI_AssetListPanel* page = self.Get();
      if (!page) return;
      if (click) {
        click(i, kind);
      } else {
        page->OnShowAllClick(std::to_string(i));
      }
    });
    TypeTowBtn.emplace_back(btn);
  }
}

// Opens the filter page first and sends the matching selection message in the next frame, after
// ShowSelectPanel has returned. An empty index means no particular second-level category.
void UI_AssetListPanel::OnShowAllClick(const std::string& index) {
  Log::Debug("This is Index>{}Current Type>{}", index, currentTypeId.value_or(""));
  if (UIManager* stack = PortalOf(*this).stack) stack->ShowSelectPanel(static_cast<int>(M_Type), currentTypeId.value_or(""), index);
  if (!HasScene() || !Services().timers || !Services().bus) return;
  EventBus* bus = Services().bus;
  if (M_Type == AssetType::MOVIE) {
    // The whole text has to be a number: "3" gives 3, while "" and "3x" give -1. The second check
    // is needed because from_chars stores 3 for "3x" and reports no error.
    int value = -1;
    auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), value);
    if (index.empty() || ec != std::errc() || end != index.data() + index.size()) value = -1;
    Services().timers->NextFrame(Owner(), [bus, value] { MsgKey::Send(*bus, MsgKey::SelectMovieType, value); });
    return;
  }
  // The other kinds send the chosen category's place in the bar, counted over the buttons that
  // were made, and not the second-level index. It stays -1 when nothing is chosen.
  int position = -1;
  for (size_t i = 0; i < m_TypeBtns.size(); ++i)
    if (UI_ItemTypeBtn* btn = m_TypeBtns[i].Get(); btn && currentTypeId && btn->M_TargetId == *currentTypeId)
      position = static_cast<int>(i);
  Services().timers->NextFrame(Owner(), [bus, position] { MsgKey::Send(*bus, MsgKey::SelectOtherTitleType, position); });
}

// ---- recommendations and zones ------------------------------------------------------------------

void UI_AssetListPanel::Init(const MaybeAssets& assets) {
  EndWaiting();
  // The tiles are hidden up front, and those with a record are shown again below. A missing answer
  // is treated as an empty list and leaves both the grid and the banner hidden.
  for (const auto& tile : m_Buttons)
    if (SubItemButton* t = tile.Get()) t->GetNode().SetActive(false);
  const BaseAssetList all = assets.value_or(BaseAssetList{});
  BaseAssetList banner, grid;
  if (M_Type == AssetType::READ) {
    grid = all;
  } else {
    // Location 1 goes to the banner, the rest to the grid in the order received. A null record
    // goes to the grid too and keeps its place there: with {a, null, b} tiles 0 and 2 show and
    // tile 1 stays hidden. Fiction has no banner, so its records skip the split.
    for (const BaseAssetPtr& a : all) (a && a->location == 1 ? banner : grid).push_back(a);
  }
  if (UI_LoopIcon* loops = m_Loops.Get(); loops && M_Type != AssetType::READ) {
    if (!banner.empty()) loops->SetImages(banner);
    loops->GetNode().SetActive(!banner.empty());
  } else if (loops) {
    loops->GetNode().SetActive(false);
  }
  for (size_t k = 0; k < m_Buttons.size(); ++k) {
    SubItemButton* tile = m_Buttons[k].Get();
    if (!tile) continue;
    const bool shown = k < grid.size() && grid[k];
    tile->GetNode().SetActive(shown);
    if (!shown) continue;
    // This writes into the record itself, so other holders of the same record see the page's kind
    // as well. Fiction records keep the type they came with, although the tile is still given
    // M_Type.
    if (M_Type != AssetType::READ) grid[k]->type = M_Type;
    tile->Init(grid[k], M_Type);
  }
  // The recommendations come last when the other loads finished while the page was still hidden
  // (its focus manager listens only while it is shown): announce the loads again once the page
  // is shown, which routing does right after this.
  if (MsgRecord* record = Counter(*this); record && record->Count() == 0) SendLoadSucceed(0.1f);
}

void UI_AssetListPanel::CreatAreaItem(const MaybeKinds& kinds) {
  if (IsInited) {
    // Filled lines are in m_Lines, those still waiting for contents only in pendingLines_, so a
    // rebuild has to empty both or old lines would stay above the new ones.
    for (const auto& weak : m_Lines)
      if (UI_AssetLine* line = weak.Get()) line->GetNode().Destroy();
    for (const PendingLine& pending : pendingLines_)
      if (UI_AssetLine* line = pending.line.Get()) line->GetNode().Destroy();
    m_Lines.clear();
    pendingLines_.clear();
  }
  IsInited = true;
  Node* root = root_AssetLine.Get();
  Node* source = template_AssetLine.Get();
  if (kinds && root && source) {
    for (const Data_AssetKindPtr& zone : *kinds) {
      if (!zone) continue;
      if (!zone->M_Assets.empty()) Log::Debug("{}", zone->M_Assets.size());
      Node* copy = Node::Instantiate(*source, root);
      copy->SetActive(true);
      auto* line = copy->GetComponent<UI_AssetLine>();
      if (!line) continue;
      // Set before the request, because the line's Init sizes the line by its kind and may run as
      // soon as the contents arrive.
      line->M_Type = M_Type;
      Weak<UI_AssetLine> weakLine(line);
      // The page's owner guards the page; the line itself may have been rebuilt since.
      ReplyHandle reply = AskZone(M_Type, Owner(), zone, [this, weakLine, zone](const Data_AssetKindPtr&) {
        UI_AssetLine* target = weakLine.Get();
        if (target && !target->IsDestroyed()) InitLine(target, zone);
      });
      // Stored after the request was made. If the contents had come at once, the line is already
      // built and the next Update just drops the entry.
      pendingLines_.push_back({weakLine, std::move(reply)});
    }
  }
  Log::Debug("创建AreaItem 完成!");
  if (IsMsgOver(*this)) SendLoadSucceed(0.1f);
}

void UI_AssetListPanel::InitLine(UI_AssetLine* line, const Data_AssetKindPtr& zone) {
  // Fill first, then list, then lay out: the layout pass has to see the line's final height.
  line->Init(zone);
  m_Lines.emplace_back(line);
  // The filled line changes the height of everything below it: lay the page out now, so the
  // lines under it and the scroll range are right before anything reads them in this frame.
  if (HasScene()) GetScene().Layout(GetNode());
}

void UI_AssetListPanel::SendLoadSucceed(float delay) {
  if (!HasScene() || !Services().timers || !Services().bus) return;
  EventBus* bus = Services().bus;
  // The kind is copied now, so the message names the kind that was loaded even if M_Type changes
  // during the delay. Both branches go through the timers, so listeners never run inside the
  // method that finished the load.
  const AssetType kind = M_Type;
  auto send = [bus, kind] { MsgKey::Send(*bus, MsgKey::AssetsLoadSucceed, kind); };
  if (delay > 0) {
    Services().timers->After(Owner(), delay, send);
  } else {
    Services().timers->NextFrame(Owner(), send);
  }
}

// ---- showing and hiding ------------------------------------------------------------------------

void UI_AssetListPanel::OnEnter() {
  if (M_Type == AssetType::MOVIE) {
    if (Node* total = TotalButton.Get()) total->SetActive(false);
    // The film detail page reads this flag in its OnEnable and clears it there: set, it means a
    // film was chosen anew and not returned to.
    if (UIManager* stack = PortalOf(*this).stack) stack->isClickFilm = true;
  }
  UI_BasePanel::OnEnter();
  // Asked after the base class's OnEnter, since ActiveInHierarchy also depends on the nodes above
  // the banner. A banner that Init hid for lack of pictures is not started.
  if (UI_LoopIcon* loops = m_Loops.Get(); loops && loops->GetNode().ActiveInHierarchy()) loops->StartLoop();
  M_StartTime = TimeText::LocalDateTime(Now());
  if (SDKManager* host = PortalOf(*this).host) host->OnPanelEvent(GetPanelName(), M_StartTime, GetPanelName(), UsageAction::In);
}

void UI_AssetListPanel::OnExit() {
  // The Out event carries the start time stored by OnEnter, so it has to be sent before that time
  // is cleared.
  if (SDKManager* host = PortalOf(*this).host) host->OnPanelEvent(GetPanelName(), M_StartTime, GetPanelName(), UsageAction::Out);
  M_StartTime.clear();
  UI_BasePanel::OnExit();
}

void UI_AssetListPanel::Update(float) {
  // A zone whose request ended without its contents gives its line up.
  for (auto it = pendingLines_.begin(); it != pendingLines_.end();) {
    UI_AssetLine* line = it->line.Get();
    // Tested before the reply, because a request that succeeded is no longer pending either. In
    // the other order a line that was just filled would be given up and hidden.
    if (!line || line->IsDestroyed() || line->IsBuilt) {
      it = pendingLines_.erase(it);
    } else if (!it->reply.Pending()) {
      Log::Error("{}: a zone's contents did not come; its line is left out", GetNode().Path());
      line->GiveUp();
      it = pendingLines_.erase(it);
    } else {
      ++it;
    }
  }
}

// The failure line offers the category again: the same click, asked anew.
void UI_AssetListPanel::LoadFailed(const std::string& why) {
  ShowFailure(why, [this] {
    const std::string again = currentTypeId.value_or("");
    // The id is copied before the reset, and the reset is what lets the click through the
    // same-category check. The call is virtual, so a derived page's own category step is used for
    // the retry too.
    currentTypeId.reset();
    OnAssetTypeBtnClick(again);
  });
}

}  // namespace mirel
