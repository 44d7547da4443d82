/*
 * Opens karaoke songs and pages on the portal's panel stack and keeps the state the karaoke pages
 * share. A song goes through a fixed chain: its record is fetched, OnKtvIconClick resolves a
 * playable address, and OpenPlayer notes it in the history, fills the player and shows it. Replies
 * arrive later, so the steps look up the stack again and stop if it is gone. Song requests are
 * watched together, and the actions waiting on them run once none is pending.
 */
#include "ktv/KtvArea.h"

#include <charconv>

#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "ktv/UI_KtvPanel.h"
#include "ktv/UI_SingerContents.h"
#include "platform/log/Log.h"
#include "platform/scene/Text.h"
#include "platform/tween/TweenService.h"
#include "services/BaseAsset.h"
#include "services/Data_Ktv.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "shell/ListAreaRoute.h"
#include "shell/PageLoader.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"
#include "shell/WatchRecordCall.h"

namespace mirel {

using K = DataHeader_NewKTV;

// The karaoke kind's route: the karaoke home and its categories as every category list opens
// them, and one record, whose song opens in the player.
class KtvArea::Route_ : public ListAreaRoute {
 public:
  Route_(KtvArea& area, UIManager& stack)
      : ListAreaRoute(stack, AssetType::KTV, kPageKtvList, "K歌",
                      {.categories =
                           [](const TaskOwnerPtr& owner, KindsCallback done) {
                             return DataHandler_Ktv::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                           },
                       .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                   MaybeKindsCallback done) { return DataHandler_Ktv::GetKtvArea(owner, id, std::move(done)); },
                       .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                       MaybeAssetsCallback done) { return DataHandler_Ktv::GetKtvRecommend(owner, id, std::move(done)); },
                       .withoutTargetId = true}),
        area_(area) {}

  // The route's selections go through the same song chain as PlaySong, but the stack tracks the
  // reply, so openingReply_ and opening_ stay untouched.
  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override {
    if (asset) area_.OpenContent(asset->contentId, /*tellStack=*/true);
  }

  UIManager& Stack() const { return manager_; }

 private:
  KtvArea& area_;
};

KtvArea::KtvArea(PortalContext& portal) : portal_(portal) {}

// The callbacks of both capture this area, so they are cancelled before it goes. The portal's
// entry is cleared only if it still names this area, which leaves a successor in place.
KtvArea::~KtvArea() {
  songRequestWatch_.Cancel();
  openingReply_.Cancel();
  if (portal_.Area<KtvArea>() == this) portal_.SetArea<KtvArea>(nullptr);
}

// One route is kept and reused for the same stack. Asking with another stack replaces it, so a
// pointer obtained earlier must not be used after that.
ContentRoute* KtvArea::Route(UIManager& stack) {
  if (!route_ || &route_->Stack() != &stack) route_ = std::make_unique<Route_>(*this, stack);
  return route_.get();
}

bool KtvArea::LoggedIn() const { return portal_.game && portal_.game->IsLogined(); }

// ---- a song ----------------------------------------------------------------------------------------

void KtvArea::OpenContent(const std::string& songId, bool tellStack) {
  UIManager* stack = portal_.stack;
  if (!stack) {
    Log::Error("karaoke: no panel stack to open the song {} on", songId);
    return;
  }
  // The request belongs to the stack's route owner, while the callback works on this area.
  ReplyHandle reply = DataHandler_Ktv::GetKtvContent(stack->RouteOwner(), songId,
                                                     [this](const Data_KtvPtr& song) { OnKtvIconClick(song); });
  if (tellStack) {
    // A selection through the stack: it knows what is opening (one selection opens one page).
    stack->TrackOpening(reply);
    return;
  }
  openingReply_ = std::move(reply);
  opening_ = songId;
}

// opening_ means something only while openingReply_ is pending, so that is checked first. With
// song 12 on its way, a second tap on 12 is ignored, and a tap on 15 cancels 12 and fetches 15.
void KtvArea::PlaySong(int songId, const std::string& name) {
  const std::string id = std::to_string(songId);
  // A newer song replaces the one whose record is still on the way; the same song tapped again
  // while its record is on the way is not asked for twice.
  if (openingReply_.Pending()) {
    if (opening_ == id) {
      Log::Info("karaoke: {} ({}) is already opening", name, id);
      return;
    }
    openingReply_.Cancel();
  }
  Log::Info("karaoke: sing {} ({})", name, id);
  OpenContent(id, /*tellStack=*/false);
}

