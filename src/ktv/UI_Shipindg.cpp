/*
 * Keeps three sets of cloned song rows in step with server replies, bus messages and the desk's
 * own buttons. Start shows the first view, subscribes to the bus and only then sends the list
 * requests; each request is registered with Expect, and its reply passes through Arrived before
 * rows are built. The scene owns the rows, while the maps by song id and clickItems point to them
 * weakly, so a requested row that goes must leave both its map and clickItems. viewIndex decides
 * which rows take part in focus and numbering. A changed row set needs RebuildFocus, and
 * RestoreTouchFullPos has to run before it, while the old layout can still be read.
 */
#include "ktv/UI_Shipindg.h"

#include <fmt/format.h>

#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "focus/TouchMove.h"
#include "ktv/KtvArea.h"
#include "ktv/RequestDeskFocus.h"
#include "platform/log/Log.h"
#include "platform/time/TimerService.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

using namespace JsonDataDecode;
using K = DataHeader_NewKTV;

void UI_Shipindg::DeclareFields(Fields<UI_Shipindg> f) {
  UI_BasePanel::DeclareFields(f);
  f.Field("playAll", &UI_Shipindg::playAll)
      .Field("delAll", &UI_Shipindg::delAll)
      .Field("clickNum", &UI_Shipindg::clickNum)
      .Field("overNum", &UI_Shipindg::overNum)
      .Field("likeNum", &UI_Shipindg::likeNum)
      .Field("clickText", &UI_Shipindg::clickText)
      .Field("overText", &UI_Shipindg::overText)
      .Field("likeText", &UI_Shipindg::likeText)
      .Field("clickView", &UI_Shipindg::clickView)
      .Field("overView", &UI_Shipindg::overView)
      .Field("likeView", &UI_Shipindg::likeView)
      .Field("clickItem", &UI_Shipindg::clickItem)
      .Field("overItem", &UI_Shipindg::overItem)
      .Field("likeItem", &UI_Shipindg::likeItem)
      .Field("touch_Full", &UI_Shipindg::touch_Full)
      .Field("songList", &UI_Shipindg::songList)
      .Field("loadingObj", &UI_Shipindg::loadingObj)
      .Field("failedText", &UI_Shipindg::failedText);
}

// Looked up at each use instead of being stored; callers treat null as no karaoke area and skip
// their work.
KtvArea* UI_Shipindg::Area() const { return PortalOf(*this).Area<KtvArea>(); }

void UI_Shipindg::Awake() {
  for (SongItem* t : {clickItem.Get(), overItem.Get(), likeItem.Get()})
    if (t) t->GetNode().SetActive(false);
  // The layout's Loading and Failed are the desk's spinner and failure line (UI_BasePanel).
  if (!waitSpinner) waitSpinner = loadingObj;
  // A failure line the base panel already has wins. The line and its text are set together so that
  // both refer to the same node.
  if (!failureLine && failedText) failureLine = NodeRef(&failedText->GetNode()), failureText = failedText;
  EndWaiting();
  // A second Awake must not bind the buttons again, or one click would run its action twice.
  if (!bound_) {
    bound_ = true;
    // The handlers hold the desk weakly, so a click delivered after it is gone does nothing. The
    // key `this` is what OnDestroy uses to remove them.
    Weak<UI_Shipindg> self(this);
    auto bind = [&](Mirel_Button* b, void (UI_Shipindg::*fn)()) {
      if (b) b->OnClickEvent.Add(this, [self, fn](Vec2) {
        if (UI_Shipindg* desk = self.Get()) (desk->*fn)();
      });
    };
    bind(playAll.Get(), &UI_Shipindg::OnClick_PlayAll);
    bind(delAll.Get(), &UI_Shipindg::OnClick_DelAll);
    bind(clickNum.Get(), &UI_Shipindg::OnClick_ClickNum);
    bind(overNum.Get(), &UI_Shipindg::OnClick_OverNum);
    bind(likeNum.Get(), &UI_Shipindg::OnClick_LikeNum);
  }
}

