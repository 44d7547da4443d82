/*
 * Runs a tiled list page that switches between kinds, categories and cost filters. GetDefaultData
 * takes a kind's list from mDefaultAssets or requests it; both ways meet in SetDefaultResults, and
 * RestLocalData then resets the category line, the paging and the tiles. Category and cost clicks
 * meet in OnOneTypeClick, which builds a body from currentTypeId and cost_ and replaces the tiles
 * through SelectAssets. Answers come back through watch_, and their callbacks compare the kind
 * they were asked for with CurrentAssetType before they touch the page.
 */
#include "film/UI_FreePanel.h"

#include "controls/Mirel_Toggle.h"
#include "core/PortalContext.h"
#include "core/MsgKey.h"
#include "core/SDKManager.h"
#include "film/ShownCopy.h"
#include "platform/bus/EventBus.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Read.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

namespace {

// `body` with condition member `name` set to `value` ("" removes it).
std::string WithCondition(const std::string& body, const char* name, const std::string& value) {
  JsonWriter json = JsonWriter::parse(body, nullptr, false);
  // A body that does not parse, or is not an object, goes back unchanged.
  if (json.is_discarded() || !json.is_object()) return body;
  JsonWriter& condition = json["condition"];
  // A missing condition, or one that is not an object, is replaced by an empty one so that the
  // member can be set. With costTypes "2", {"condition":{"xxx":""}} ends up holding both xxx and
  // costTypes.
  if (!condition.is_object()) condition = JsonWriter::object();
  if (value.empty())
    condition.erase(name);
  else
    condition[name] = value;
  return ToCompactString(json);
}

}  // namespace

void UI_FreePanel::SetTitle(const std::string& title) {
  if (Text* t = Title.Get()) t->text = title;
}

// The pageSize written here has to equal PageSize(), 50 for FREE and 24 otherwise, because list_
// is given that number separately from the body.
std::string UI_FreePanel::DefaultBody(ActiveType zone) {
  if (zone == ActiveType::FREE) return R"({"condition":{"costTypes":"1"},"pageNo":1,"pageSize":50})";
  return R"({"condition":{"xxx":""},"pageNo":1,"pageSize":24})";
}

// Works in two steps: zone, kind and category choose a base body, then the cost filter is laid
// over it. In NEWEST with no category and cost_ "2", DefaultBody's condition gains costTypes "2";
// with cost_ "0" the base is returned as it is. Zone and cost_ are read from the page, so they
// must be set before the call.
std::string UI_FreePanel::ListBody(AssetType kind, const std::optional<std::string>& typeId) const {
  std::string body;
  if (!typeId) {
    body = DefaultBody(CurrentActiveType);
  } else {
    const bool free = CurrentActiveType == ActiveType::FREE;
    switch (kind) {
      case AssetType::READ:
        body = free ? DataHandler_Read::FreeBody(typeId) : DataHandler_Read::NewBody(typeId);
        break;
      case AssetType::KTV:
        body = free ? DataHandler_Ktv::FreeListBody(typeId) : DataHandler_Ktv::NewListBody(typeId);
        break;
      default:
        body = free ? DataHandler_Film::FreeBody(typeId) : DataHandler_Film::NewBody(typeId);
        break;
    }
  }
  // The newest zone's cost line narrows the list; the free zone is all free.
  if (CurrentActiveType == ActiveType::NEWEST && cost_ != "0") body = WithCondition(body, "costTypes", cost_);
  return body;
}

// ---- the default list of a kind ------------------------------------------------------------------

void UI_FreePanel::GetDefaultData(AssetType assetType, ActiveType active) {
  // Kinds other than READ and KTV share the film list and its cache entry.
  if (assetType != AssetType::READ && assetType != AssetType::KTV) assetType = AssetType::MOVIE;
  // Kind and zone are stored before the request goes out: PageSize() depends on the zone, and
  // SetDefaultResults drops an answer whose kind is not the current one.
  CurrentAssetType = assetType;
  CurrentActiveType = active;
  if (Node* costs = line3Root.Get()) costs->SetActive(active == ActiveType::NEWEST);
  currentTypeId.reset();
  cost_ = "0";
  select_.Cancel();
  // The cache is keyed by kind without the zone, which relies on a page serving one zone. This
  // path can skip the list_.Reset below because RestLocalData does its own.
  if (auto it = mDefaultAssets.find(assetType); it != mDefaultAssets.end()) {
    SetDefaultResults(assetType, it->second);
    return;
  }
  const std::string body = DefaultBody(active);
  list_.Reset(assetType, body, PageSize());
  select_ = PagedList::RequestAssets(assetType, Owner(), body,
                                     watch_.Wrap<const BaseAssetList&>([this, assetType](const BaseAssetList& assets) {
                                       SetDefaultResults(assetType, assets);
                                     }));
  watch_.Watch(std::move(select_));
}

