#include "ktv/UI_SearchKTV.h"

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "focus/Touch_FullMgrKTVSearch.h"
#include "ktv/KtvArea.h"
#include "platform/log/Log.h"
#include "platform/time/TimerService.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

using namespace JsonDataDecode;
using K = DataHeader_NewKTV;

void UI_SearchKTV::DeclareFields(Fields<UI_SearchKTV> f) {
  UI_BasePanel::DeclareFields(f);
  f.Field("delAll", &UI_SearchKTV::delAll)
      .Field("delLast", &UI_SearchKTV::delLast)
      .Field("songName", &UI_SearchKTV::songName)
      .Field("singer", &UI_SearchKTV::singer)
      .Field("orderList", &UI_SearchKTV::orderList)
      .Field("tipsText", &UI_SearchKTV::tipsText)
      .Field("inputText", &UI_SearchKTV::inputText)
      .Field("orderListText", &UI_SearchKTV::orderListText)
      .Field("songItem", &UI_SearchKTV::songItem)
      .Field("singerItem", &UI_SearchKTV::singerItem)
      .Field("songItemParent", &UI_SearchKTV::songItemParent)
      .Field("singerItemParent", &UI_SearchKTV::singerItemParent)
      .Field("full_Content", &UI_SearchKTV::full_Content)
      .Field("loadingObj", &UI_SearchKTV::loadingObj)
      .Field("failedText", &UI_SearchKTV::failedText)
      .Field("textAnimationObj", &UI_SearchKTV::textAnimationObj);
}

void UI_SearchKTV::Bind(Mirel_Button* button, std::function<void()> fn) {
  if (button) button->OnClickEvent.Add(this, [fn = std::move(fn)](Vec2) { fn(); });
}

void UI_SearchKTV::Awake() {
  if (SongItem* t = songItem.Get()) t->GetNode().SetActive(false);
  if (SingerItem* t = singerItem.Get()) t->GetNode().SetActive(false);
  if (Node* n = textAnimationObj.Get()) n->SetActive(false);
  // The layout's Loading and Failed are the page's spinner and failure line (UI_BasePanel).
  if (!waitSpinner) waitSpinner = loadingObj;
  if (!failureLine && failedText) failureLine = NodeRef(&failedText->GetNode()), failureText = failedText;
  EndWaiting();
  if (Node* n = singerItemParent.Get()) n->SetActive(false);
  Weak<UI_SearchKTV> self(this);
  auto call = [self](void (UI_SearchKTV::*fn)()) {
    return [self, fn] {
      if (UI_SearchKTV* page = self.Get()) (page->*fn)();
    };
  };
  Bind(delAll.Get(), call(&UI_SearchKTV::OnClick_DelAll));
  Bind(delLast.Get(), call(&UI_SearchKTV::OnClick_DelLast));
  Bind(songName.Get(), call(&UI_SearchKTV::OnClick_SongName));
  Bind(singer.Get(), call(&UI_SearchKTV::OnClick_Singer));
  Bind(orderList.Get(), call(&UI_SearchKTV::OnClick_OrderList));
  keyBoards.clear();
  if (Node* keys = GetNode().FindChild("InputPanel/Keyboard")) {
    for (auto* key : keys->GetComponentsInChildren<Mirel_Button>(Inactive::Include)) {
      keyBoards.push_back(Ref<Mirel_Button>(key));
      Bind(key, [self, name = key->GetNode().Name()] {
        if (UI_SearchKTV* page = self.Get()) page->OnClick_KeyBoard(name);
      });
    }
  }
  if (Mirel_Button* tab = songName.Get()) tab->OnFocus(true);
  if (Mirel_Button* tab = singer.Get()) tab->OnFocus(false);
  ShowHint();
}