void KtvArea::OnKtvIconClick(const std::shared_ptr<Data_Ktv>& song) {
  if (!song) return;
  int id = 0;
  auto [end, ec] = std::from_chars(song->Id.data(), song->Id.data() + song->Id.size(), id);
  // The whole id must be a number that fits an int: "123" gives 123, while "12a", an empty id or
  // one too large gives 0.
  musicId = ec == std::errc() && end == song->Id.data() + song->Id.size() ? id : 0;
  // Kept in a member as well as run at once; the captured pointer keeps the song alive as long as
  // the action is held.
  KTV_Action = [this, song] {
    UIManager* stack = portal_.stack;
    if (!stack) {
      Log::Error("karaoke: no panel stack to play {} on", song->Name);
      return;
    }
    ResolveAddress(
        stack->RouteOwner(), song, song->ContentUrl, song->channelType,
        [this, song](const std::string& address) {
          // Stored in the record before the player opens, because OpenPlayer hands over only the
          // song.
          song->ContentUrl = address;
          OpenPlayer(song);
        },
        [this, song] {
          // Playing without an address would open a silent, empty player.
          Log::Error("karaoke: no playable address for the song {}", song->Name);
          if (portal_.stack) portal_.stack->ShowNotice(kCannotPlay);
        });
  };
  KTV_Action();
}

// Calls `play` with an address or `failed` without one. For channel "2" `play` runs before this
// returns; otherwise the host's answer decides. `play` must be callable, while `failed` may be
// empty.
void KtvArea::ResolveAddress(const TaskOwnerPtr& owner, const Data_KtvPtr& song, const std::string& media,
                             const std::string& channel, std::function<void(const std::string&)> play,
                             std::function<void()> failed) {
  if (channel == "2") {
    // The song's media plays as it is.
    play(media);
    return;
  }
  UIManager* stack = portal_.stack;
  if (!stack) {
    Log::Error("karaoke: no host to resolve the address of {}", song ? song->Name : media);
    if (failed) failed();
    return;
  }
  stack->Host().GetVideoUrl(owner, media, song ? song->Name : std::string(),
                            [play = std::move(play), failed = std::move(failed)](const std::optional<std::string>& address) {
                              // An empty address counts as a failure, just like a missing one.
                              if (!address || address->empty()) {
                                if (failed) failed();
                                return;
                              }
                              play(*address);
                            });
}

// The player gets its song before the page is shown, so it never appears without one.
void KtvArea::OpenPlayer(const Data_KtvPtr& song) {
  UIManager* stack = portal_.stack;
  if (!stack) return;
  RecodeKTVHistory(song);
  UI_BasePanel* page = nullptr;
  auto* player = stack->PageTarget<UI_KtvPanel>(kPageKtvPlayer, "K歌播放", &page);
  if (!player) return;
  player->Init(song);
  stack->ShowPanel(page);
}

// Nothing is recorded for a user who is not logged in.
void KtvArea::RecodeKTVHistory(const Data_KtvPtr& song) {
  if (!LoggedIn() || !song) return;
  Log::Info("刷新KTV记录");
  AddWatchRecordCall(song->Id, 0, "0%", AssetType::KTV);
}

// ---- the pages -------------------------------------------------------------------------------------

void KtvArea::ShowSearchKTV() {
  UIManager* stack = portal_.stack;
  if (!stack) {
    Log::Error("karaoke: no panel stack to open the KTV search page on");
    return;
  }
  UI_BasePanel* page = ui_SearchKTV.Get();
  if (!page || page->IsDestroyed()) {
    page = stack->Pages() && stack->Pages()->Find(kPageKtvSearch) ? stack->PreparePage(kPageKtvSearch) : nullptr;
    ui_SearchKTV = page;
  }
  if (!page) {
    Log::Error("karaoke: there is no KTV search page to open");
    return;
  }
  stack->ShowPanel(page);
}

// Returns null without a stack, so callers must check the page before using it.
UI_BasePanel* KtvArea::OpenFresh(const char* id) {
  if (!portal_.stack) {
    Log::Error("karaoke: no panel stack to open \"{}\" from", id);
    return nullptr;
  }
  return portal_.stack->OpenFreshPage(id);
}

// The desk comes from the page table when it has a row for it; otherwise the template node is
// copied under the stack's normal panel root. Either way each call opens a new desk.
void KtvArea::Show_UIShipindg() {
  Log::Debug("显示点歌台界面");
  UIManager* stack = portal_.stack;
  if (!stack) {
    Log::Error("karaoke: no panel stack to open the request desk on");
    return;
  }
  if (stack->Pages() && stack->Pages()->Find(kPageKtvDesk)) {
    stack->OpenFreshPage(kPageKtvDesk);
    return;
  }
  Node* source = ui_Shipindg.Get();
  Node* parent = stack->GetRoot_NormalPanel();
  if (!source || !parent) {
    Log::Error("karaoke: the request desk needs its template and the stack's Root_NormalPanel");
    return;
  }
  Node* copy = Node::Instantiate(*source, parent);
  UI_BasePanel* page = copy ? copy->GetComponent<UI_BasePanel>() : nullptr;
  if (!page) {
    Log::Error("karaoke: the request desk template {} has no panel", source->Path());
    // The copy is already in the scene at this point, so it is removed again rather than left
    // there without a panel to control it.
    if (copy) copy->Destroy();
    return;
  }
  stack->ShowPanel(page);
}