void UI_FreePanel::SetDefaultResults(AssetType kind, const BaseAssetList& assets) {
  if (kind != CurrentAssetType) return;  // an answer for a kind the user left
  // Keeps the first answer. On the cached path the entry already exists, so nothing is replaced
  // and `assets`, which refers to that very entry, stays valid.
  mDefaultAssets.try_emplace(kind, assets);
  RestLocalData(kind, assets);
}

void UI_FreePanel::RestLocalData(AssetType aType, const BaseAssetList& assets) {
  CurrentAssetType = aType;
  CurrentList = assets;
  RestLin2Type(aType);
  if (Mirel_ToggleGroup* costs = line3.Get()) costs->GoBackToDefault();
  // Paging is primed here for cached and fresh lists alike: Reset names the list to page through,
  // then Shown counts these assets as its first page.
  list_.Reset(aType, ListBody(aType, std::nullopt), PageSize());
  list_.Shown(assets.size());
  ResetRightContent(aType, assets);
}

// ---- the category line ---------------------------------------------------------------------------

void UI_FreePanel::RestLin2Type(AssetType assetType) {
  auto deliver = watch_.Wrap<const AssetKindList&>([this, assetType](const AssetKindList& kinds) {
    // The categories come in after the tiles have been replaced, so the user may have changed the
    // kind by then; buttons of another kind would send category ids that do not belong to the
    // list.
    if (assetType == CurrentAssetType) ResetOneType(kinds);
  });
  kinds_.Cancel();
  switch (assetType) {
    case AssetType::READ:
      kinds_ = DataHandler_Read::GetAssetsType(Owner(), deliver, "1", std::nullopt);
      break;
    case AssetType::KTV:
      kinds_ = DataHandler_Ktv::GetAssetsType(Owner(), deliver, "1", std::nullopt);
      break;
    default:
      kinds_ = DataHandler_Film::GetAssetsType(Owner(), deliver, "1", std::nullopt);
      break;
  }
  watch_.Watch(std::move(kinds_));
}

void UI_FreePanel::ResetOneType(const AssetKindList& kinds) {
  for (const auto& ref : Line2_Buttons)
    if (Mirel_TypeButton* b = ref.Get()) b->GetNode().Destroy();
  Line2_Buttons.clear();
  // A fresh line starts with no category chosen, which matches the currentTypeId that
  // GetDefaultData cleared.
  if (Mirel_TypeButton* all = btn_All_2.Get()) all->OnFocus(true);
  Node* line = root_Line2.Get();
  const Node* button = typeBtnTemplate.Get();
  if (line && button) {
    for (size_t i = 0; i < kinds.size(); ++i) {
      if (!kinds[i]) continue;
      // The category id becomes the node's name; OnOneTypeClick and OnCostClick read it back from
      // there.
      auto* type = ShownCopy<Mirel_TypeButton>(*button, *line, kinds[i]->M_TargetId);
      if (!type) continue;
      type->Init(kinds[i]->M_Name);
      Weak<UI_FreePanel> self(this);
      // The index is the button's place in Line2_Buttons, not in `kinds`, because null entries are
      // skipped. With kinds[1] null, the button for kinds[2] gets index 1.
      const int index = static_cast<int>(Line2_Buttons.size());
      type->OnClickEvent.Add(this, [self, index](Vec2) {
        if (UI_FreePanel* page = self.Get()) page->OnOneTypeClick(index);
      });
      Line2_Buttons.emplace_back(type);
    }
  }
  Log::Debug("{}设置 OneType=>>>{}", AssetTypeName(CurrentAssetType), Line2_Buttons.size());
  Announce(CurrentAssetType);
}

