/*
 * Steers a karaoke song's playback from an overlay of buttons, taps and per-frame updates. Button
 * presses and double taps end in PlayVideoKTV or PauseVideoKTV, which drive the screen's player
 * and swap the two buttons. Showing the overlay requests the waiting list; the reply lands in
 * listData, which OnFinished, NextVideoKTV and ShowCannotPlay then consult. The front entry of
 * that list stands for the song now on the screen, and NextVideoKTV drops it to reach the one
 * behind it. The player is reached through screen_, so SetScreen has to come first: without it the
 * buttons still swap but nothing plays.
 */
#include "ktv/UI_VideoCtrlKtv.h"

#include <cmath>

#include "core/PortalContext.h"
#include "input/MirelRaycaster.h"
#include "ktv/KtvArea.h"
#include "ktv/UI_KtvPanel.h"
#include "platform/log/Log.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "shell/UIManager.h"

namespace mirel {

using namespace JsonDataDecode;
using K = DataHeader_NewKTV;

VideoPlayer* UI_VideoCtrlKtv::Player() const { return screen_ ? screen_->Player() : nullptr; }

MirelRaycaster* UI_VideoCtrlKtv::Ray() const { return PortalOf(*this).raycaster; }

// The handler holds the overlay weakly, so a click arriving after the overlay is gone does
// nothing. The raw pointer given to Add is only the key by which OnDestroy removes the handler. A
// button missing from the scene is skipped.
void UI_VideoCtrlKtv::Bind(Mirel_Button* button, void (UI_VideoCtrlKtv::*fn)()) {
  if (!button) return;
  Weak<UI_VideoCtrlKtv> self(this);
  button->OnClickEvent.Add(this, [self, fn](Vec2) {
    if (UI_VideoCtrlKtv* c = self.Get()) (c->*fn)();
  });
}

void UI_VideoCtrlKtv::Awake() {
  VideoOverlay::Awake();
  Bind(btnPlay.Get(), &UI_VideoCtrlKtv::MediaPause);  // shown while playing: pauses
  Bind(btnPause.Get(), &UI_VideoCtrlKtv::MediaPlay);  // shown while paused: plays
  Bind(btnReplay.Get(), &UI_VideoCtrlKtv::RePlay);
  Bind(btnOrder.Get(), &UI_VideoCtrlKtv::OpenOrder);
  Bind(btnNext.Get(), &UI_VideoCtrlKtv::NextVideoKTV);
  SetVisible(btnNext.Get(), false);
  HideMessage();
}

void UI_VideoCtrlKtv::OnDestroy() {
  // Has to name the same buttons as the Bind calls in Awake; one bound there but left out here
  // would keep its handler.
  for (Mirel_Button* b : {btnPlay.Get(), btnPause.Get(), btnReplay.Get(), btnOrder.Get(), btnNext.Get()})
    if (b) b->OnClickEvent.Remove(this);
}

void UI_VideoCtrlKtv::SetVisible(Mirel_Button* button, bool visible) {
  if (button) button->GetNode().SetActive(visible);
}

// ---- play and pause -------------------------------------------------------------------------------

void UI_VideoCtrlKtv::PlayVideoKTV() {
  if (VideoPlayer* p = Player()) p->Play();
  // The old button is hidden and the raycaster told before the new one appears, so the two are not
  // shown together during the swap.
  SetVisible(btnPause.Get(), false);
  if (MirelRaycaster* ray = Ray()) ray->OnUiChanged();
  SetVisible(btnPlay.Get(), true);
}

void UI_VideoCtrlKtv::PauseVideoKTV() {
  if (VideoPlayer* p = Player()) p->Pause();
  SetVisible(btnPlay.Get(), false);
  if (MirelRaycaster* ray = Ray()) ray->OnUiChanged();
  SetVisible(btnPause.Get(), true);
}

void UI_VideoCtrlKtv::MediaPlay() {
  lostTime = 0;
  PlayVideoKTV();
  if (MirelRaycaster* ray = Ray()) ray->OnUiChanged();
}

// Unlike PauseVideoKTV alone, this also restarts the idle time and tells the screen that the user
// asked for the pause, before the player stops.
void UI_VideoCtrlKtv::MediaPause() {
  lostTime = 0;
  if (screen_) screen_->OnUserPause();
  PauseVideoKTV();
  if (MirelRaycaster* ray = Ray()) ray->OnUiChanged();
}

void UI_VideoCtrlKtv::RePlay() {
  lostTime = 0;
  if (VideoPlayer* p = Player()) p->Rewind();
}

void UI_VideoCtrlKtv::OpenOrder() {
  if (MirelRaycaster* ray = Ray()) ray->IsLockScreen = true;
  if (KtvArea* ktv = PortalOf(*this).Area<KtvArea>()) {
    ktv->Show_UIShipindg();
  } else {
    Log::Error("UI_VideoCtrlKtv: no karaoke area to open the request desk");
  }
}

// ---- the overlay ----------------------------------------------------------------------------------

void UI_VideoCtrlKtv::Active() {
  GetNode().SetActive(true);
  screenIsLock = false;
  ShowCtrlPanel();
}

void UI_VideoCtrlKtv::UnActive() {
  ReleaseLock();
  // A single tap still waiting for its delay, or a fade still running, would otherwise act on an
  // overlay already put away.
  oneClick_.Cancel();
  fade_.Kill();
  if (UIManager* stack = PortalOf(*this).stack) stack->isClickFilm = false;
  LockCursor();
  GetNode().SetActive(false);
}

void UI_VideoCtrlKtv::LockCursor() {
  MirelRaycaster* ray = Ray();
  if (!ray) return;
  // Sent ahead of the ray mode check, so the raycaster hears that the panel closed in both modes;
  // only focus mode goes on to lock the screen and hide the cursor.
  ray->OnReturnPanelChanged(false);
  if (ray->isRayModel) return;
  ray->IsLockScreen = true;
  ray->ShowORHideNewCursor(false);
}

void UI_VideoCtrlKtv::ShowCtrlPanel() {
  contentIsShow = true;
  lostTime = 0;
  ShowContents();
  // The cursor steers the overlay's buttons.
  if (MirelRaycaster* ray = Ray()) {
    ray->IsLockScreen = false;
    ray->ShowORHideNewCursor(true);
    ray->OnReturnPanelChanged(true);
  }
  const bool playing = Player() && !Player()->IsPaused();
  // btnPlay stands for the playing state and is also the default while there is no player or no
  // media information. With media loaded and paused, all three tests are false, so btnPlay is
  // hidden and btnPause shown.
  SetVisible(btnPlay.Get(), playing || !Player() || !Player()->HasMediaInfo());
  // Derived from btnPlay's own active flag, so exactly one of the two is showing; without a
  // btnPlay, btnPause is shown.
  SetVisible(btnPause.Get(), !btnPlay || !btnPlay->GetNode().ActiveSelf());
  // The waiting list; while songs are being added to it, once they are.
  getSongListSucceed = false;
  // Blank rather than the old number until the reply arrives. listData keeps its old entries
  // meanwhile, but the cleared flag stops NextVideoKTV from using them.
  if (Text* t = textSongCount.Get()) t->text.clear();
  KtvArea* ktv = PortalOf(*this).Area<KtvArea>();
  if (ktv && ktv->isRequestMusic) {
    // Not a reply: the area runs its actions when the requests have ended, so the overlay may
    // be gone by then.
    Weak<UI_VideoCtrlKtv> self(this);
    ktv->requestMusicOver.Add([self] {
      if (UI_VideoCtrlKtv* overlay = self.Get()) overlay->RequestWaitingList();
    });
  } else {
    RequestWaitingList();
  }
}

void UI_VideoCtrlKtv::RequestWaitingList() {
  K::GetSongList<MusicClick>(Owner(), [this](auto list) { GetSongListClick(std::move(list)); }, K::kRequested);
}

void UI_VideoCtrlKtv::HideCtrlPanel() {
  contentIsShow = false;
  lostTime = 0;
  if (UIManager* stack = PortalOf(*this).stack) stack->isClickFilm = false;
  LockCursor();
  FadeOutContents();
}

void UI_VideoCtrlKtv::GetSongListClick(std::optional<std::vector<MusicClickPtr>> list) {
  listData = std::move(list);
  if (listData) {
    Log::Debug("获取已点数量>{}", listData->size());
    if (Text* t = textSongCount.Get()) t->text = std::to_string(listData->size());
  } else if (Text* t = textSongCount.Get()) {
    t->text = "0";
  }
  // Set after a failed request too: it means that a reply has arrived, not that there is a list.
  // Users of listData must still test it for a value.
  getSongListSucceed = true;
}

// ---- taps -----------------------------------------------------------------------------------------

void UI_VideoCtrlKtv::OnPanelClick() {
  lostTime = 0;
  VideoOverlay::OnPanelClick();
}

void UI_VideoCtrlKtv::OnDoubleClick() {
  clickIndex = 0;
  VideoPlayer* p = Player();
  // With no player this falls through to MediaPlay, which then only updates the buttons and the
  // idle time.
  if (p && !p->IsPaused()) {
    MediaPause();
  } else {
    MediaPlay();
  }
}

// ---- the end of a song ------------------------------------------------------------------------------

void UI_VideoCtrlKtv::OnFinished() {
  if (screen_) screen_->OnUserPause();  // the end: nothing is held to playing any more
  if (!listData || listData->empty()) {
    if (VideoPlayer* p = Player()) p->Pause();
    return;
  }
  NextVideoKTV();
}

void UI_VideoCtrlKtv::NextVideoKTV() {
  Log::Debug("切换至下一个ktv {} {}", getSongListSucceed, listData.has_value());
  if (!getSongListSucceed || !listData || listData->empty()) return;
  HideMessage();
  // Taken out before the erase, since its id is needed afterwards. With A, B and C waiting, A is
  // removed and marked sung, the count shows 2 and B plays; B stays at the front until the next
  // call removes it.
  const MusicClickPtr done = listData->front();
  listData->erase(listData->begin());
  if (Text* t = textSongCount.Get()) t->text = std::to_string(listData->size());
  // Marking the entry sung is routine; only a refusal is worth an error line.
  if (done)
    K::SetToSung(Owner(), [](bool ok) {
      if (ok) Log::Info("设置已唱>{}", ok);
      else Log::Error("设置已唱>{}", ok);
    }, done->id);
  // The last entry is still marked sung above, but there is no song to start after it.
  if (listData->empty()) return;
  const MusicClickPtr next = listData->front();
  if (!next) return;
  Log::Info("{}==>>{}", next->musicName, next->contentUrl);
  // The next song's own record, so its lyrics (not those of the song the screen opened with)
  // turn on the wheel; its media as the entry names it, its address as the area decides it.
  DataHandler_Ktv::GetKtvContent(Owner(), std::to_string(next->musicId), [this, next](Data_KtvPtr song) {
    if (!screen_) return;
    KtvArea* ktv = PortalOf(*this).Area<KtvArea>();
    if (!ktv) {
      Log::Error("UI_VideoCtrlKtv: no karaoke area to play the next song");
      ShowCannotPlay(UI_KtvPanel::kCannotPlay);
      return;
    }
    // Without a record the song can still play, using the name, address and channel carried by the
    // list entry.
    if (!song) song = std::make_shared<Data_Ktv>();
    if (song->Name.empty()) song->Name = next->musicName;
    const std::string media = !next->contentUrl.empty() ? next->contentUrl : song->ContentUrl;
    const std::string channel = !next->channelType.empty() ? next->channelType : song->channelType;
    ktv->ResolveAddress(
        Owner(), song, media, channel,
        [this, song](const std::string& address) {
          if (screen_) screen_->PlayNext(song, address);
        },
        [this] { ShowCannotPlay(UI_KtvPanel::kCannotPlay); });
  });
}

void UI_VideoCtrlKtv::ShowCannotPlay(const std::string& text) {
  if (Text* t = message.Get()) {
    t->text = text;
    t->GetNode().SetActive(true);
  }
  // The next waiting song, when there is one after the first.
  const bool next = listData && listData->size() > 1;
  // The front entry is the song that failed, so one entry alone leaves nothing to move on to; two
  // or more do.
  SetVisible(btnNext.Get(), next);
  if (!contentIsShow) ShowCtrlPanel();
}

void UI_VideoCtrlKtv::HideMessage() {
  if (Text* t = message.Get()) t->GetNode().SetActive(false);
  SetVisible(btnNext.Get(), false);
}

// ---- every frame ------------------------------------------------------------------------------------

void UI_VideoCtrlKtv::UpdateTime() {
  VideoPlayer* p = Player();
  if (!p || !p->HasMediaInfo()) return;
  double start = 0, length = p->DurationSeconds();
  // A stream's seekable range may not begin at zero, so times are counted from its start. With a
  // range starting at 30 and lasting 200 seconds, position 80 shows as 50 elapsed and fills a
  // quarter of the timeline.
  if (auto ranges = p->SeekableRanges(); !ranges.empty()) {
    start = ranges.front().start;
    length = ranges.front().duration;
  }
  const double elapsed = std::max(0.0, p->CurrentTimeSeconds() - start);
  if (Text* t = textTimeCurrent.Get()) t->text = FormatTime(elapsed);
  if (Text* t = textTimeDuration.Get()) t->text = FormatTime(length);
  if (screen_) screen_->PlayTime = static_cast<int>(std::nearbyint(elapsed));
  // An unknown or zero length gives an empty timeline instead of a division by zero, and the clamp
  // holds a position past the end at full.
  if (Image* s = slider.Get()) s->fillAmount = length > 0 ? static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0)) : 0.0f;
}

void UI_VideoCtrlKtv::CheckLockScreen(float dt) {
  // A cursor resting on a control that is not the overlay's is not idle.
  bool elsewhere = false;
  if (MirelRaycaster* ray = Ray()) {
    Node* at = ray->GetPointObject();
    // Pointing at nothing, at the overlay's own node or at one of its children leaves this false,
    // so the idle time is not held back on that account.
    elsewhere = at && at != &GetNode() && !at->IsDescendantOf(GetNode());
  }
  IdleStep(dt, elsewhere);
}

void UI_VideoCtrlKtv::Update(float dt) {
  UpdateTime();
  CheckLockScreen(dt);
}

}  // namespace mirel