void UI_Shipindg::OnDestroy() {
  for (Mirel_Button* b : {playAll.Get(), delAll.Get(), clickNum.Get(), overNum.Get(), likeNum.Get()})
    if (b) b->OnClickEvent.Remove(this);
}

void UI_Shipindg::Start() {
  // Every control of the desk is awake now: the grid can be built.
  ShowView(0);
  if (EventBus* bus = Services().bus) {
    MsgKey::Listen(*bus, MsgKey::UpdateSongLike, this, [this](int id, bool state) { OnUpdateSongLike(id, state); });
    MsgKey::Listen(*bus, MsgKey::SetSongOnTop, this, [this](int id, int entry) { OnSetSongOnTop(id, entry); });
    MsgKey::Listen(*bus, MsgKey::DeleteSong, this, [this](int id, int entry) { OnDeleteSong(id, entry); });
  }
  // Sent last, so the view and the bus listeners are in place before a reply builds rows.
  RequestLists();
}

// The three lists of the desk (also the failure line's retry).
void UI_Shipindg::RequestLists() {
  RequestLikeList();
  const int requested = Expect();
  K::GetSongList<MusicClick>(Owner(), [this, requested](auto list) {
    Arrived(requested);
    OnRequestedList(std::move(list));
  }, K::kRequested);
  const int sung = Expect();
  K::GetSongList<MusicClick>(Owner(), [this, sung](auto list) {
    Arrived(sung);
    OnSungList(std::move(list));
  }, K::kSung);
}

void UI_Shipindg::OnEnter() {
  UI_BasePanel::OnEnter();
  RefreshCount();
}

// Serials only count up, so the timer of an answered request can't match a later one. The first
// load gives 1 to the liked, 2 to the requested and 3 to the sung list. Without a timer service
// the wait has no time limit.
int UI_Shipindg::Expect() {
  const int serial = ++lastRequest_;
  outstanding_.insert(serial);
  BeginWaiting();
  if (TimerService* timers = Services().timers) {
    timers->After(Owner(), kReplyPatience, [this, serial] {
      // The first request to time out reports for all of them. With 1 and 3 missing, the timer of
      // 1 empties the set and shows the failure; the timer of 3 then finds its serial gone and
      // stays quiet.
      if (!outstanding_.count(serial)) return;
      Log::Error("UI_Shipindg: a request list did not arrive within {} s", kReplyPatience);
      outstanding_.clear();  // the retry asks for all of them again
      ShowFailure(failedText ? failedText->text : "", [this] { RequestLists(); });
    });
  }
  return serial;
}

// Runs for failed replies too, since those also end the wait. With 1, 2 and 3 out, the answers to
// 2 and 1 leave the spinner on until 3 comes. Erasing a serial that already timed out changes
// nothing.
void UI_Shipindg::Arrived(int serial) {
  outstanding_.erase(serial);
  if (outstanding_.empty()) EndWaiting();
}

void UI_Shipindg::RefreshCount() {
  if (KtvArea* ktv = Area()) ktv->RefreshSongCount(Owner(), [this](const MusicCount&) { SetMusicCount(); });
}

// The numbers come from the area's counters and not from the rows, so a tab can show a count
// before its list has arrived. A clickNum of 3 reads "已点(3)".
void UI_Shipindg::SetMusicCount() {
  KtvArea* ktv = Area();
  if (!ktv) return;
  const MusicCount& c = ktv->musicCount;
  if (Text* t = clickText.Get()) t->text = fmt::format("已点({})", c.clickNum);
  if (Text* t = overText.Get()) t->text = fmt::format("已唱({})", c.overNum);
  if (Text* t = likeText.Get()) t->text = fmt::format("喜欢({})", c.likeNum);
}

// ---- views ---------------------------------------------------------------------------------------