// An index outside Line2_Buttons, such as the -1 sent by btn_All_2, means no category. The list is
// then requested again with the default body and any cost filter; it is not taken from
// mDefaultAssets, nor is the answer stored there.
void UI_FreePanel::OnOneTypeClick(int index) {
  if (index < 0 || index >= static_cast<int>(Line2_Buttons.size())) {
    currentTypeId.reset();
    if (Mirel_TypeButton* all = btn_All_2.Get()) all->OnFocus(true);
  } else {
    if (Mirel_TypeButton* all = btn_All_2.Get()) all->OnFocus(false);
    if (Mirel_TypeButton* b = Line2_Buttons[static_cast<size_t>(index)].Get()) currentTypeId = b->GetNode().Name();
  }
  for (size_t i = 0; i < Line2_Buttons.size(); ++i)
    if (Mirel_TypeButton* b = Line2_Buttons[i].Get()) b->OnFocus(static_cast<int>(i) == index);
  Log::Debug("OnOneTypeClick:{}{}", currentTypeId.value_or(""), AssetTypeName(CurrentAssetType));
  const std::string body = ListBody(CurrentAssetType, currentTypeId);
  list_.Reset(CurrentAssetType, body, PageSize());
  select_.Cancel();
  const AssetType kind = CurrentAssetType;
  select_ = PagedList::RequestAssets(kind, Owner(), body,
                                     watch_.Wrap<const BaseAssetList&>([this, kind](const BaseAssetList& assets) {
                                       if (kind == CurrentAssetType) SelectAssets(assets);
                                     }));
  watch_.Watch(std::move(select_));
}

void UI_FreePanel::OnCostClick(const std::string& cost) {
  // A toggle reporting the filter already in force must not start another request.
  if (cost == cost_) return;
  cost_ = cost;
  // Finds the chosen category again by its node name so that the new filter applies to it. If the
  // third button is chosen, index becomes 2; if none is, it stays -1 and the filter narrows the
  // default list.
  int index = -1;
  for (size_t i = 0; i < Line2_Buttons.size(); ++i)
    if (Mirel_TypeButton* b = Line2_Buttons[i].Get(); b && currentTypeId && b->GetNode().Name() == *currentTypeId)
      index = static_cast<int>(i);
  OnOneTypeClick(index);
}

void UI_FreePanel::SelectAssets(const BaseAssetList& assets) {
  if (!assets.empty() && assets.front()) Log::Debug("{}IS USED", assets.front()->name);
  list_.Shown(assets.size());
  ResetRightContent(CurrentAssetType, BaseAssetList(assets));
}

// ---- the tiles -----------------------------------------------------------------------------------

void UI_FreePanel::ResetRightContent(AssetType aType, const BaseAssetList& assets) {
  const bool read = aType == AssetType::READ;
  if (GridLayoutGroup* grid = M_GridGroup.Get()) {
    // Both layouts fill nearly the same width: 7 × 225 + 6 × 16 = 1671 for fiction and 4 × 400 + 3
    // × 26 = 1678 for the rest. The column count has to agree with touch_Full below and with
    // Columns().
    grid->cellSize = read ? Vec2{225, 300} : Vec2{400, 225};
    grid->spacing = read ? Vec2{16, 30} : Vec2{26, 30};
    grid->constraintCount = read ? 7 : 4;
  }
  if (Touch_Full* touch = touch_Full.Get()) touch->columnCount = read ? 7 : 4;
  for (const auto& ref : rightContentButtons)
    if (SubItemButton* tile = ref.Get()) tile->GetNode().Destroy();
  rightContentButtons.clear();
  CurrentList = assets;
  // Set for an empty list too, so that Update can tell "nothing there" from "no answer yet".
  answered_ = true;
  if (Node* content = root_RightContent.Get()) content->anchoredPosition.y = 0;
  AddTiles(assets);
  Log::Debug("{}生成Item Assets=>>>{}", ActiveTypeName(CurrentActiveType), assets.size());
}

void UI_FreePanel::AddTiles(const BaseAssetList& assets) {
  Node* content = root_RightContent.Get();
  // Fiction falls back to the common tile when the layout sets no template of its own.
  const Node* tile = CurrentAssetType == AssetType::READ && readTileTemplate ? readTileTemplate.Get() : tileTemplate.Get();
  if (!content || !tile) {
    Log::Error("UI_FreePanel {}: no tile area or tile template", GetNode().Name());
    return;
  }
  if (!assets.empty() && assets.front()) Log::Debug("{}", AssetTypeName(assets.front()->type));
  for (const BaseAssetPtr& asset : assets) {
    // Null assets get no tile, yet callers pass the full assets.size() to list_.Shown, so paging
    // follows what the service sent and not the number of tiles.
    if (!asset) continue;
    if (auto* item = ShownCopy<SubItemButton>(*tile, *content)) {
      item->Init(asset, CurrentAssetType);
      rightContentButtons.emplace_back(item);
    }
  }
  Announce(CurrentAssetType);
}

// The focus manager rebuilds once the last of the tiles and the category line is laid out.
void UI_FreePanel::Announce(AssetType kind) {
  TimerService* timers = Services().timers;
  if (!timers) return;
  // Each call restarts the delay, so tiles at 0 s and categories at 0.06 s lead to one rebuild at
  // 0.16 s.
  announce_.Cancel();
  announce_ = timers->After(Owner(), 0.1f, [this, kind] {
    Log::Debug("消息接受完成! {}", AssetTypeName(kind));
    ApplyPageFocus(touch_Full.Get());
  });
}