// Can be called repeatedly: a buffered list or a pending reply ends it at once, so OnEnter may
// call it on each visit without sending a second request.
void UI_SearchKTV::RequestAllMusic() {
  if (dicSongDataBuffer.count(kAllMusic) || allMusic_.Pending()) return;
  Loading(true);
  ++listRequests_;
  allMusic_ = K::SongPage<Music>(Owner(), [this](SongList list) {
    // The user may have typed or changed tab while the list was under way. In that case it is only
    // stored as the fallback, and what is on screen stays.
    if (spell_.empty() && isSongName) {
      OnReceiveDataSong(std::move(list));
    } else if (list) {
      dicSongDataBuffer[kAllMusic] = std::move(list);
    }
  }, "");
}

void UI_SearchKTV::OnDestroy() {
  for (Mirel_Button* b : {delAll.Get(), delLast.Get(), songName.Get(), singer.Get(), orderList.Get()})
    if (b) b->OnClickEvent.Remove(this);
  for (auto& k : keyBoards)
    if (k) k->OnClickEvent.Remove(this);
}

void UI_SearchKTV::Start() {
  if (EventBus* bus = Services().bus)
    MsgKey::Listen(*bus, MsgKey::UpdateSongLike, this, [this](int id, bool state) { OnUpdateSongLike(id, state); });
}

void UI_SearchKTV::OnEnter() {
  UI_BasePanel::OnEnter();
  // The unfiltered list, until it has come once (a reply for a page hidden meanwhile is dropped).
  RequestAllMusic();
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>())
    ktv->RefreshSongCount(Owner(), [this](const MusicCount& count) {
      if (Text* t = orderListText.Get()) t->text = std::to_string(count.clickNum);
    });
}

const std::string& UI_SearchKTV::Spell() const { return spell_; }

// spell_ is what requests, buffers and stale-reply checks go by, while inputText only displays it.
// Changing both here keeps them in step.
void UI_SearchKTV::SetSpell(std::string text) {
  spell_ = std::move(text);
  if (Text* t = inputText.Get()) t->text = spell_;
}

void UI_SearchKTV::ShowHint() {
  if (Text* t = tipsText.Get()) t->GetNode().SetActive(spell_.empty());
}

void UI_SearchKTV::Loading(bool on) {
  if (!on) return EndWaiting();
  BeginWaiting();
  if (!HasScene() || !Services().timers) return;
  const int answeredBefore = answered_;
  Services().timers->After(Owner(), kReplyPatience, [this, answeredBefore] {
    if (answered_ != answeredBefore) return;
    Log::Error("UI_SearchKTV: the list for \"{}\" did not arrive within {} s", spell_, kReplyPatience);
    ShowFailure(failedText ? failedText->text : "", [this] {
      if (spell_.empty() && isSongName) RequestAllMusic();
      else RequestData();
    });
  });
}

// ---- typing --------------------------------------------------------------------------------------

void UI_SearchKTV::OnClick_KeyBoard(const std::string& key) {
  if (Text* t = tipsText.Get()) t->GetNode().SetActive(false);
  SetSpell(spell_ + key);
  RequestData();
}

void UI_SearchKTV::OnClick_DelLast() {
  Log::Debug("删除文字");
  std::string text = spell_;
  if (!text.empty()) {
    // Drop the last character (the keys are ASCII, but a pasted text need not be).
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The loop has stepped back over UTF-8 continuation bytes (10xxxxxx) to the start of the
    // character. For "a" and a three-byte character, size is 4 and cut goes from 3 to 1, leaving
    // "a". Cutting one byte would leave a broken character.
    text.erase(cut);
  }
  SetSpell(text);
  ShowHint();
  RequestData();
}

void UI_SearchKTV::OnClick_DelAll() {
  Log::Debug("删除全部");
  SetSpell("");
  ShowHint();
  RequestData();
}

