/*
 * Turns key presses and filter choices into list or search requests and rebuilds the result column
 * and grid from the answers. Typed text goes through SearchString, which tries the cache first;
 * empty text goes through GetDefaultData and SendPage, which can append further pages. Both paths
 * end in RestLocalData, and AnnounceRefresh leaves the focus refresh to the next Update. serial_
 * ties an answer to the latest request, so whatever starts a new list or search has to raise it.
 */
#include "search/UI_SearchPanel.h"

#include <nlohmann/json.hpp>

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "core/SDKManager.h"
#include "focus/Touch_FullMgrSearch.h"
#include "ktv/KtvArea.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/scene/Text.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Read.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "imagecache/SpriteCacheManager.h"

namespace mirel {

namespace {

// A karaoke singer as a result record.
BaseAssetPtr SingerAsset(const JsonDataDecode::Search_SingerPtr& singer) {
  // Callers skip null singers, so the pointer is read unchecked here. The code is carried along
  // because a click on the singer's card opens the page by it.
  auto asset = std::make_shared<BaseAsset>();
  asset->type = AssetType::KTV;
  asset->contentId = std::to_string(singer->id);
  asset->imgUrl = singer->posters;
  asset->name = singer->name;
  asset->categoryName = ",";
  asset->code = singer->code;
  return asset;
}

std::string Upper(std::string text) {
  // Only a to z change, by their distance from 'a'; other bytes pass through as they are.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

void UI_SearchPanel::DeclareFields(Fields<UI_SearchPanel> f) {
  // The base panel's fields are declared first. dicResults, CurrentList, CurrentAssetType and
  // PageIndex are not declared, since the page fills them while it runs.
  UI_BasePanel::DeclareFields(f);
  f.Field("tex_SearchLaber", &UI_SearchPanel::tex_SearchLaber)
      .Field("tipStr", &UI_SearchPanel::tipStr)
      .Field("root_CenterContent", &UI_SearchPanel::root_CenterContent)
      .Field("template_CenterItem", &UI_SearchPanel::template_CenterItem)
      .Field("root_RightContent", &UI_SearchPanel::root_RightContent)
      .Field("template_SubItem", &UI_SearchPanel::template_SubItem)
      .Field("singerItem", &UI_SearchPanel::singerItem)
      .Field("NullObj", &UI_SearchPanel::NullObj)
      .Field("nullText", &UI_SearchPanel::nullText)
      .Field("line1", &UI_SearchPanel::line1)
      .Field("line3", &UI_SearchPanel::line3)
      .Field("v_centerPanel", &UI_SearchPanel::v_centerPanel)
      .Field("v_rightPanel", &UI_SearchPanel::v_rightPanel)
      .Field("focus", &UI_SearchPanel::focus)
      .Field("keyboard", &UI_SearchPanel::keyboard)
      .Field("backspaceKey", &UI_SearchPanel::backspaceKey)
      .Field("clearKey", &UI_SearchPanel::clearKey);
}

// ---- life cycle --------------------------------------------------------------------------------------

void UI_SearchPanel::Awake() { Bind(); }

void UI_SearchPanel::Bind() {
  // Both Awake and ShowDefault call this, and the search area calls ShowDefault before it shows
  // the page, so whichever comes first does the work. Without the guard each key would get two
  // listeners and one press would type its letter twice.
  if (bound_) return;
  bound_ = true;
  Weak<UI_SearchPanel> self(this);
  if (Node* keys = keyboard.Get()) {
    for (BasePointerHandler* key : keys->GetComponentsInChildren<BasePointerHandler>(Inactive::Include)) {
      // The node's name is the text the key types. The closure keeps its own copy and reaches the
      // page through a weak reference.
      const std::string letter = key->GetNode().Name();
      key->OnClickEvent.Add(this, [self, letter](Vec2) {
        if (UI_SearchPanel* page = self.Get()) page->OnKeyboardChanged(letter);
      });
    }
  }
  if (BasePointerHandler* key = backspaceKey.Get())
    key->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_SearchPanel* page = self.Get()) page->OnBackspaceClick();
    });
  if (BasePointerHandler* key = clearKey.Get())
    key->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_SearchPanel* page = self.Get()) page->OnClearClick();
    });
  if (Mirel_ToggleGroup* kinds = line1.Get())
    kinds->OnClickEvent.Add(this, [self](const std::string& kind) {
      if (UI_SearchPanel* page = self.Get()) page->OnAssetTypeClick(kind);
    });
  if (Mirel_ToggleGroup* costs = line3.Get())
    costs->OnClickEvent.Add(this, [self](const std::string& cost) {
      if (UI_SearchPanel* page = self.Get()) page->OnCostClick(cost);
    });
  // The models serve only as sources for Instantiate, so they stay hidden and each copy is
  // switched on after it is made.
  for (const NodeRef& model : {template_CenterItem, template_SubItem, singerItem})
    if (Node* n = model.Get()) n->SetActive(false);
  ShowNull(false, kNothingFound);
}