Node* UI_Shipindg::ViewNode(int i) const {
  // The view numbers used throughout: 0 requested, 1 sung, 2 liked. Any other number has no node,
  // and callers check for null.
  return i == 0 ? clickView.Get() : i == 1 ? overView.Get() : i == 2 ? likeView.Get() : nullptr;
}

// viewIndex is set first because RebuildFocus at the end reads it to pick the rows of the new
// view.
void UI_Shipindg::ShowView(int i) {
  viewIndex = i;
  for (int v = 0; v < 3; ++v)
    if (Node* n = ViewNode(v)) n->SetActive(v == i);
  Mirel_Button* tabs[] = {clickNum.Get(), overNum.Get(), likeNum.Get()};
  for (int v = 0; v < 3; ++v) {
    if (!tabs[v]) continue;
    tabs[v]->OnFocus(v == i);
    // A tab left behind shrinks back (a selected tab keeps its size while selected).
    if (v != i && tabs[v]->GetNode().localScale.x != 1.0f) tabs[v]->OnPointerExit(tabs[v]->GetNode().Position());
  }
  RebuildFocus();
}

// Choosing the tab already shown changes nothing. Otherwise the scroll content is switched to the
// new view before ShowView rebuilds the focus on it.
void UI_Shipindg::ChangeView(int i) {
  if (i == viewIndex) return;
  if (TouchMove* touch = touch_Full.Get())
    if (Node* view = ViewNode(i)) touch->scrollContent = NodeRef(view);
  ShowView(i);
}

// Hands the current controls and view to BuildRequestDeskFocus. It has to run after each change to
// the visible rows, or the focus table would still hold controls of rows that are gone.
void UI_Shipindg::RebuildFocus() {
  TouchMove* touch = touch_Full.Get();
  if (!touch) return;
  ShipindgControls desk;
  desk.playAll = Ref<BasePointerHandler>(playAll.Get());
  desk.delAll = Ref<BasePointerHandler>(delAll.Get());
  desk.clickNum = Ref<BasePointerHandler>(clickNum.Get());
  desk.overNum = Ref<BasePointerHandler>(overNum.Get());
  desk.likeNum = Ref<BasePointerHandler>(likeNum.Get());
  desk.songList = songList;
  desk.viewIndex = viewIndex;
  BuildRequestDeskFocus(*touch, desk);
}

std::vector<SongItem*> UI_Shipindg::RowsOf(int view) const {
  std::vector<SongItem*> rows;
  Node* node = ViewNode(view);
  if (!node) return rows;
  for (int i = 0; i < node->ChildCount(); ++i) {
    Node* child = node->Child(i);
    // Leaves out the hidden templates and the rows taken away, which may still be children of the
    // view at this point.
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    if (auto* row = child->GetComponent<SongItem>()) rows.push_back(row);
  }
  return rows;
}

// The copy goes under the template's parent. The template was hidden in Awake, so the copy has to
// be switched on. Null means no template, or a copy without a SongItem; the list builders skip
// that entry.
SongItem* UI_Shipindg::CloneRow(SongItem* source, int number) {
  if (!source) return nullptr;
  Node* copy = Node::Instantiate(source->GetNode(), source->GetNode().Parent());
  auto* row = copy ? copy->GetComponent<SongItem>() : nullptr;
  if (!row) return nullptr;
  copy->SetActive(true);
  row->SetNumber(number);
  return row;
}

// ---- replies -------------------------------------------------------------------------------------

void UI_Shipindg::RequestLikeList() {
  const int liked = Expect();
  K::GetLikeList<LikeMusic>(Owner(), [this, liked](auto list) {
    Arrived(liked);
    OnLikeList(std::move(list));
  });
}

