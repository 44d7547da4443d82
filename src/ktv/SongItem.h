#pragma once
// One song row of the karaoke lists: the request desk's three views, the KTV search page, a
// singer page (and later the history and favourites pages). It shows a number, the title and the
// singer, and offers the actions its template has: sing now, like / unlike, set on top and remove
// (request rows), add to the request list (search and singer pages).
//
//   row->InitUI(musicClick);   // one overload per record kind
//
// The row knows its song by the record's identity: ID (song id), KTVID (request or history entry
// id, -1 for catalogue and liked songs), SingerCode. Its requests belong to the row: a reply for a
// row that is gone calls nothing.
//
// Like, set-on-top and remove tell the other karaoke pages through the bus (UpdateSongLike,
// SetSongOnTop, DeleteSong) once the server agreed; a refused change is logged and, for the like
// mark, left as the user set it. A song added to the request list calls `onAddedToList` of the
// page holding the row (the badge's fly-to marker).

#include <functional>
#include <string>

#include "controls/Mirel_Button.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"
#include "services/ktv/KTVRecord.h"
#include "services/ktv/LikeMusic.h"
#include "services/ktv/Music.h"
#include "services/ktv/MusicClick.h"

namespace mirel {

class KtvArea;

class SongItem : public Behaviour {
  MIREL_BEHAVIOUR(SongItem)
 public:
  Ref<Text> songNum, songName, singer;
  Ref<Mirel_Button> like, startSing, addToList, top, remove;
  bool likeState = false;
  // The record shown: exactly one is set.
  JsonDataDecode::MusicPtr music;
  JsonDataDecode::LikeMusicPtr likeMusic;
  JsonDataDecode::MusicClickPtr musicClick;
  JsonDataDecode::KTVRecordPtr kTVRecord;

  // Set by the page holding the row.
  std::function<void(SongItem&)> onAddedToList;

  static void DeclareFields(Fields<SongItem> f) {
    f.Field("songNum", &SongItem::songNum)
        .Field("songName", &SongItem::songName)
        .Field("singer", &SongItem::singer)
        .Field("like", &SongItem::like)
        .Field("startSing", &SongItem::startSing)
        .Field("addToList", &SongItem::addToList)
        .Field("top", &SongItem::top)
        .Field("remove", &SongItem::remove);
  }

  // Titles wider than this (in display places) are cut.
  static constexpr int kMaxPlaces = 22;
  static constexpr int kCutPlaces = 20;
  // Display width of a text: a character in U+4E00..U+9FA5 counts 2, another below U+0100 counts
  // 1, any other 0.
  static int CalculatePlaces(const std::string& text);
  // The leading characters whose width first reaches `places` or more (the whole text when it
  // never does).
  static std::string InterceptPlaces(const std::string& text, int places);
  // The title as a row shows it: cut to 20 places and "..." when wider than 22.
  static std::string FitTitle(const std::string& title);

  void InitUI(const JsonDataDecode::MusicPtr& record);
  void InitUI(const JsonDataDecode::LikeMusicPtr& record);
  void InitUI(const JsonDataDecode::MusicClickPtr& record);
  void InitUI(const JsonDataDecode::KTVRecordPtr& record);
  void SetLikeState(bool state);
  void SetNumber(int number);

  int ID() const;
  int KTVID() const;
  std::string SingerCode() const;
  std::string Title() const;
  // Whether the row's request entry id is `id`.
  bool GetKTVID(int id) const { return KTVID() == id; }

  void OnClick_SongName() { OnClick_StartSing(); }
  void OnClick_StartSing();
  void OnClick_Singer();
  void OnClick_Like();
  void OnClick_Top();
  void OnClick_Remove();
  void OnClick_AddToList();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& title, const std::string& singerName, bool liked);
  void Bind(Mirel_Button* button, void (SongItem::*handler)());
  KtvArea* Area() const;
  bool bound_ = false;
};

}  // namespace mirel