void UI_SearchKTV::OnClick_Singer() {
  // A click on the tab already chosen ends here, so it causes no reload and no loading sign.
  if (!isSongName) return;
  isSongName = false;
  if (Mirel_Button* tab = singer.Get()) tab->OnFocus(true);
  if (Mirel_Button* tab = songName.Get()) tab->OnFocus(false);
  if (Node* n = songItemParent.Get()) n->SetActive(false);
  if (Node* n = singerItemParent.Get()) n->SetActive(true);
  // The typed text is kept across the switch, so the same text is now looked up among the singers.
  RequestData();
}

void UI_SearchKTV::OnClick_SongName() {
  if (isSongName) return;
  isSongName = true;
  if (Mirel_Button* tab = songName.Get()) tab->OnFocus(true);
  if (Mirel_Button* tab = singer.Get()) tab->OnFocus(false);
  if (Node* n = singerItemParent.Get()) n->SetActive(false);
  if (Node* n = songItemParent.Get()) n->SetActive(true);
  RequestData();
}

void UI_SearchKTV::OnClick_OrderList() {
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>()) ktv->Show_UIShipindg();
}

// Loading runs first even when the answer is at hand. The receivers are then called directly,
// raise answered_ so that the timeout stays quiet, and have the loading sign hidden by the focus
// rebuild.
void UI_SearchKTV::RequestData() {
  Loading(true);
  const std::string text = spell_;
  if (text.empty()) {
    if (isSongName) {
      // No list makes the receiver fall back to the unfiltered songs, so clearing the text brings
      // the full list back without a filtered request.
      OnReceiveDataSong(std::nullopt);
    } else {
      // Singers have no unfiltered list to fall back on, so empty text clears the tiles.
      OnReceiveDataSinger(std::nullopt);
    }
    return;
  }
  if (isSongName) {
    if (auto it = dicSongDataBuffer.find(text); it != dicSongDataBuffer.end()) return OnReceiveDataSong(it->second);
    ++listRequests_;
    K::SongPage<Music>(Owner(), [this, text](SongList list) {
      // Only the reply for the text typed now is shown; an earlier one is kept for later.
      if (text != spell_ || !isSongName) {
        if (!dicSongDataBuffer.count(text)) dicSongDataBuffer[text] = list ? list : dicSongDataBuffer[kAllMusic];
        return;
      }
      OnReceiveDataSong(std::move(list));
    }, text);
  } else {
    if (auto it = dicSingerDataBuffer.find(text); it != dicSingerDataBuffer.end()) return OnReceiveDataSinger(it->second);
    ++listRequests_;
    K::SingerProtalPage<Search_Singer>(Owner(), [this, text](SingerList list) {
      if (text != spell_ || isSongName) {
        // Kept for when this text is typed again; emplace leaves an entry that is already there
        // untouched.
        dicSingerDataBuffer.emplace(text, list);
        return;
      }
      OnReceiveDataSinger(std::move(list));
    }, text, "", 0);
  }
}

// ---- lists ---------------------------------------------------------------------------------------