// Runs on load and again after each new like, so songs that already have a row are skipped. With
// rows for songs 7 and 9 and a reply of 5, 7, 9, only 5 is cloned. It gets number 1 at first, but
// the map walks in insertion order, so RefreshSongNum(2) makes 7, 9, 5 the numbers 1, 2, 3.
void UI_Shipindg::OnLikeList(std::optional<std::vector<LikeMusicPtr>> list) {
  if (!list) {
    RebuildFocus();
    return;
  }
  Log::Debug("获取喜欢列表数量>{}", list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const LikeMusicPtr& entry = (*list)[i];
    if (!entry || dicLikeItems.Find(entry->musicId)) continue;
    SongItem* row = CloneRow(likeItem.Get(), static_cast<int>(i) + 1);
    if (!row) continue;
    row->InitUI(entry);
    dicLikeItems[entry->musicId] = Weak<SongItem>(row);
  }
  RefreshSongNum(2);
  if (viewIndex == 2) RebuildFocus();
}

void UI_Shipindg::OnSungList(std::optional<std::vector<MusicClickPtr>> list) {
  if (!list) {
    RebuildFocus();
    return;
  }
  Log::Debug("获取已唱数量>{}", list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const MusicClickPtr& entry = (*list)[i];
    if (!entry) continue;
    SongItem* row = CloneRow(overItem.Get(), static_cast<int>(i) + 1);
    if (!row) continue;
    row->InitUI(entry);
    // A song can be sung more than once, so each id holds a list of rows, one for each entry.
    dicOverItems[entry->musicId].push_back(Weak<SongItem>(row));
  }
  if (viewIndex == 1) RebuildFocus();
}

void UI_Shipindg::OnRequestedList(std::optional<std::vector<MusicClickPtr>> list) {
  if (!list) {
    RebuildFocus();
    return;
  }
  Log::Debug("获取已点数量>{}", list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const MusicClickPtr& entry = (*list)[i];
    if (!entry) continue;
    SongItem* row = CloneRow(clickItem.Get(), static_cast<int>(i) + 1);
    if (!row) continue;
    row->InitUI(entry);
    // Each requested row is recorded twice: clickItems keeps the order of the list, and the map
    // finds rows by song id. For songs 7, 9, 7 the map would walk both 7s first, so the order has
    // to come from clickItems.
    clickItems.push_back(Weak<SongItem>(row));
    dicClickItems[entry->musicId].push_back(Weak<SongItem>(row));
  }
  if (viewIndex == 0) RebuildFocus();
  // Only the first successful reply moves the highlight, and only after the rebuild above, since
  // the song rows must be in the table. Rows 0 to 3 are the action buttons and the three tabs, so
  // {4, 0} is the first song; with an empty list it doesn't exist and the position stays. Exit and
  // enter enclose the move so that the old control loses the highlight before the new one gets it.
  if (isFirstJoin) {
    isFirstJoin = false;
    if (TouchMove* touch = touch_Full.Get()) {
      touch->OnPointerExit();
      const FocusPos first{4, 0};
      if (Contains(touch->mirel_Button, first)) touch->pos = first;
      touch->OnPointerEnter();
    }
  }
}

// ---- bus -----------------------------------------------------------------------------------------

void UI_Shipindg::OnUpdateSongLike(int musicID, bool state) {
  Log::Debug("musicID>{}={}", musicID, state);
  // The message carries only the song id, not the data a row needs, so a new like fetches the
  // whole list again.
  if (state) {
    Log::Debug("添加到喜欢列表中..");
    RequestLikeList();
  } else if (Weak<SongItem>* liked = dicLikeItems.Find(musicID)) {
    // The row is hidden before the erase, because `liked` points into the map and is invalid
    // afterwards. With the id gone from the map, a later like gets a new row.
    if (SongItem* row = liked->Get()) row->GetNode().SetActive(false);
    dicLikeItems.Erase(musicID);
    RefreshSongNum(2);
    if (viewIndex == 2) {
      RestoreTouchFullPos();
      RebuildFocus();
    }
  }
  // The same song may also stand in the requested and sung views, several times over, and each of
  // those rows has to show the new state.
  for (auto* map : {&dicClickItems, &dicOverItems})
    if (auto* rows = map->Find(musicID))
      for (auto& r : *rows)
        if (SongItem* row = r.Get()) row->SetLikeState(state);
  RefreshCount();
}

