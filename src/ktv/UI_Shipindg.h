#pragma once
// The song request desk: the user's requested ("已点"), sung ("已唱") and liked ("喜欢") songs in
// three views of SongItem rows, with per-row actions (sing now, like, set on top, remove) and two
// view-wide actions (play all, delete all); the tabs show the three counters of the server.
//
// A fresh desk is loaded for every opening (KtvArea::Show_UIShipindg) and destroyed when popped.
// On its start it asks for the liked, requested and sung lists at once and builds each view from
// its own reply; every showing asks for the counters. The desk follows the other karaoke pages
// through the bus: UpdateSongLike (a like changed anywhere), SetSongOnTop and DeleteSong (a row
// action the server agreed to).
//
// Focus: its TouchMove (touch_Full) rows are [play all, delete all], [已点], [已唱], [喜欢], then one
// row per visible song row of the view shown (RequestDeskFocus.h). The first requested-list reply
// puts the highlight on the first song.
//
// While a list is being fetched `loadingObj` shows; a list that never arrives leaves the view empty
// with `failedText` saying so; "return" leaves the desk.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/Mirel_Button.h"
#include "ktv/SongItem.h"
#include "platform/scene/Text.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class KtvArea;
class TouchMove;

// A map walked in the order its keys were added (the desk's rows by song id).
template <typename V>
class InsertionMap {
 public:
  V* Find(int key) {
    for (auto& [k, v] : entries_)
      if (k == key) return &v;
    return nullptr;
  }
  V& operator[](int key) {
    if (V* v = Find(key)) return *v;
    return entries_.emplace_back(key, V{}).second;
  }
  void Erase(int key) {
    std::erase_if(entries_, [key](const auto& e) { return e.first == key; });
  }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (const auto& e : entries_) keys.push_back(e.first);
    return keys;
  }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<std::pair<int, V>> entries_;
};

class UI_Shipindg : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_Shipindg)
 public:
  Ref<Mirel_Button> playAll, delAll;
  Ref<Mirel_Button> clickNum, overNum, likeNum;
  Ref<Text> clickText, overText, likeText;
  NodeRef clickView, overView, likeView;
  Ref<SongItem> clickItem, overItem, likeItem;
  Ref<TouchMove> touch_Full;
  NodeRef songList;     // parent of the three views
  NodeRef loadingObj;   // shown while a list is being fetched
  Ref<Text> failedText; // what did not arrive
  int viewIndex = 0;

  InsertionMap<Weak<SongItem>> dicLikeItems;
  InsertionMap<std::vector<Weak<SongItem>>> dicClickItems;
  std::vector<Weak<SongItem>> clickItems;
  InsertionMap<std::vector<Weak<SongItem>>> dicOverItems;
  bool isFirstJoin = true;

  static void DeclareFields(Fields<UI_Shipindg> f);

  // Seconds a list may take before the desk says it did not arrive.
  static constexpr float kReplyPatience = 10.0f;

  void OnClick_PlayAll();
  void OnClick_DelAll();
  void OnClick_ClickNum() { ChangeView(0); }
  void OnClick_OverNum() { ChangeView(1); }
  void OnClick_LikeNum() { ChangeView(2); }

  void ShowView(int i);
  void RefreshSongNum(int force = -1);
  void RestoreTouchFullPos();
  void SetMusicCount();
  void RefreshCount();
  void RebuildFocus();

  void OnUpdateSongLike(int musicID, bool state);
  void OnSetSongOnTop(int musicID, int id);
  void OnDeleteSong(int musicID, int id);

  // The rows of a view shown now, in display order.
  std::vector<SongItem*> RowsOf(int view) const;

  void Awake() override;
  void Start() override;
  void OnEnter() override;
  void OnDestroy() override;

 private:
  void ChangeView(int i);
  Node* ViewNode(int i) const;
  SongItem* CloneRow(SongItem* source, int number);
  void OnLikeList(std::optional<std::vector<JsonDataDecode::LikeMusicPtr>> list);
  void OnSungList(std::optional<std::vector<JsonDataDecode::MusicClickPtr>> list);
  void OnRequestedList(std::optional<std::vector<JsonDataDecode::MusicClickPtr>> list);
  void RequestLikeList();
  void RequestLists();
  void PlayAllOf(const std::vector<int>& ids, const char* failure);
  KtvArea* Area() const;
  // A list request goes out (the loading indicator shows; one still out after kReplyPatience is
  // shown as failed), and its reply arrived.
  int Expect();
  void Arrived(int serial);
  std::set<int> outstanding_;
  int lastRequest_ = 0;
  bool bound_ = false;
};

}  // namespace mirel