// The data is checked before the page is opened, so a failed request does not leave an empty
// singer page on the stack.
void KtvArea::OpenSinger(const JsonDataDecode::SingerContentsPtr& data) {
  if (!data) {
    Log::Error("karaoke: no singer to show");
    return;
  }
  UI_BasePanel* page = OpenFresh(kPageKtvSinger);
  if (auto* singer = page ? dynamic_cast<UI_SingerContents*>(page) : nullptr) {
    singer->InitUI(data);
  } else if (page) {
    Log::Error("karaoke: the singer page row has no UI_SingerContents");
  }
}

// A reply without a singer is passed on too: OpenSinger logs it and opens nothing.
ReplyHandle KtvArea::ShowSinger(const TaskOwnerPtr& owner, const std::string& code) {
  return K::SingerContent(owner, [this](JsonDataDecode::SingerContentsPtr page) {
    if (page) Log::Debug("{}={}={}", page->id, page->name, page->musicList.size());
    OpenSinger(page);
  }, code);
}

// ---- the request list --------------------------------------------------------------------------------

ReplyHandle KtvArea::TrackSongRequest(ReplyHandle request) {
  TrackSongRequest(request.Observe());
  return request;
}

// One watch serves all requests: with three out, the first starts the timer and the others only
// join the list. A request that is already finished is ignored and does not raise isRequestMusic.
void KtvArea::TrackSongRequest(ReplyObserver request) {
  if (!request.Pending()) return;
  songRequests_.push_back(std::move(request));
  isRequestMusic = true;
  if (songRequestWatch_.Pending()) return;
  TimerService* timers = portal_.stack && portal_.stack->HasScene() ? portal_.stack->Services().timers : nullptr;
  if (!timers) {
    Log::Error("karaoke: no timers to watch the song requests; the waiting list is read at once");
    return;
  }
  // Looked at once a frame while requests are out.
  songRequestWatch_ = timers->Every(owner_, 0.0f, [this] { CheckSongRequests(); });
}

// Runs from the watch's timer. Requests leave the list once they are no longer pending, whatever
// their outcome, and the waiting actions run only when the last has gone.
void KtvArea::CheckSongRequests() {
  std::erase_if(songRequests_, [](const ReplyObserver& r) { return !r.Pending(); });
  if (!songRequests_.empty()) return;
  songRequestWatch_.Cancel();
  isRequestMusic = false;
  // The watch, the flag and the list are all reset before the actions run, so an action may track
  // a new request or add another action; that one waits for the next round instead of being lost.
  auto actions = std::move(requestMusicOver.actions);
  requestMusicOver.actions.clear();
  for (auto& action : actions)
    if (action) action();
}

// ---- the counters ------------------------------------------------------------------------------------

ReplyHandle KtvArea::RefreshSongCount(const TaskOwnerPtr& owner,
                                      std::function<void(const JsonDataDecode::MusicCount&)> shown) {
  return K::GetSongCount<JsonDataDecode::MusicCount>(owner, [this, shown = std::move(shown)](JsonDataDecode::MusicCountPtr count) {
    // A reply without a count leaves the last known numbers in place, and `shown` is called with
    // those.
    if (count) musicCount = *count;
    if (shown) shown(musicCount);
  });
}

// ---- the fly-to marker -------------------------------------------------------------------------------

namespace {
// Text that is not entirely a number counts as 0: "7" becomes "8", while an empty badge or "9+"
// becomes "1".
void CountUp(Text* badgeText) {
  if (!badgeText) return;
  int n = 0;
  const std::string& t = badgeText->text;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc() || end != t.data() + t.size()) n = 0;
  badgeText->text = std::to_string(n + 1);
}
}  // namespace

// The badge is raised when the marker arrives. If there is nothing to fly, no target or no tween
// service, it is raised at once, so the count does not depend on the animation.
void KtvArea::FlyToBadge(Behaviour& page, const Node* marker, const Node& from, const Node* badge, Text* badgeText) {
  TweenService* tweens = page.HasScene() ? page.Services().tweens : nullptr;
  if (!marker || !badge || !tweens) {
    CountUp(badgeText);
    return;
  }
  Node* fly = Node::Instantiate(*marker, &page.GetNode());
  if (!fly) {
    CountUp(badgeText);
    return;
  }
  // The copy is switched on explicitly, since the marker it is made from may be inactive.
  fly->SetActive(true);
  fly->SetAsLastSibling();
  fly->SetPosition(from.Position());
  // Handles rather than pointers go into the completion, because either node may be destroyed
  // during the flight; a handle then yields null and that step is skipped.
  NodeHandle flying = fly->Handle();
  NodeHandle text = badgeText ? badgeText->GetNode().Handle() : NodeHandle();
  // The page owns the tween, which ties the flight to the page it was started on.
  tweens->DOMove(fly, badge->Position(), kFlySeconds).SetOwner(page.Owner()).OnComplete([flying, text]() mutable {
    if (Node* n = flying.Get()) n->Destroy();
    if (Node* t = text.Get()) CountUp(t->GetComponent<Text>());
  });
}

}  // namespace mirel