// The song id narrows the search and the entry id picks the one row, as the same song can be
// requested twice. The scene order and clickItems are changed together, so "play all" starts with
// the row shown first.
void UI_Shipindg::OnSetSongOnTop(int musicID, int id) {
  auto* rows = dicClickItems.Find(musicID);
  if (!rows) return;
  for (auto& r : *rows) {
    SongItem* row = r.Get();
    if (!row || !row->GetKTVID(id)) continue;
    row->GetNode().SetAsFirstSibling();
    std::erase_if(clickItems, [row](const Weak<SongItem>& w) { return w.Get() == row; });
    clickItems.insert(clickItems.begin(), Weak<SongItem>(row));
    if (TouchMove* touch = touch_Full.Get()) touch->OnPointerExit();
    // The highlight was taken off above, while the focus table still matched the old order.
    RebuildFocus();
    RefreshSongNum();
    return;
  }
}

void UI_Shipindg::OnDeleteSong(int musicID, int id) {
  // The entry is a requested or a sung one; entry ids are unique across both lists.
  auto drop = [&](InsertionMap<std::vector<Weak<SongItem>>>& map) {
    auto* rows = map.Find(musicID);
    if (!rows) return false;
    for (auto it = rows->begin(); it != rows->end(); ++it) {
      SongItem* row = it->Get();
      if (!row || !row->GetKTVID(id)) continue;
      rows->erase(it);
      std::erase_if(clickItems, [row](const Weak<SongItem>& w) { return w.Get() == row; });
      row->GetNode().SetActive(false);
      row->GetNode().Destroy();
      return true;
    }
    return false;
  };
  // The map of the view shown is tried first, then the other; with the liked view shown, requested
  // rows come first. The second try is skipped once a row has been dropped.
  if (!drop(viewIndex == 1 ? dicOverItems : dicClickItems)) drop(viewIndex == 1 ? dicClickItems : dicOverItems);
  RefreshCount();
  if (TimerService* timers = Services().timers) {
    // The old focus table is still in place in the next frame, which RestoreTouchFullPos needs to
    // see whether the highlight was on the last row. Only then is the table rebuilt and the view
    // renumbered.
    timers->NextFrame(Owner(), [this] {
      RestoreTouchFullPos();
      RebuildFocus();
      RefreshSongNum();
    });
  }
}

// ---- numbering and focus ---------------------------------------------------------------------------

void UI_Shipindg::RefreshSongNum(int force) {
  // A negative force means the view shown. Callers pass 2 to renumber the liked rows even while
  // another view is open.
  const int view = force < 0 ? viewIndex : force;
  int n = 0;
  if (view == 2) {
    for (auto& [id, w] : dicLikeItems)
      if (SongItem* row = w.Get(); row && row->GetNode().ActiveSelf()) row->SetNumber(++n);
  } else if (view == 1) {
    for (auto& [id, rows] : dicOverItems)
      for (auto& w : rows)
        if (SongItem* row = w.Get(); row && row->GetNode().ActiveSelf()) row->SetNumber(++n);
  } else {
    for (auto& w : clickItems)
      if (SongItem* row = w.Get()) row->SetNumber(++n);
  }
}

// Matters only when the highlight is on the last row, as the table is about to get one row
// shorter. With two songs the last row is 5, so the highlight goes to row 4 in the same column.
// With one song, row 3 is a tab, so it goes to the tab of the current view, {1, 0} for the
// requested songs.
void UI_Shipindg::RestoreTouchFullPos() {
  TouchMove* touch = touch_Full.Get();
  if (!touch) return;
  const int last = static_cast<int>(touch->mirel_Button.size()) - 1;
  if (touch->pos.row != last) return;
  FocusPos up{touch->pos.row - 1, touch->pos.column};
  // The rows are rebuilt right after; the last row is the one going away.
  if (up.row >= 4 && up.column < RowLength(touch->mirel_Button, up.row)) {
    touch->pos = up;
  } else {
    touch->pos = {viewIndex + 1, 0};
  }
}

