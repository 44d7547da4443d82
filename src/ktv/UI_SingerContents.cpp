/*
 * Fills a singer's page from one data object and lets the user play all the songs or open the
 * request desk. InitUI does the main work: it stores the data, clones a row for each song,
 * announces the page on the bus, then builds the focus and asks for the request count. rows_ holds
 * the clones weakly and is only appended to, so a page takes one singer. Until InitUI has run,
 * showing the page asks for no count and "play all" does nothing.
 */
#include "ktv/UI_SingerContents.h"

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "focus/TouchMove.h"
#include "ktv/KtvArea.h"
#include "platform/log/Log.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

using namespace JsonDataDecode;
using K = DataHeader_NewKTV;

void UI_SingerContents::DeclareFields(Fields<UI_SingerContents> f) {
  UI_BasePanel::DeclareFields(f);
  f.Field("singerHead", &UI_SingerContents::singerHead)
      .Field("singerName", &UI_SingerContents::singerName)
      .Field("singerDescription", &UI_SingerContents::singerDescription)
      .Field("orderListText", &UI_SingerContents::orderListText)
      .Field("songItem", &UI_SingerContents::songItem)
      .Field("orderPos", &UI_SingerContents::orderPos)
      .Field("playAll", &UI_SingerContents::playAll)
      .Field("orderList", &UI_SingerContents::orderList)
      .Field("textAnimationObj", &UI_SingerContents::textAnimationObj)
      .Field("touchMove", &UI_SingerContents::touchMove);
}

void UI_SingerContents::Awake() {
  if (SongItem* t = songItem.Get()) t->GetNode().SetActive(false);
  if (Node* m = textAnimationObj.Get()) m->SetActive(false);
  // The button handlers hold the page weakly and are registered under `this`, the key OnDestroy
  // removes them by.
  Weak<UI_SingerContents> self(this);
  if (Mirel_Button* b = playAll.Get())
    b->OnClickEvent.Add(this, [self](Vec2) {
      if (auto* p = self.Get()) p->OnClick_PlayAll();
    });
  if (Mirel_Button* b = orderList.Get())
    b->OnClickEvent.Add(this, [self](Vec2) {
      if (auto* p = self.Get()) p->OnClick_OrderList();
    });
}

void UI_SingerContents::OnDestroy() {
  for (Mirel_Button* b : {playAll.Get(), orderList.Get()})
    if (b) b->OnClickEvent.Remove(this);
}

void UI_SingerContents::OnEnter() {
  UI_BasePanel::OnEnter();
  if (data) RefreshCount();
}

void UI_SingerContents::InitUI(const SingerContentsPtr& singer) {
  if (!singer) return;
  data = singer;
  if (Text* t = singerName.Get()) t->text = singer->name;
  if (Text* t = singerDescription.Get()) {
    std::string bio;
    // Each plain space becomes the full-width space U+3000, so "A B" grows from 3 to 5 bytes in
    // UTF-8. Going byte by byte leaves Chinese text whole, because no byte of a multi-byte UTF-8
    // character equals a space.
    for (char c : singer->introduction) {
      if (c == ' ') bio += "\u3000";
      else bio += c;
    }
    t->text = bio;
  }
  portrait_.Ask(*this, singerHead.Get(), singer->posters);
  Log::Debug("加载音乐列表");
  for (size_t i = 0; i < singer->musicList.size(); ++i) {
    SongItem* source = songItem.Get();
    // An empty entry gets no row but uses up its number: in a list of song, null, song the second
    // row shows 3.
    if (!source || !singer->musicList[i]) continue;
    Node* copy = Node::Instantiate(source->GetNode(), source->GetNode().Parent());
    auto* row = copy ? copy->GetComponent<SongItem>() : nullptr;
    if (!row) continue;
    row->SetNumber(static_cast<int>(i) + 1);
    row->InitUI(singer->musicList[i]);
    // The row lies inside this page and is destroyed with it: it never calls a page gone.
    row->onAddedToList = [this](SongItem& added) {
      // The marker starts from the row's add button, or from the row itself if it has none.
      const Node& from = added.addToList ? added.addToList->GetNode() : added.GetNode();
      KtvArea::FlyToBadge(*this, textAnimationObj.Get(), from, orderPos.Get(), orderListText.Get());
    };
    rows_.push_back(Weak<SongItem>(row));
  }
  // Services are asked for only when the page is in a scene; without one the message is left out.
  // The rows already exist when it is sent.
  if (EventBus* bus = HasScene() ? Services().bus : nullptr) MsgKey::Send(*bus, MsgKey::SingerContents);
  BuildFocus();
  RefreshCount();
}

std::vector<SongItem*> UI_SingerContents::Rows() const {
  std::vector<SongItem*> rows;
  for (const auto& w : rows_)
    if (SongItem* r = w.Get()) rows.push_back(r);
  return rows;
}

// The two buttons share the top row, and each song with at least one active control adds a row
// below. With the buttons and three songs there are four rows and the highlight starts on the
// first song, {1, 0}. Without songs only the top row is left, so it starts at {0, 0}.
void UI_SingerContents::BuildFocus() {
  TouchMove* touch = touchMove.Get();
  if (!touch) return;
  FocusLayout layout;
  FocusRow head;
  for (Mirel_Button* b : {playAll.Get(), orderList.Get()})
    if (b) head.push_back(Ref<BasePointerHandler>(b));
  if (!head.empty()) layout.rows.push_back(std::move(head));
  for (SongItem* row : Rows()) {
    FocusRow r = ControlsOf(row->GetNode(), Inactive::Exclude);
    if (!r.empty()) layout.rows.push_back(std::move(r));
  }
  layout.start = layout.rows.size() > 1 ? FocusPos{1, 0} : FocusPos{0, 0};
  touch->SetLayout(layout);
}

// Shows only the number of requested songs; the reply is tied to this page through Owner().
void UI_SingerContents::RefreshCount() {
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>())
    ktv->RefreshSongCount(Owner(), [this](const MusicCount& count) {
      if (Text* t = orderListText.Get()) t->text = std::to_string(count.clickNum);
    });
}

void UI_SingerContents::OnClick_PlayAll() {
  Log::Debug("播放全部");
  if (!data) return;
  KtvArea* ktv = PortalOf(*this).Area<KtvArea>();
  if (!ktv) {
    Log::Error("UI_SingerContents: no karaoke area to play the singer's songs");
    return;
  }
  // Two steps, each needing the one before: the server adds all the singer's songs by the singer's
  // code, then the requested list is fetched and its first song played. That may be a song
  // requested earlier, if it heads the list. A refused request or an empty list plays nothing.
  ktv->TrackSongRequest(K::AddSingerAllSong(Owner(), [this, ktv](bool ok) {
    Log::Debug("播放全部结果>{}", ok);
    if (!ok) return;
    K::GetSongList<MusicClick>(Owner(), [ktv](auto list) {
      if (list && !list->empty() && list->front()) ktv->PlaySong(list->front()->musicId, list->front()->musicName);
    }, K::kRequested);
  }, data->code));
}

void UI_SingerContents::OnClick_OrderList() {
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>()) ktv->Show_UIShipindg();
}

}  // namespace mirel
