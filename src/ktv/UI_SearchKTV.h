#pragma once
// The KTV search page: letters typed on the on-screen keyboard filter the song list (by title or
// pinyin initials) or the singer list; song rows can be sung at once, liked or added to the request
// list (a marker flies to the request desk badge), singer tiles open the singer's page.
//
// Replies are kept per typed text and mode, so typing a letter, deleting it and typing it again
// shows the earlier result without a request; rows and tiles once built are reused. The unfiltered
// song list ("All_Music") is asked for when the page is created; a song search without results
// shows it. While a list is on its way `loadingObj` shows; one that does not come within
// kReplyPatience says so on `failedText` (return leaves the page).
//
// Focus: Touch_FullMgrKTVSearch over the input area ("InputPanel": tabs, delete keys, keyboard) and
// the list shown (rebuilt one frame after every list).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/Mirel_Button.h"
#include "core/ReplyHandle.h"
#include "ktv/SingerItem.h"
#include "ktv/SongItem.h"
#include "platform/scene/Text.h"
#include "services/ktv/Music.h"
#include "services/ktv/Search_Singer.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class Touch_FullMgrKTVSearch;

class UI_SearchKTV : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_SearchKTV)
 public:
  static inline const std::string kAllMusic = "All_Music";
  static constexpr float kReplyPatience = 10.0f;
  static constexpr int kSongColumns = 3;    // controls of a song row
  static constexpr int kSingerColumns = 5;  // tiles per row

  using SongList = std::optional<std::vector<JsonDataDecode::MusicPtr>>;
  using SingerList = std::optional<std::vector<JsonDataDecode::Search_SingerPtr>>;

  Ref<Mirel_Button> delAll, delLast, songName, singer, orderList;
  Ref<Text> tipsText, inputText, orderListText;
  Ref<SongItem> songItem;
  Ref<SingerItem> singerItem;
  NodeRef songItemParent, singerItemParent;
  Ref<Touch_FullMgrKTVSearch> full_Content;
  NodeRef loadingObj;
  Ref<Text> failedText;
  NodeRef textAnimationObj;
  std::vector<Ref<Mirel_Button>> keyBoards;
  bool isSongName = true;

  std::map<std::string, SingerList> dicSingerDataBuffer;
  std::map<int, Weak<SingerItem>> dicSingerItems;
  std::vector<Weak<SingerItem>> lastSingerItems;
  std::map<std::string, SongList> dicSongDataBuffer;
  std::map<int, Weak<SongItem>> dicSongItems;
  std::vector<Weak<SongItem>> lastSongItems;

  static void DeclareFields(Fields<UI_SearchKTV> f);

  const std::string& Spell() const;
  void OnClick_KeyBoard(const std::string& key);
  void OnClick_DelLast();
  void OnClick_DelAll();
  void OnClick_SongName();
  void OnClick_Singer();
  void OnClick_OrderList();
  void RequestData();
  // The unfiltered song list ("All_Music"), unless it came already or is on its way.
  void RequestAllMusic();
  void OnReceiveDataSong(SongList list);
  void OnReceiveDataSinger(SingerList list);
  void OnUpdateSongLike(int musicID, bool state);

  // Requests sent for lists so far (songs, singers), for tests and the log.
  int ListRequests() const { return listRequests_; }

  void Awake() override;
  void Start() override;
  void OnEnter() override;
  void OnDestroy() override;

 private:
  void SetSpell(std::string text);
  void ShowHint();
  void Loading(bool on);
  void RebuildFocusLater();
  void Bind(Mirel_Button* button, std::function<void()> fn);
  std::string spell_;
  ReplyHandle allMusic_;
  int listRequests_ = 0;
  int answered_ = 0;
};

}  // namespace mirel
