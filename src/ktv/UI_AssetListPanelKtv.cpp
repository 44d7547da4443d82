/*
 * Runs the karaoke home page on top of the general category page. Choosing the category sends the
 * hot-singer request and then lets the base class do its own loading, and the reply fills the
 * fixed singer slots. Each entry asks for the song count again and writes it to the badge. Replies
 * find the page through weak references, and the two request handles are kept as members.
 */
#include "ktv/UI_AssetListPanelKtv.h"

#include "controls/Mirel_TypeButton.h"
#include "core/MsgKey.h"
#include "ktv/KtvPages.h"
#include "platform/log/Log.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "services/ktv/KTVData.h"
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
  // Set after the base class's Awake, so these values win over whatever it assigns.
  M_Type = AssetType::KTV;
  Hidelast = true;
  if (Mirel_Button* search = searchButton.Get()) {
    search->OnClickEvent.Add(this, [](Vec2) {
      if (UIManager::Instance) UIManager::Instance->ShowSearchKTV();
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
  // Choosing the category already shown sends no second request.
  if (currentTypeId && *currentTypeId == targetId) return;
  Weak<UI_AssetListPanelKtv> self(this);
  singersReply_ = K::SingerProtalPage<JsonDataDecode::Search_Singer>(
      Owner(),
      [self](std::optional<std::vector<JsonDataDecode::Search_SingerPtr>> singers) {
        if (UI_AssetListPanelKtv* page = self.Get()) page->ShowSingers(singers);
      },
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
  RebuildTypeTow(obj, [](Mirel_TypeButton& btn, const Data_AssetKind& kind) { btn.OverrideInitKtv(kind.M_Name); });
  Log::Debug("创建Test Over");
  // Loading is reported as finished only when the message record says that its messages are over.
  if (UIManager::Instance && UIManager::Instance->M_MsgRecord.IsMsgOver()) SendLoadSucceed(0.1f);
}

void UI_AssetListPanelKtv::OnClick_OrderList() {
  Log::Debug("显示点歌台界面");
  KtvPages::OpenRequestDesk();
}

void UI_AssetListPanelKtv::OnEnter() {
  K::ViewStatistics("home", "karaoke");
  UI_AssetListPanel::OnEnter();
  Weak<UI_AssetListPanelKtv> self(this);
  countReply_ = K::GetSongCount<JsonDataDecode::MusicCount>(Owner(), [self](JsonDataDecode::MusicCountPtr count) {
    // The shared count is stored before the page is looked up, so it is updated even if the page
    // is gone. A null reply leaves the previous count, and the badge then shows that one.
    if (count) JsonDataDecode::KTVData::musicCount = *count;
    UI_AssetListPanelKtv* page = self.Get();
    if (!page) return;
    if (Text* t = page->orderListText.Get()) t->text = std::to_string(JsonDataDecode::KTVData::musicCount.clickNum);
  });
}

}  // namespace mirel
