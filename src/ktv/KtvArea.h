#pragma once
// The karaoke area: the front door of src/ktv. src/app/ makes one with the portal's context,
// registers it (PortalContext::SetArea, the stack's AreaOperations) and sets its route on the
// stack for the karaoke kind. Everything that opens a karaoke page goes through it, and it keeps
// the karaoke state the pages share:
//
//   - the karaoke home (kPageKtvList) and its categories, through its route (Route(stack));
//   - a song: its record, then OnKtvIconClick (the karaoke player with the song's playable
//     address); the next song of the player's chain asks for its address the same way
//     (ResolveAddress, the one place that decides between the song's own media and the host);
//   - the KTV search page (ShowSearchKTV), a fresh request desk (Show_UIShipindg) and a fresh
//     singer page (OpenSinger, ShowSinger) on every opening;
//   - the requests that put songs on the request list (TrackSongRequest): while one is out
//     isRequestMusic holds, and requestMusicOver runs its one-shot actions once all have ended;
//   - the request desk's counters (musicCount), written here only (RefreshSongCount, CountLike);
//   - the reading of lyric files (lyricWorker, lyricMaxBytes) for the lyric wheels.
//
// The area reaches its pages by their type; a page that is not on the table (or not of its
// type) is answered with the stack's notice. Requests that open pages go out for the stack's
// route owner, so a reply that comes after the user left ("return", "home") opens nothing.
//
//   auto* ktv = PortalOf(*this).Area<KtvArea>();
//   if (ktv) ktv->PlaySong(songId, title);

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ReplyHandle.h"
#include "platform/time/TimerService.h"
#include "services/ktv/MusicCount.h"
#include "services/ktv/SingerContents.h"
#include "platform/scene/Handle.h"
#include "shell/AreaOperations.h"

namespace mirel {

class Behaviour;
class ContentRoute;
class Data_Ktv;
class Node;
class PictureDecoder;
class PortalContext;
class Text;
class UI_BasePanel;
class UI_KtvPanel;
class UIManager;

class KtvArea : public KtvOperations {
 public:
  static inline const std::string kCannotPlay = "该歌曲暂时无法播放";
  static constexpr size_t kDefaultLyricMaxBytes = size_t{1} << 20;
  static constexpr float kFlySeconds = 1.0f;

  explicit KtvArea(PortalContext& portal);
  ~KtvArea() override;
  KtvArea(const KtvArea&) = delete;
  KtvArea& operator=(const KtvArea&) = delete;

  // The route of the karaoke kind for `stack` (UIManager::SetContentRoute); made on the first call.
  ContentRoute* Route(UIManager& stack);

  // ---- the operations the stack forwards --------------------------------------------------------
  // The karaoke player with the song (its watch record sent while a user is logged in), once
  // its playable address is known (ResolveAddress); an address that could not be had opens no
  // empty player: the glasses say so.
  void OnKtvIconClick(const std::shared_ptr<Data_Ktv>& song) override;
  void RecodeKTVHistory(const std::shared_ptr<Data_Ktv>& song) override;
  void ShowSearchKTV() override;
  // A fresh request desk: a new copy of the table's desk row, or of the template `ui_Shipindg`
  // under the stack's Root_NormalPanel when the table has none; pushed.
  void Show_UIShipindg() override;

  // The continuation of the last karaoke selection (asked again, it asks for the address again),
  // and that song's numeric id (0 when its id is not a number).
  std::function<void()> KTV_Action;
  int musicId = 0;
  // The KTV search page (the table's, found the first time it is shown) and the template of the
  // request desk for a table without its row.
  Weak<UI_BasePanel> ui_SearchKTV;
  NodeRef ui_Shipindg;

  // ---- the playable address ---------------------------------------------------------------------
  // The one decision for the first song and the next one: `channel` "2" plays `media` as it is;
  // any other asks the host to resolve `media` for `owner`. `play` gets the address; `failed`
  // runs when the host answered with none.
  void ResolveAddress(const TaskOwnerPtr& owner, const std::shared_ptr<Data_Ktv>& song, const std::string& media,
                      const std::string& channel, std::function<void(const std::string& address)> play,
                      std::function<void()> failed);

  // ---- the pages ---------------------------------------------------------------------------------
  // Loads a new copy of the table row `id` and pushes it; null (logged) without a stack or when
  // it does not load.
  UI_BasePanel* OpenFresh(const char* id);
  // A fresh singer page for `data`; a null reply opens nothing.
  void OpenSinger(const JsonDataDecode::SingerContentsPtr& data);
  // Asks for the singer `code` for `owner` and opens the singer page with the reply.
  ReplyHandle ShowSinger(const TaskOwnerPtr& owner, const std::string& code);
  // The song `songId` in the karaoke player: its record, then OnKtvIconClick. A second tap on
  // the same song while its record is on the way does nothing; another song replaces it.
  void PlaySong(int songId, const std::string& name = "");
  // The fly-to marker of a song added to the request list: a copy of `marker` starts at `from`
  // and moves in kFlySeconds to `badge`; when it arrives it is destroyed and the number of
  // `badgeText` (0 when it is not a number) grows by 1. Without a marker or a badge the number
  // grows at once.
  static void FlyToBadge(Behaviour& page, const Node* marker, const Node& from, const Node* badge, Text* badgeText);

  // ---- the request list --------------------------------------------------------------------------
  // True while a request that adds songs to the request list is in flight (TrackSongRequest).
  // A page that reads the waiting list then registers a one-shot action on requestMusicOver,
  // which runs once every such request has ended (answered, failed or cancelled), so the list
  // it reads holds the songs just added.
  bool isRequestMusic = false;
  struct OneShotActions {
    void Add(std::function<void()> action) { actions.push_back(std::move(action)); }
    std::vector<std::function<void()>> actions;
  } requestMusicOver;
  // Watches `request`; the caller keeps the handle that may cancel it.
  ReplyHandle TrackSongRequest(ReplyHandle request);
  void TrackSongRequest(ReplyObserver request);

  // ---- the counters ------------------------------------------------------------------------------
  // The request desk's counters as the server last gave them.
  JsonDataDecode::MusicCount musicCount;
  // Asks for the counters for `owner`; on the reply they are kept and `shown` runs (with the
  // counters kept before when the reply did not decode). A reply for an owner gone calls nothing
  // and keeps nothing.
  ReplyHandle RefreshSongCount(const TaskOwnerPtr& owner, std::function<void(const JsonDataDecode::MusicCount&)> shown);
  // A like changed on a page that shows no counters: the liked count follows it.
  void CountLike(bool liked) { musicCount.likeNum += liked ? 1 : -1; }

  // ---- lyric files (set by src/app/) -------------------------------------------------------------
  // The workers that read and parse lyric files off the frame (null: read at once) and the
  // largest file read.
  PictureDecoder* lyricWorker = nullptr;
  size_t lyricMaxBytes = kDefaultLyricMaxBytes;

 private:
  class Route_;
  void OpenContent(const std::string& songId, bool tellStack);
  void OpenPlayer(const std::shared_ptr<Data_Ktv>& song);
  void CheckSongRequests();
  bool LoggedIn() const;

  PortalContext& portal_;
  std::unique_ptr<Route_> route_;
  std::vector<ReplyObserver> songRequests_;
  TimerHandle songRequestWatch_;
  TaskOwnerPtr owner_ = std::make_shared<TaskOwner>();
  // The song whose record is on the way (PlaySong), and its request.
  std::string opening_;
  ReplyHandle openingReply_;
};

}  // namespace mirel