void UI_SearchPanel::OnEnable() {
  EventBus* bus = Services().bus;
  // listening_ stops a second subscription. With no bus it stays false, so the next enable tries
  // again.
  if (bus && !listening_) {
    listening_ = true;
    MsgKey::Listen(*bus, MsgKey::RefreshData, this, [this] { ToRefreshSearchData(); });
  }
}

void UI_SearchPanel::OnDisable() {
  if (EventBus* bus = Services().bus; bus && listening_) bus->RemoveAllListeners(this);
  listening_ = false;
}

void UI_SearchPanel::OnDestroy() {
  // Undoes what Bind added, with the same search that includes inactive keys, so hidden keys lose
  // their listener too.
  if (Node* keys = keyboard.Get())
    for (BasePointerHandler* key : keys->GetComponentsInChildren<BasePointerHandler>(Inactive::Include))
      key->OnClickEvent.Remove(this);
  for (BasePointerHandler* key : {backspaceKey.Get(), clearKey.Get()})
    if (key) key->OnClickEvent.Remove(this);
  for (Mirel_ToggleGroup* group : {line1.Get(), line3.Get()})
    if (group) group->OnClickEvent.Remove(this);
}

void UI_SearchPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  // The same start time goes out with the In and the Out event, so it is kept until OnExit has
  // sent it and cleared only then.
  M_StartTime = TimeText::LocalDateTime(Now());
  if (SDKManager* host = PortalOf(*this).host) host->OnPanelEvent("SearchPanel", M_StartTime, "SearchPanel", UsageAction::In);
}

void UI_SearchPanel::OnExit() {
  if (SDKManager* host = PortalOf(*this).host) host->OnPanelEvent("SearchPanel", M_StartTime, "SearchPanel", UsageAction::Out);
  M_StartTime.clear();
  UI_BasePanel::OnExit();
}

// ---- the typed text ------------------------------------------------------------------------------------

std::string UI_SearchPanel::SearchText() const { return text_; }

// The kind is part of the key, so the same text typed for films and for fiction keeps two separate
// answers.
std::string UI_SearchPanel::SearchKey(AssetType kind, const std::string& text) { return AssetTypeName(kind) + "_" + text; }

void UI_SearchPanel::SetText(const std::string& text) {
  text_ = text;
  if (Text* label = tex_SearchLaber.Get()) label->text = text;
  if (Node* hint = tipStr.Get()) hint->SetActive(text.empty());
}

void UI_SearchPanel::ShowDefault() {
  Bind();
  SetText("");
  // Cost and kind are reset before the groups go back to their defaults, so a click a group raises
  // for "all" finds nothing changed and returns early. The explicit GetDefaultData at the end
  // loads the list whether or not the groups raise clicks.
  currentCost.reset();
  CurrentAssetType = AssetType::MOVIE;
  if (Mirel_ToggleGroup* kinds = line1.Get()) kinds->GoBackToDefault();
  if (Mirel_ToggleGroup* costs = line3.Get()) costs->GoBackToDefault();
  GetDefaultData(AssetType::MOVIE);
}

void UI_SearchPanel::OnKeyboardChanged(const std::string& mKeycode) {
  SetText(text_ + mKeycode);
  SearchString(text_);
}

void UI_SearchPanel::OnBackspaceClick() {
  // The text is letters only (one byte each).
  if (text_.size() < 2) {
    // With one letter or none, nothing would be left to search for, so the unsearched list comes
    // back instead. From "ab" the code below goes on to search for "a".
    OnClearClick();
    return;
  }
  SetText(text_.substr(0, text_.size() - 1));
  SearchString(text_);
}

void UI_SearchPanel::OnClearClick() {
  // Only the text is dropped; the kind and the cost filter stay and shape the list that is loaded.
  SetText("");
  GetDefaultData(CurrentAssetType);
}

void UI_SearchPanel::OnAssetTypeClick(const std::string& index) {
  AssetType kind = AssetType::MOVIE;
  if (index == "2") kind = AssetType::READ;
  else if (index == "3") kind = AssetType::KTV;
  else if (index != "1") return;
  // The group's own start switches its first toggle on: the list of that kind is already there.
  if (kind == CurrentAssetType && (reply_.Pending() || !CurrentList.empty() || serial_ > 0)) return;
  // Typed text survives a change of kind: it is searched again in the new kind, while an empty
  // text loads that kind's list.
  CurrentAssetType = kind;
  Log::Debug("OnAssetTypeClick:{}", AssetTypeName(kind));
  if (text_.empty()) GetDefaultData(kind);
  else SearchString(text_);
}