void UI_FreePanel::LoadMore() {
  if (!list_.CanLoadMore()) return;
  const AssetType kind = CurrentAssetType;
  watch_.Watch(list_.LoadMore(Owner(), watch_.Wrap<const BaseAssetList&>([this, kind](const BaseAssetList& assets) {
    if (kind != CurrentAssetType) return;
    // An empty page is counted as well, so list_ learns of it although no tile is added and the
    // focus is not rebuilt.
    list_.Shown(assets.size());
    CurrentList.insert(CurrentList.end(), assets.begin(), assets.end());
    if (!assets.empty()) AddTiles(assets);
  })));
}

void UI_FreePanel::OnAssetTypeClick(const std::string& index) {
  int kind = 0;
  try {
    // std::stoi throws on text without a leading number and on one too large for int; both are
    // caught here. A number that is neither READ nor KTV ends up as MOVIE in GetDefaultData.
    kind = std::stoi(index);
  } catch (const std::exception&) {
    Log::Error("UI_FreePanel: a kind toggle named \"{}\" is not a kind number", index);
    return;
  }
  const auto type = static_cast<AssetType>(kind);
  // The group's first toggle comes on by itself when the page first shows: the kind is already
  // loading or shown then.
  if (type == CurrentAssetType && (answered_ || watch_.Loading())) return;
  GetDefaultData(type, CurrentActiveType);
}

// ---- life cycle ----------------------------------------------------------------------------------

void UI_FreePanel::Awake() { Bind(); }

void UI_FreePanel::Bind() {
  // A second call would add the handlers again and make one click act twice.
  if (bound_) return;
  bound_ = true;
  Weak<UI_FreePanel> self(this);
  if (Mirel_ToggleGroup* kinds = line1.Get())
    kinds->OnClickEvent.Add(this, [self](const std::string& name) {
      if (UI_FreePanel* page = self.Get()) page->OnAssetTypeClick(name);
    });
  if (Mirel_ToggleGroup* costs = line3.Get())
    costs->OnClickEvent.Add(this, [self](const std::string& name) {
      if (UI_FreePanel* page = self.Get()) page->OnCostClick(name);
    });
  if (Mirel_TypeButton* all = btn_All_2.Get())
    all->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_FreePanel* page = self.Get()) page->OnOneTypeClick(-1);
    });
}

void UI_FreePanel::OnEnter() {
  // The title text decides which visit is counted, so SetTitle has to run before the page is
  // entered.
  const bool newest = Title && Title->text == kNewestTitle;
  DataHeader_NewKTV::ViewStatistics("home", newest ? "newOnline" : "freeZone");
  UI_BasePanel::OnEnter();
  if (SDKManager* bridge = PortalOf(*this).host) bridge->OnPanelEvent("SearchPanel", M_StartTime, "SearchPanel", UsageAction::In);
}

void UI_FreePanel::OnExit() {
  // Reported before M_StartTime is cleared, because the event carries it.
  if (SDKManager* bridge = PortalOf(*this).host) bridge->OnPanelEvent("SearchPanel", M_StartTime, "SearchPanel", UsageAction::Out);
  M_StartTime.clear();
  UI_BasePanel::OnExit();
}

// The page listens only while enabled; OnDisable removes its listeners, so a hidden page does not
// load further pages.
void UI_FreePanel::OnEnable() {
  if (EventBus* bus = Services().bus) MsgKey::Listen(*bus, MsgKey::RefreshData, this, [this] { LoadMore(); });
}

void UI_FreePanel::OnDisable() {
  if (EventBus* bus = Services().bus) bus->RemoveAllListeners(this);
  // A page still on its way is marked failed before watch_ drops its answer; otherwise list_ would
  // go on waiting for it.
  if (list_.Loading()) list_.Failed();
  watch_.Clear();
}

void UI_FreePanel::Update(float dt) {
  // The retry of the failure line: the next page when tiles show, else the kind again.
  watch_.Update(dt, *this, [this] {
    if (!rightContentButtons.empty()) return LoadMore();
    GetDefaultData(CurrentAssetType, CurrentActiveType);
  });
  if (watch_.TakeFailure()) list_.Failed();
  Text* line = status.Get();
  // While a request is loading or has failed, the status line is left to watch_.
  if (!line || watch_.Loading() || watch_.Failed()) return;
  const std::string text = answered_ && rightContentButtons.empty() ? "暂无内容" : "";
  if (line->text != text) line->text = text;
  line->GetNode().SetActive(!text.empty());
}

}  // namespace mirel
