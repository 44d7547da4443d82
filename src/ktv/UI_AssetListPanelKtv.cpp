#include "ktv/UI_AssetListPanelKtv.h"

#include "controls/Mirel_TypeButton.h"
#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "platform/time/TimerService.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "shell/UIManager.h"

namespace mirel {

using K = DataHeader_NewKTV;

void UI_AssetListPanelKtv::DeclareFields(Fields<UI_AssetListPanelKtv> f) {
  UI_AssetListPanel::DeclareFields(f);
  f.Field("searchButton", &UI_AssetListPanelKtv::searchButton)
      .Field("orderList", &UI_AssetListPanelKtv::orderList)
      .Field("orderListText", &UI_AssetListPanelKtv::orderListText)
      .Field("Items", &UI_AssetListPanelKtv::Items);
}

void UI_AssetListPanelKtv::Awake() {
  UI_AssetListPanel::Awake();
  M_Type = AssetType::KTV;
  Hidelast = true;
  if (Mirel_Button* search = searchButton.Get()) {
    search->OnClickEvent.Add(this, [this](Vec2) {
      if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>()) ktv->ShowSearchKTV();
    });
  }
  if (Mirel_Button* badge = orderList.Get()) {
    Weak<UI_AssetListPanelKtv> self(this);
    badge->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_AssetListPanelKtv* page = self.Get()) page->OnClick_OrderList();
    });
  }
}

void UI_AssetListPanelKtv::CreatTypeBtn(const AssetKindList& kinds) {
  // The page always shows the first karaoke category; it has no category bar.
  currentTypeId.reset();
  // The id was reset just above, so the equality check in OnAssetTypeBtnClick cannot swallow this
  // call. With no kinds, or a null first one, nothing is requested.
  if (!kinds.empty() && kinds.front()) OnAssetTypeBtnClick(kinds.front()->M_TargetId);
}

void UI_AssetListPanelKtv::OnAssetTypeBtnClick(const std::string& targetId) {
  if (currentTypeId && *currentTypeId == targetId) return;
  singersReply_ = K::SingerProtalPage<JsonDataDecode::Search_Singer>(
      Owner(), [this](std::optional<std::vector<JsonDataDecode::Search_SingerPtr>> singers) { ShowSingers(singers); },
      std::string(), std::string(), kHotSingers);
  UI_AssetListPanel::OnAssetTypeBtnClick(targetId);
}

void UI_AssetListPanelKtv::ShowSingers(const std::optional<std::vector<JsonDataDecode::Search_SingerPtr>>& singers) {
  // A failed reply counts as zero singers, which also keeps the loop below from dereferencing the
  // empty optional.
  const size_t count = singers ? singers->size() : 0;
  Log::Debug("热门歌手 {}", count);
  for (size_t i = 0; i < Items.size(); ++i) {
    SingerItem* item = Items[i].Get();
    if (!item) continue;
    // The slots are fixed and only their visibility varies: with six slots and four singers, slots
    // 4 and 5 are hidden. A null entry hides its own slot without moving the later singers up.
    const bool shown = i < count && (*singers)[i];
    item->GetNode().SetActive(shown);
    if (shown) item->InitUI((*singers)[i]);
  }
}

void UI_AssetListPanelKtv::test(const AssetKindList& obj) {
  Weak<UI_AssetListPanelKtv> self(this);
  RebuildTypeTow(
      obj, [](Mirel_TypeButton& btn, const Data_AssetKind& kind) { btn.OverrideInitKtv(kind.M_Name); },
      [self](size_t index, const Data_AssetKindPtr& kind) {
        if (UI_AssetListPanelKtv* page = self.Get()) page->OnSingerTypeClick(index, kind);
      });
  Log::Debug("创建Test Over");
  if (UIManager* stack = PortalOf(*this).stack; stack && stack->M_MsgRecord.IsMsgOver()) SendLoadSucceed(0.1f);
}

void UI_AssetListPanelKtv::OnSingerTypeClick(size_t index, const Data_AssetKindPtr& kind) {
  if (!kind) return;
  Log::Debug("This is Index>{}Current Type>{}", index, kind->M_TargetId);
  // The filter page's first line lists these same singer categories: the one tapped is chosen
  // there (its singers and songs load), and the focus goes onto it.
  if (UIManager* stack = PortalOf(*this).stack) stack->ShowSelectPanel(static_cast<int>(M_Type), kind->M_TargetId, "");
  if (!HasScene() || !Services().timers || !Services().bus) return;
  EventBus* bus = Services().bus;
  const int position = static_cast<int>(index);
  Services().timers->NextFrame(Owner(), [bus, position] { MsgKey::Send(*bus, MsgKey::SelectOtherTitleType, position); });
}

void UI_AssetListPanelKtv::OnClick_OrderList() {
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>()) ktv->Show_UIShipindg();
}

void UI_AssetListPanelKtv::OnEnter() {
  K::ViewStatistics("home", "karaoke");
  UI_AssetListPanel::OnEnter();
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>())
    countReply_ = ktv->RefreshSongCount(Owner(), [this](const JsonDataDecode::MusicCount& count) {
      if (Text* t = orderListText.Get()) t->text = std::to_string(count.clickNum);
    });
}

}  // namespace mirel