void UI_SearchPanel::OnCostClick(const std::string& cost) {
  // "all" becomes an empty optional, which ListBody sends as a null costTypes; "1" is sent as it
  // is.
  std::optional<std::string> chosen = cost == "all" ? std::nullopt : std::optional<std::string>(cost);
  // Choosing the same cost again still goes on while text is typed, because that choice leaves the
  // search and returns to the list.
  if (chosen == currentCost && text_.empty()) return;
  currentCost = chosen;
  Log::Debug("OnCostClick:{}", cost);
  SetText("");
  GetDefaultData(CurrentAssetType);
}

// ---- requests ----------------------------------------------------------------------------------------------

std::string UI_SearchPanel::ListBody(int page) const {
  nlohmann::json condition = {{"xxx", ""}};
  // Fiction names its category condition differently from films; both are sent as null, so the
  // list is not narrowed by category.
  condition[CurrentAssetType == AssetType::READ ? "categoryIds" : "categoryId"] = nullptr;
  condition["costTypes"] = currentCost ? nlohmann::json(*currentCost) : nlohmann::json(nullptr);
  return nlohmann::json{{"condition", condition}, {"pageNo", page}, {"pageSize", kPageSize}}.dump();
}

void UI_SearchPanel::Request(AssetType kind, const std::string& body,
                             std::function<void(const BaseAssetList&, bool failed)> done) {
  Weak<UI_SearchPanel> self(this);
  auto list = [done](const BaseAssetList& assets) { done(assets, false); };
  // Karaoke has no case here and would send nothing, without calling done. SendPage and
  // SearchString therefore both branch to the singer request before they get this far.
  switch (kind) {
    case AssetType::MOVIE: reply_ = DataHandler_Film::GetAssetList(Owner(), body, list, nullptr); break;
    case AssetType::READ: reply_ = DataHandler_Read::GetAssetList(Owner(), body, list, nullptr); break;
    default: break;
  }
}

void UI_SearchPanel::GetDefaultData(AssetType kind) {
  CurrentAssetType = kind;
  // A new list starts at page 1 again; ToRefreshSearchData raises the number for each page it
  // appends.
  PageIndex = 1;
  SendPage(false);
}

void UI_SearchPanel::SendPage(bool append) {
  // A new list takes a new serial, which makes answers still on their way stale. An appended page
  // keeps the current one, since it belongs to the list already shown and must be dropped once
  // another list or search starts.
  const uint64_t serial = append ? serial_ : ++serial_;
  const AssetType kind = CurrentAssetType;
  Weak<UI_SearchPanel> self(this);
  paging_ = append;
  if (kind == AssetType::KTV) {
    // The singers are asked for in one request, so the grid's end has no further page to fetch.
    morePages_ = false;
    reply_ = DataHeader_NewKTV::SingerProtalPage(
        Owner(),
        [self, serial, kind](std::optional<std::vector<JsonDataDecode::Search_SingerPtr>> singers) {
          UI_SearchPanel* page = self.Get();
          if (!page || serial != page->serial_) return;
          BaseAssetList assets;
          // A missing answer counts as an empty list, so the page shows its nothing-found notice.
          for (const auto& s : singers.value_or(std::vector<JsonDataDecode::Search_SingerPtr>{}))
            if (s) assets.push_back(SingerAsset(s));
          page->RestLocalData(kind, assets);
        },
        std::nullopt, std::nullopt, 0);
    return;
  }
  Request(kind, ListBody(PageIndex), [self, serial, kind, append](const BaseAssetList& assets, bool) {
    UI_SearchPanel* page = self.Get();
    if (!page || serial != page->serial_) return;
    // Cleared before AnnounceRefresh runs, because that sends MsgKey::over only while no page is
    // on its way.
    page->paging_ = false;
    // A full page suggests there is more: 20 items allow another request, 19 end the list.
    page->morePages_ = static_cast<int>(assets.size()) >= kPageSize;
    if (append) {
      page->CurrentList.insert(page->CurrentList.end(), assets.begin(), assets.end());
      // Only the new items are handed over, so the cards already in the grid stay in place.
      page->ResetRightContent(kind, assets, true);
      page->AnnounceRefresh();
    } else {
      page->RestLocalData(kind, assets);
    }
  });
}