void UI_SearchKTV::OnReceiveDataSong(SongList list) {
  ++answered_;
  if (!list || list->empty()) {
    auto all = dicSongDataBuffer.find(kAllMusic);
    list = all != dicSongDataBuffer.end() ? all->second : std::nullopt;
  }
  if (!spell_.empty() && !dicSongDataBuffer.count(spell_)) {
    dicSongDataBuffer[spell_] = list;
  } else if (!dicSongDataBuffer.count(kAllMusic) && list) {
    dicSongDataBuffer[kAllMusic] = list;
  }
  for (auto& w : lastSongItems)
    if (SongItem* row = w.Get()) row->GetNode().SetActive(false);
  lastSongItems.clear();
  const std::vector<MusicPtr> songs = list ? *list : std::vector<MusicPtr>{};
  Log::Debug("歌曲数据数量>{}", songs.size());
  SongItem* source = songItem.Get();
  for (size_t i = 0; i < songs.size(); ++i) {
    const MusicPtr& song = songs[i];
    if (!song) continue;
    SongItem* row = nullptr;
    if (auto it = dicSongItems.find(song->id); it != dicSongItems.end() && it->second.Get()) {
      row = it->second.Get();
      Log::Debug("{}<该数据已经存在, 直接显示>{}", i, song->name);
      row->GetNode().SetActive(true);
    } else if (source) {
      Node* copy = Node::Instantiate(source->GetNode(), source->GetNode().Parent());
      row = copy ? copy->GetComponent<SongItem>() : nullptr;
      if (!row) continue;
      row->InitUI(song);
      // The row lies inside this page and is destroyed with it: it never calls a page gone.
      row->onAddedToList = [this](SongItem& added) {
        const Node& from = added.addToList ? added.addToList->GetNode() : added.GetNode();
        KtvArea::FlyToBadge(*this, textAnimationObj.Get(), from, orderList ? &orderList->GetNode() : nullptr,
                            orderListText.Get());
      };
      dicSongItems[song->id] = Weak<SongItem>(row);
    }
    if (!row) continue;
    row->SetNumber(static_cast<int>(i) + 1);
    // Position i among the rows (the template stays first).
    row->GetNode().SetSiblingIndex(static_cast<int>(i) + 1);
    lastSongItems.push_back(Weak<SongItem>(row));
  }
  RebuildFocusLater();
}

// Works like the song receiver but without a fallback: no list or an empty one leaves the page
// without tiles.
void UI_SearchKTV::OnReceiveDataSinger(SingerList list) {
  ++answered_;
  if (!spell_.empty() && !dicSingerDataBuffer.count(spell_)) dicSingerDataBuffer[spell_] = list;
  for (auto& w : lastSingerItems)
    if (SingerItem* tile = w.Get()) tile->GetNode().SetActive(false);
  // Only the record of what is on show is emptied; the tiles stay reachable by singer id through
  // dicSingerItems.
  lastSingerItems.clear();
  const std::vector<Search_SingerPtr> singers = list ? *list : std::vector<Search_SingerPtr>{};
  Log::Debug("歌手数据数量>{}", singers.size());
  SingerItem* source = singerItem.Get();
  for (const Search_SingerPtr& s : singers) {
    if (!s) continue;
    SingerItem* tile = nullptr;
    if (auto it = dicSingerItems.find(s->id); it != dicSingerItems.end() && it->second.Get()) {
      tile = it->second.Get();
      Log::Debug("该数据已经存在, 直接显示>{}", s->name);
      tile->GetNode().SetActive(true);
    } else if (source) {
      Node* copy = Node::Instantiate(source->GetNode(), source->GetNode().Parent());
      tile = copy ? copy->GetComponent<SingerItem>() : nullptr;
      if (!tile) continue;
      tile->InitUI(s);
      dicSingerItems[s->id] = Weak<SingerItem>(tile);
    }
    if (tile) lastSingerItems.push_back(Weak<SingerItem>(tile));
  }
  RebuildFocusLater();
}

void UI_SearchKTV::RebuildFocusLater() {
  auto rebuild = [this] {
    if (Touch_FullMgrKTVSearch* focus = full_Content.Get())
      focus->SeachKTV_Content(isSongName ? songItemParent.Get() : singerItemParent.Get(),
                              isSongName ? kSongColumns : kSingerColumns);
    EndWaiting();
  };
  if (HasScene() && Services().timers) {
    Services().timers->NextFrame(Owner(), rebuild);
  } else {
    rebuild();
  }
}

void UI_SearchKTV::OnUpdateSongLike(int musicID, bool state) {
  Log::Debug("更新了musicID>{}={}", musicID, state);
  if (auto it = dicSongItems.find(musicID); it != dicSongItems.end())
    if (SongItem* row = it->second.Get()) row->SetLikeState(state);
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>()) ktv->CountLike(state);
}

}  // namespace mirel
