// The filter page's results and requests: the list bodies, page 1 and further pages, the tiles,
// and the requests it waits for (loading indicator, failure view). See UI_SelectPanel.h.

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/MsgKey.h"
#include "core/ObjectPool.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "focus/Touch_Full.h"
#include "search/UI_SelectPanel.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Read.h"
#include "services/ktv/DataHandler_Ktv.h"

namespace mirel {
namespace {

// Builds the filter page's list request from the chosen filters, sends it to the service of the
// page's content kind and turns the answer into tiles. LoadFirstPage and RefreshData set the page
// number and the append flag, then SendList fixes both in a body and hands the sending to Track.
// An answer goes through RestContent, which replaces the tiles, or SetRefreshData, which adds to
// them. CheckTracked has to be called repeatedly, since a request that ends without an answer is
// noticed only there.
JsonWriter OrNull(const std::optional<std::string>& v) { return v ? JsonWriter(*v) : JsonWriter(nullptr); }

}  // namespace

// ---- request tracking ---------------------------------------------------------------------------

void UI_SelectPanel::Track(Tracked& t, std::function<void()> send, std::function<void()> failed) {
  // A slot holds one request, so the earlier one is cancelled before its flags and callbacks are
  // overwritten.
  t.handle.Cancel();
  t.active = true;
  t.answered = false;
  t.waited = 0;
  t.send = std::move(send);
  t.failed = std::move(failed);
  // Sending comes last: an answer delivered during the call sets `answered`, which the resets
  // above would otherwise wipe out. The member is called because the parameter has been moved
  // from.
  t.send();
}

// Success is not detected here: the reply callback sets `answered`. `waited` grows only while the
// handle is pending, and clearing `active` before `failed` runs makes a failure count once.
void UI_SelectPanel::CheckTracked(Tracked& t, float dt) {
  if (!t.active || t.answered) return;
  if (t.handle.Pending()) {
    t.waited += dt;
    return;
  }
  // Over without its answer: it failed, or its reply did not decode.
  t.active = false;
  if (t.failed) t.failed();
}

void UI_SelectPanel::ShowFailure(const std::string& text, std::function<void()> retry) {
  Log::Error("筛选页 {}: {}", M_PanelName, text);
  RecoverTiles();
  if (Node* n = NullObj.Get()) n->SetActive(false);
  // The qualifier matters: unqualified, this two-argument call would pick this same method and
  // recurse.
  UI_BasePanel::ShowFailure(text, std::move(retry));
  SetContentHeight(titleHight + kEmptyHeight);
  AnnounceLoaded(M_Type);
}

void UI_SelectPanel::Notice(const std::string& text) {
  Text* t = noticeText.Get();
  if (!t) return;
  t->text = text;
  t->GetNode().SetActive(true);
  noticeLeft_ = 3;
}

// ---- the results ------------------------------------------------------------------------------

std::string UI_SelectPanel::ListBody() const {
  JsonWriter body;
  JsonWriter& c = body["condition"];
  switch (M_Type) {
    case AssetType::MOVIE:
      c["categoryId"] = OrNull(Level1Key());
      c["towCategoryId"] = OrNull(Level2Key());
      c["region"] = OrNull(currentArea);
      c["costTypes"] = OrNull(currentCost);
      c["showEpoch"] = OrNull(currentYear);
      // An exact year and a year range exclude each other. With currentYear "2020", showEpoch is
      // "2020" and both bounds are null; without it, showEpoch is null and the bounds come from
      // starYear and endYear.
      c["startShowEpoch"] = currentYear ? JsonWriter(nullptr) : OrNull(starYear);
      c["endShowEpoch"] = currentYear ? JsonWriter(nullptr) : OrNull(endYear);
      body["pageNo"] = PageIndex;
      body["pageSize"] = 20;
      break;
    case AssetType::READ:
      c["categoryIds"] = OrNull(Level1Key());
      c["twoCategoryIds"] = OrNull(Level2Key());
      c["costTypes"] = OrNull(currentCost);
      body["pageNo"] = PageIndex;
      body["pageSize"] = 20;
      break;
    case AssetType::KTV:
      c["categoryId"] = OrNull(Level1Key());
      c["twoCategoryId"] = OrNull(Level2Key());
      c["costTypes"] = OrNull(currentCost);
      body["pageNo"] = PageIndex;
      body["pageSize"] = 100;
      break;
    case AssetType::APP:
      c["categoryIds"] = OrNull(Level1Key());
      // Fixed at 1 because RefreshData raises PageIndex for apps too.
      body["pageNo"] = 1;
      body["pageSize"] = 100;
      break;
    default:
      break;
  }
  return ToCompactString(body);
}

void UI_SelectPanel::LoadFirstPage() {
  isToRefresh = false;
  PageIndex = 1;
  Log::Debug("AssetCall");
  SendList();
}

void UI_SelectPanel::RefreshData() {
  isToRefresh = true;
  // Raised before SendList, which writes the number into the body. From page 2 this asks for 3; if
  // that fails, SendList's failure path goes back to 2, so the next attempt asks for 3 again.
  ++PageIndex;
  switch (M_Type) {
    case AssetType::MOVIE: Log::Debug("Movie"); break;
    case AssetType::READ: Log::Debug("Read"); break;
    case AssetType::APP: Log::Debug("APP"); break;
    default: break;
  }
  SendList();
}

void UI_SelectPanel::ToRefresh() {
  // `toRefresh` is a one-time permit for a further page, unlike `isToRefresh`, which describes the
  // request being made. Clearing it first keeps repeated calls from requesting several pages.
  if (!toRefresh) return;
  toRefresh = false;
  RefreshData();
}

void UI_SelectPanel::SendList() {
  // Apps are one page: every answer replaces the grid.
  const bool appends = isToRefresh && M_Type != AssetType::APP;
  const std::string body = ListBody();
  // The reply may come after the page is gone, so it holds the page weakly and does nothing then.
  Weak<UI_SelectPanel> self(this);
  auto done = [self, appends](const BaseAssetList& assets) {
    UI_SelectPanel* page = self.Get();
    if (!page) return;
    // Without this mark CheckTracked would take the finished request for a failed one.
    page->list_.answered = true;
    page->HideFailure();
    if (appends) page->SetRefreshData(assets);
    else page->RestContent(assets);
  };
  auto failed = [this, appends] {
    if (appends) {
      // The page that failed is asked for again at the next end of the grid.
      --PageIndex;
      toRefresh = true;
      Notice(kMoreFailedText);
    } else {
      // Retrying goes through SendList, so the body is built afresh from the filters current at
      // that moment.
      ShowFailure(kFailedText, [this] { SendList(); });
    }
  };
  Track(
      list_,
      [this, done, body] {
        EventBus* bus = Bus();
        const TaskOwnerPtr& owner = Owner();
        switch (M_Type) {
          case AssetType::MOVIE:
            Log::Debug("{}", body);
            list_.handle = DataHandler_Film::GetAssetList(owner, body, done, bus);
            break;
          case AssetType::READ:
            Log::Debug("{}", body);
            list_.handle = DataHandler_Read::GetAssetList(owner, body, done, bus);
            break;
          case AssetType::KTV:
            Log::Debug("{}", body);
            list_.handle = DataHandler_Ktv::GetAssetList(owner, body, done, bus);
            break;
          case AssetType::APP: list_.handle = DataHandler_App::GetAssetList(owner, body, done, bus); break;
          default: break;
        }
      },
      failed);
}

void UI_SelectPanel::RecoverTiles() {
  for (auto& tile : m_Btns) {
    SubItemButton* b = tile.Get();
    if (!b) continue;
    if (ObjectPool::ObjectInstance) ObjectPool::ObjectInstance->RecoveryObjectPool(&b->GetNode());
    else b->GetNode().Destroy();
  }
  // Row counts are taken from this list, so stale entries would make the content too tall.
  m_Btns.clear();
}

void UI_SelectPanel::SetContentHeight(float height) {
  if (Node* content = contentRoot.Get()) content->sizeDelta.y = height;
}

void UI_SelectPanel::AnnounceLoaded(AssetType kind) {
  if (!HasScene() || !Services().timers) return;
  // Focus waits for the next frame, after the caller has finished changing tiles and height.
  // `kind` serves only the log line.
  Services().timers->NextFrame(Owner(), [this, kind] {
    Log::Debug("刷新面板完成!>{}", static_cast<int>(kind));
    ApplyPageFocus(GetNode().GetComponent<Touch_Full>(), true);
  });
}

// A tile per record from the pool, after the ones shown.
void UI_SelectPanel::AddTiles(const BaseAssetList& assets) {
  Node* grid = root_Content.Get();
  const Node* model = template_Item.Get();
  if (!grid || !model) return;
  for (const BaseAssetPtr& asset : assets) {
    Node* node = ObjectPool::ObjectInstance ? ObjectPool::ObjectInstance->GetPooledObject(*model, grid)
                                            : Node::Instantiate(*model, grid);
    if (!node) continue;
    node->SetActive(true);
    // A pooled node may already sit elsewhere among the grid's children; moving it last keeps the
    // tiles in the order of the records.
    node->SetAsLastSibling();
    if (auto* tile = node->GetComponent<SubItemButton>()) {
      tile->Init(asset, M_Type);
      m_Btns.emplace_back(tile);
    }
  }
}

void UI_SelectPanel::RestContent(const BaseAssetList& assets) {
  RecoverTiles();
  Node* grid = root_Content.Get();
  const Node* model = template_Item.Get();
  if (!assets.empty() && grid && model) {
    if (Node* n = NullObj.Get()) n->SetActive(false);
    AddTiles(assets);
    // The float division keeps a partly filled last row: 21 tiles in, say, 5 columns give 4.2,
    // rounded up to 5 rows.
    const float rows = std::ceil(static_cast<float>(m_Btns.size()) / kColumns);
    SetContentHeight(titleHight + rows * kRowHeight);
  } else {
    SetContentHeight(titleHight + kEmptyHeight);
    if (Node* n = NullObj.Get()) n->SetActive(true);
  }
  AnnounceLoaded(M_Type);
}

void UI_SelectPanel::SetRefreshData(const BaseAssetList& assets) {
  AddTiles(assets);
  const float rows = std::ceil(static_cast<float>(m_Btns.size()) / kColumns);
  // Counts old and new tiles together, so an empty further page leaves grid and row count as they
  // were. The height never drops below that of the empty view.
  SetContentHeight(titleHight + std::max(rows * kRowHeight, kEmptyHeight));
  ApplyPageFocus(GetNode().GetComponent<Touch_Full>(), true);
}

}  // namespace mirel