void UI_SearchPanel::SearchString(const std::string& text) {
  const std::string key = SearchKey(CurrentAssetType, text);
  Log::Debug("搜索了:{}", key);
  // Raised before the cache is tried, so that a cached answer also outdates requests still
  // running. If "a" took serial 5 and "ab" takes 6, the late answer for "a" is stored but not
  // shown.
  ++serial_;
  morePages_ = false;
  paging_ = false;
  if (auto cached = dicResults.find(key); cached != dicResults.end()) {
    // The cache has answered, so the handle of the earlier request is let go.
    reply_ = {};
    RestLocalData(CurrentAssetType, cached->second);
    return;
  }
  const uint64_t serial = serial_;
  const AssetType kind = CurrentAssetType;
  Weak<UI_SearchPanel> self(this);
  if (kind == AssetType::KTV) {
    reply_ = DataHeader_NewKTV::SingerProtalPage(
        Owner(),
        [self, serial, key](std::optional<std::vector<JsonDataDecode::Search_SingerPtr>> singers) {
          UI_SearchPanel* page = self.Get();
          if (!page) return;
          BaseAssetList assets;
          for (const auto& s : singers.value_or(std::vector<JsonDataDecode::Search_SingerPtr>{}))
            if (s) assets.push_back(SingerAsset(s));
          page->SetSearchContents(key, assets, serial == page->serial_);
        },
        Upper(text), std::nullopt, 0);
    return;
  }
  // The letters go out in upper case while the cache key keeps them as typed: "ab" is sent as "AB"
  // and stored under a key ending in "_ab". The answer is a single page of up to kSearchPageSize
  // items, with no paging after it.
  const std::string body =
      nlohmann::json{{"condition", {{"spell", Upper(text)}}}, {"pageNo", 1}, {"pageSize", kSearchPageSize}}.dump();
  Request(kind, body, [self, serial, key](const BaseAssetList& assets, bool) {
    if (UI_SearchPanel* page = self.Get()) page->SetSearchContents(key, assets, serial == page->serial_);
  });
}

void UI_SearchPanel::SetSearchContents(const std::string& key, const BaseAssetList& assets, bool shown) {
  // try_emplace keeps an answer already stored under the key, so a second reply for the same text
  // does not replace it.
  dicResults.try_emplace(key, assets);
  // An answer for a text that was typed over since shows nothing.
  if (shown) RestLocalData(CurrentAssetType, assets);
}

void UI_SearchPanel::ToRefreshSearchData() {
  // Paging applies only to the visible, untyped film or fiction list whose last page was full, and
  // waits while an appended page is still due. Several sources can call this for the same grid
  // end, and paging_ keeps them from skipping page numbers.
  if (!GetNode().ActiveInHierarchy() || !text_.empty() || !morePages_ || paging_ || CurrentAssetType == AssetType::KTV) return;
  ++PageIndex;
  Log::Debug("PageIndex:{}", PageIndex);
  SendPage(true);
}

// ---- showing -------------------------------------------------------------------------------------------------

void UI_SearchPanel::RestLocalData(AssetType aType, const BaseAssetList& assets) {
  CurrentAssetType = aType;
  // The list is stored whole here, while an appended page is added to it in SendPage.
  CurrentList = assets;
  ResetCenterContent(assets);
  ResetRightContent(aType, assets, false);
  AnnounceRefresh();
}

void UI_SearchPanel::ResetCenterContent(const BaseAssetList& assets) {
  // The references are weak, so an item that is already gone is skipped.
  for (auto& item : CenterButtons)
    if (Mirel_SeachItem* b = item.Get()) b->GetNode().Destroy();
  CenterButtons.clear();
  Node* root = root_CenterContent.Get();
  const Node* model = template_CenterItem.Get();
  if (root && model) {
    for (const BaseAssetPtr& asset : assets) {
      Node* copy = Node::Instantiate(*model, root);
      copy->SetActive(true);
      if (auto* item = copy->GetComponent<Mirel_SeachItem>()) {
        item->Init(asset);
        CenterButtons.emplace_back(item);
      }
    }
  }
  if (UI_Verticalpanel* scroller = v_centerPanel.Get()) scroller->Init();
}