// ---- view-wide actions -----------------------------------------------------------------------------

void UI_Shipindg::PlayAllOf(const std::vector<int>& ids, const char* failure) {
  if (ids.empty()) return;
  KtvArea* ktv = Area();
  if (!ktv) {
    Log::Error("UI_Shipindg: no karaoke area to play the songs");
    return;
  }
  ktv->TrackSongRequest(K::RequestMusic(Owner(), [this, failure](bool ok) {
    if (!ok) {
      Log::Error("{}", failure);
      return;
    }
    K::GetSongList<MusicClick>(Owner(), [this](auto list) {
      if (KtvArea* area = Area(); area && list && !list->empty() && list->front())
        area->PlaySong(list->front()->musicId, list->front()->musicName);
    }, K::kRequested);
  }, ids));
}

void UI_Shipindg::OnClick_PlayAll() {
  Log::Debug("播放全部>{}", viewIndex);
  if (viewIndex == 0) {
    // These songs are requested already, so it is enough to start the first row that still exists.
    for (auto& w : clickItems)
      if (SongItem* row = w.Get()) {
        if (KtvArea* ktv = Area()) ktv->PlaySong(row->ID(), row->Title());
        return;
      }
  } else if (viewIndex == 1) {
    // Keys gives each song id once, so a song sung three times is requested once.
    PlayAllOf(dicOverItems.Keys(), "播放全部-已唱失败!");
  } else {
    PlayAllOf(dicLikeItems.Keys(), "播放全部-喜欢失败!");
  }
}

void UI_Shipindg::OnClick_DelAll() {
  Log::Debug("删除全部>{}", viewIndex);
  // The view is fixed at the click, because the user may have changed tabs by the time the reply
  // comes. Rows are removed only if the server agreed; the counters and the focus are refreshed
  // either way.
  const int view = viewIndex;
  auto done = [this, view](bool ok) {
    Log::Debug("{}{}", view == 0 ? "删除所有已点结果>" : view == 1 ? "删除所有已唱结果>" : "删除所有喜欢结果>", ok);
    if (ok) {
      auto destroy = [](SongItem* row) {
        if (!row) return;
        row->GetNode().SetActive(false);
        row->GetNode().Destroy();
      };
      if (view == 0) {
        // clickItems and dicClickItems point to the same rows, so destroying them through one is
        // enough, but both have to be emptied.
        for (auto& w : clickItems) destroy(w.Get());
        clickItems.clear();
        dicClickItems.Clear();
      } else if (view == 1) {
        for (auto& [id, rows] : dicOverItems)
          for (auto& w : rows) destroy(w.Get());
        dicOverItems.Clear();
      } else {
        for (auto& [id, w] : dicLikeItems) destroy(w.Get());
        dicLikeItems.Clear();
      }
    }
    if (TimerService* timers = Services().timers) {
      timers->NextFrame(Owner(), [this, view] {
        TouchMove* touch = touch_Full.Get();
        if (view == 0 && touch) {
          touch->OnPointerExit();
          // The song rows are gone, so the highlight goes to the tab of the view shown at that
          // moment, {1, 0} if it is still the requested one.
          touch->pos = {viewIndex + 1, 0};
        }
        RebuildFocus();
      });
    }
    RefreshCount();
  };
  if (view == 0) {
    K::DeletAllRequestSong(Owner(), done);
  } else if (view == 1) {
    K::DeleteAllSung(Owner(), done);
  } else {
    K::RemoveAllLike(Owner(), done);
  }
}

}  // namespace mirel