void UI_SearchPanel::ResetRightContent(AssetType aType, const BaseAssetList& assets, bool append) {
  if (!append) {
    Log::Debug("重置资源{}", AssetTypeName(aType));
    for (auto& card : rightContentButtons)
      if (BasePointerHandler* b = card.Get()) b->GetNode().Destroy();
    rightContentButtons.clear();
    // The notice is decided only on a rebuild. If pages 1 and 2 bring 20 items each and page 3
    // brings none, the 40 cards stay and no notice appears.
    ShowNull(assets.empty(), kNothingFound);
    if (assets.empty()) Log::Debug("暂无资源");
  }
  Node* root = root_RightContent.Get();
  const Node* model = (aType == AssetType::KTV ? singerItem : template_SubItem).Get();
  if (root && model) {
    Weak<UI_SearchPanel> self(this);
    for (const BaseAssetPtr& asset : assets) {
      Node* copy = Node::Instantiate(*model, root);
      copy->SetActive(true);
      auto* button = copy->GetComponent<BasePointerHandler>();
      if (aType == AssetType::KTV) {
        // A singer card: the picture and the name; choosing it opens the singer's page.
        if (Node* label = copy->FindChild("nameMask/m_Name"))
          if (Text* name = label->GetComponent<Text>()) name->text = asset->name;
        if (Node* head = copy->FindChild("m_Icon"))
          if (SpriteCacheManager* images = PortalOf(*this).images; images && !asset->imgUrl.empty()) {
            // A rebuild can destroy the card while its picture is loading, so the callback holds
            // the image weakly and checks it before use.
            Weak<Image> target(head->GetComponent<Image>());
            images->GetSpriteFormUrl(asset->imgUrl, [target](PicturePtr p) {
              if (Image* img = target.Get(); img && p) img->SetSprite(p, p->Source());
            }, Owner());
          }
        // Copied out so that the click closure needs only the code, not the whole record.
        const std::string code = asset->code;
        if (button)
          button->OnClickEvent.Add(this, [self, code](Vec2) {
            UI_SearchPanel* page = self.Get();
            if (!page || code.empty()) return;
            if (KtvArea* ktv = PortalOf(*page).Area<KtvArea>()) ktv->ShowSinger(page->Owner(), code);
            else Log::Error("search: no karaoke area to open the singer {}", code);
          });
      } else if (auto* tile = copy->GetComponent<SubItemButton>()) {
        tile->Init(asset, aType);
      }
      if (button) rightContentButtons.emplace_back(button);
    }
  }
  if (!append)
    if (UI_Verticalpanel* scroller = v_rightPanel.Get()) scroller->Init([this] { ToRefreshSearchData(); });
}

void UI_SearchPanel::ShowNull(bool shown, const char* text) {
  // The text is written even when the notice is hidden, so it is already in place when the notice
  // is next shown.
  if (Node* empty = NullObj.Get()) empty->SetActive(shown);
  if (Text* label = nullText.Get()) label->text = text;
}

void UI_SearchPanel::AnnounceRefresh() {
  // One frame later: the items destroyed for the rebuild are gone by then.
  refreshPending_ = true;
  if (EventBus* bus = Services().bus; bus && !paging_) MsgKey::Send(*bus, MsgKey::over);
}

void UI_SearchPanel::Update(float) {
  // Several rebuilds before one Update lead to a single SearchRefresh. contentLine is set before
  // the message goes out, so a listener that reads it finds the new value.
  if (!refreshPending_) return;
  refreshPending_ = false;
  if (Touch_FullMgrSearch* manager = focus.Get()) manager->contentLine = 2;
  if (EventBus* bus = Services().bus) MsgKey::Send(*bus, MsgKey::SearchRefresh);
}

bool UI_SearchPanel::ShowsNothingFound() const {
  const Node* empty = NullObj.Get();
  // ActiveSelf looks at the notice's own switch, so the answer does not depend on whether the page
  // itself is showing.
  return empty && empty->ActiveSelf();
}

std::vector<std::string> UI_SearchPanel::ResultNames() const {
  std::vector<std::string> out;
  for (const auto& card : rightContentButtons) {
    const BasePointerHandler* b = card.Get();
    if (!b) continue;
    // Singer cards hold their label under nameMask, so that path is tried first and the plain
    // m_Name second. A live card without a label adds an empty string, which keeps the names in
    // step with the cards.
    const Node* name = b->GetNode().FindChild("nameMask/m_Name");
    if (!name) name = b->GetNode().FindChild("m_Name");
    const Text* text = name ? name->GetComponent<Text>() : nullptr;
    out.push_back(text ? text->text : std::string());
  }
  return out;
}

std::vector<std::string> UI_SearchPanel::CenterNames() const {
  // Unlike the grid's names, an item without its text is left out, so an index here can differ
  // from the one in CenterButtons.
  std::vector<std::string> out;
  for (const auto& item : CenterButtons)
    if (const Mirel_SeachItem* b = item.Get(); b && b->tex_1) out.push_back(b->tex_1->text);
  return out;
}

}  // namespace mirel
