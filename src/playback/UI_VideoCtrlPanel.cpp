/*
 * Drives the controls over a playing video and keeps them in step with the player. Commands such
 * as play, pause, seek and speed go from here to the player, while its state comes back in two
 * ways: events arrive through a listener held from OnEnable to OnDisable, and time and loading
 * state are polled in Update. LockRay ties playback to the idle rule of the base class: a pause
 * sets it, so the overlay stays up, and playing clears it. A start position passed to PlayVideo
 * waits in pendingSeek_ until the player reports the media as opened.
 */
#include "playback/UI_VideoCtrlPanel.h"

#include "core/PortalContext.h"
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "input/MirelRaycaster.h"
#include "input/UI_TouchPad.h"
#include "platform/log/Log.h"
#include "platform/media/MediaDevices.h"
#include "platform/scene/Node.h"
#include "playback/UI_LockScreenPanel.h"
#include "playback/UI_MySlider.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

void UI_VideoCtrlPanel::DeclareFields(Fields<UI_VideoCtrlPanel> f) {
  // The base fields go through the same call, so a layout can bind textTimeDuration, contents and
  // hideTime on this panel too.
  VideoOverlay::DeclareFields(f);
  f.Field("mProcessSlider", &UI_VideoCtrlPanel::mProcessSlider)
      .Field("sliderTime", &UI_VideoCtrlPanel::sliderTime)
      .Field("showMoreButton", &UI_VideoCtrlPanel::showMoreButton)
      .Field("playButton", &UI_VideoCtrlPanel::playButton)
      .Field("pauseButton", &UI_VideoCtrlPanel::pauseButton)
      .Field("nextButton", &UI_VideoCtrlPanel::nextButton)
      .Field("speedScalePanel", &UI_VideoCtrlPanel::speedScalePanel)
      .Field("boradObj", &UI_VideoCtrlPanel::boradObj)
      .Field("boardCloseButton", &UI_VideoCtrlPanel::boardCloseButton)
      .Field("lockButton", &UI_VideoCtrlPanel::lockButton)
      .Field("Tex_FilmName", &UI_VideoCtrlPanel::Tex_FilmName)
      .Field("titleBar", &UI_VideoCtrlPanel::titleBar)
      .Field("loadingPanel", &UI_VideoCtrlPanel::loadingPanel)
      .Field("Speeds", &UI_VideoCtrlPanel::Speeds)
      .Field("m_SpeedScalBtns", &UI_VideoCtrlPanel::m_SpeedScalBtns)
      .Field("currentSpeedScale", &UI_VideoCtrlPanel::currentSpeedScale);
}

// ---- derived values ------------------------------------------------------------------------

float UI_VideoCtrlPanel::CurrentTime() const {
  const VideoPlayer* player = const_cast<UI_VideoCtrlPanel*>(this)->Player();
  if (!player) return 0;
  const double duration = player->DurationSeconds();
  // Written as a negated comparison so that a NaN duration also gives 0 and never reaches the
  // division. At 30 s of 120 s the result is 0.25.
  if (!(duration > 0)) return 0;
  return static_cast<float>(std::clamp(player->CurrentTimeSeconds() / duration, 0.0, 1.0));
}

std::string UI_VideoCtrlPanel::FormatProcess(float fraction) { return fmt::format("{:.2f}%", fraction * 100.0f); }

std::string UI_VideoCtrlPanel::ProcessString() const { return FormatProcess(CurrentTime()); }

MediaTimeRange UI_VideoCtrlPanel::TimelineRange(double duration, const std::vector<MediaTimeRange>& seekable) {
  // A negative or NaN duration fails this test as well and is treated like a live stream.
  if (duration >= 0 && duration < kLiveDuration) return {0, duration};
  // A live stream: the span of its seekable ranges.
  if (seekable.empty()) return {0, 0};
  double start = seekable.front().start;
  double end = seekable.front().start + seekable.front().duration;
  // Takes the earliest start and the latest end, so the ranges may come in any order and gaps
  // between them are counted in. Ranges (100, 50) and (140, 30) end at 150 and 170, which gives
  // (100, 70).
  for (const MediaTimeRange& r : seekable) {
    start = std::min(start, r.start);
    end = std::max(end, r.start + r.duration);
  }
  return {start, end - start};
}

MediaTimeRange UI_VideoCtrlPanel::GetTimelineRange() const {
  const VideoPlayer* player = const_cast<UI_VideoCtrlPanel*>(this)->Player();
  if (!player) return {0, 0};
  return TimelineRange(player->DurationSeconds(), player->SeekableRanges());
}

// ---- life ----------------------------------------------------------------------------------

VideoPlayer* UI_VideoCtrlPanel::Player() {
  // Looked up on first use and then kept, so a player set by code before that wins. The result is
  // null while the context has no media, so callers have to check it. The const getters cast
  // constness away because this call may fill the cache.
  if (!mediaPlayer && PortalOf(*this).media) mediaPlayer = &PortalOf(*this).media->Player();
  return mediaPlayer;
}

void UI_VideoCtrlPanel::Show(const NodeRef& node, bool show) {
  if (Node* n = node.Get()) n->SetActive(show);
}

void UI_VideoCtrlPanel::BindButton(const NodeRef& node, std::function<void()> action) {
  Node* n = node.Get();
  if (!n) return;
  auto* button = n->GetComponent<BasePointerHandler>();
  // Inactive children are searched too, because a button that is hidden at start must still get
  // its action. A node without a handler is skipped silently.
  if (!button) button = n->GetComponentInChildren<BasePointerHandler>(Inactive::Include);
  if (!button) return;
  button->OnClickEvent.Add(this, [action = std::move(action)](Vec2) { action(); });
}

void UI_VideoCtrlPanel::Awake() { VideoOverlay::Awake(); }

void UI_VideoCtrlPanel::Start() {
  if (UI_MySlider* slider = mProcessSlider.Get()) {
    slider->OnPointUpEvent.Add(this, [] { Log::Debug("OnSliderPointUp"); });
  }
  // A nextBtn that was set beforehand is kept. OnPlayStateChanged needs it to start the next
  // episode.
  if (Node* next = nextButton.Get(); next && !nextBtn) {
    nextBtn = next->GetComponent<Mirel_Button>();
    if (!nextBtn) nextBtn = next->GetComponentInChildren<Mirel_Button>(Inactive::Include);
  }
  BindButton(playButton, [this] { MediaPlay(); });
  BindButton(pauseButton, [this] { MediaPause(); });
  BindButton(boardCloseButton, [this] { OnCloseBoardClick(); });
  BindButton(lockButton, [this] { ManualLock(); });
}

void UI_VideoCtrlPanel::OnEnable() {
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) {
    ray->IsLockScreen = false;  // cursor mode: the finger steers the cursor
    ray->ShowORHideNewCursor(true);
    ray->OnReturnPanelChanged(true);
  }
  if (VideoPlayer* player = Player()) {
    // The player is remembered along with the listener id because mediaPlayer is public and may be
    // changed in the meantime; the id must be given back to the player that issued it.
    listenedPlayer_ = player;
    listener_ = player->AddListener([this](MediaPlayerEvent e, int code) { OnPlayStateChanged(e, code); });
  }
}

void UI_VideoCtrlPanel::OnDisable() {
  // Left while the phone is locked (the back key): the lock screen goes with the video, else it
  // would stay over the phone and put the browsing pages into cursor mode when unlocked.
  ReleaseLock();
  if (PortalOf(*this).stack) PortalOf(*this).stack->isClickFilm = false;
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) {
    ray->IsLockScreen = true;
    ray->ShowORHideNewCursor(false);
    ray->OnReturnPanelChanged(false);
  }
  if (PortalOf(*this).stack) {
    if (UI_ReturnPanel* menu = PortalOf(*this).stack->M_ReturnPanel.Get()) {
      if (MirelRaycaster* ray = PortalOf(*this).raycaster) {
        ray->RemoveListen(menu);
        ray->RegisterListen(menu);
      }
    }
  }
  if (listenedPlayer_ && listener_) listenedPlayer_->RemoveListener(listener_);
  listenedPlayer_ = nullptr;
  listener_ = 0;
  // A single tap still waiting for its double-tap time would otherwise show or hide the overlay of
  // a panel that has been left.
  oneClick_.Cancel();
}

// OnDisable clears both fields, so after it this does nothing; the listener captures this and must
// not outlive the panel.
void UI_VideoCtrlPanel::OnDestroy() {
  if (listenedPlayer_ && listener_) listenedPlayer_->RemoveListener(listener_);
  listenedPlayer_ = nullptr;
  listener_ = 0;
}

void UI_VideoCtrlPanel::Update(float dt) {
  IdleStep(dt, LockRay);
  TimeStep();
  if (Node* loading = loadingPanel.Get()) {
    VideoPlayer* player = Player();
    // Waiting means that an address is set but the player has no media info yet. The node is only
    // switched when this changes, not on every frame.
    const bool waiting = player && !player->MediaPath().empty() && !player->HasMediaInfo();
    if (loading->ActiveSelf() != waiting) loading->SetActive(waiting);
  }
}

void UI_VideoCtrlPanel::TimeStep() {
  VideoPlayer* player = Player();
  if (!player || !player->HasMediaInfo()) return;
  const MediaTimeRange range = GetTimelineRange();
  // Time is measured from the start of the range, which matters for live streams. With a range of
  // (100, 70) and the player at 135, the text reads "00:35 / 01:10" and the fill is 0.5.
  const double now = player->CurrentTimeSeconds() - range.start;
  if (Text* text = textTimeDuration.Get()) {
    std::string shown = FormatTime(now) + " / " + FormatTime(range.duration);
    // The text has whole seconds only, so most frames leave the Text untouched. Without a Text the
    // string is still kept for TimeText.
    if (shown != timeText_) {
      timeText_ = std::move(shown);
      text->text = timeText_;
    }
  } else {
    timeText_ = FormatTime(now) + " / " + FormatTime(range.duration);
  }
  sliderValue_ = range.duration > 0 ? static_cast<float>(std::clamp(now / range.duration, 0.0, 1.0)) : 0.0f;
  if (Image* fill = sliderTime.Get()) fill->fillAmount = sliderValue_;
}

// ---- operations ----------------------------------------------------------------------------

bool UI_VideoCtrlPanel::PlayVideo(const std::string& url, int content, bool lastone, float process) {
  // Comes first because it also resets the idle count, LockRay and the buttons. If the address is
  // open already, this is all that happens to the player: it resumes, and `process` is not used.
  MediaPlay();
  VideoPlayer* player = Player();
  bool opened = true;
  if (player && player->MediaPath() != url) {
    player->Stop();
    opened = player->OpenMedia(url, /*autoPlay=*/true);
    if (!opened) {
      if (OnCannotPlay) OnCannotPlay(player->ErrorText().empty() ? "refused" : player->ErrorText());
      Log::Error("UI_VideoCtrlPanel: the address \"{}\" cannot be played: {}", url,
                 player->ErrorText().empty() ? "refused" : player->ErrorText());
    } else if (process != 0) {
      // The duration is known once the media has loaded: seek then.
      Log::Debug("duration {}", player->DurationSeconds());
      pendingSeek_ = process;
    }
  } else if (!player) {
    Log::Error("UI_VideoCtrlPanel: no video player; \"{}\" is not played", url);
    opened = false;
  }
  Log::Debug("Show Name{}", FilmName);
  ShowTitle();
  Show(showMoreButton, content != 1);
  // The next button's visibility is more than looks: OnPlayStateChanged goes on to another episode
  // only while the button is active. The title and buttons are updated even when opening failed.
  if (content == 1 || lastone) {
    Show(nextButton, false);
    UiChanged();
  } else {
    Show(nextButton, true);
  }
  return opened;
}

void UI_VideoCtrlPanel::ShowTitle() {
  if (Text* title = Tex_FilmName.Get()) title->text = FilmName;
  Show(titleBar, !FilmName.empty());
}

void UI_VideoCtrlPanel::OnFullScreenClick(const std::string&, int content, bool lastone) {
  ShowTitle();
  Show(showMoreButton, content != 1);
  Show(nextButton, !(content == 1 || lastone));
}

void UI_VideoCtrlPanel::HideNextButton() { Show(nextButton, false); }

void UI_VideoCtrlPanel::MediaPlay() {
  lostTime = 0;
  LockRay = false;
  Show(playButton, false);
  Show(boradObj, false);
  Show(pauseButton, true);
  if (VideoPlayer* player = Player()) player->Play();
  UiChanged();
}

void UI_VideoCtrlPanel::MediaPause() {
  lostTime = 0;
  // Holds the idle count at 0, so a paused video neither hides its controls nor locks the phone.
  // MediaPlay lifts this again.
  LockRay = true;
  Show(playButton, true);
  Show(boradObj, true);
  Show(pauseButton, false);
  if (VideoPlayer* player = Player()) player->Pause();
  UiChanged();
}

void UI_VideoCtrlPanel::MediaStop() {
  lostTime = 0;
  if (VideoPlayer* player = Player()) player->Stop();
}

void UI_VideoCtrlPanel::Active() {
  GetNode().SetActive(true);
  ShowCtrlPanel();
}

void UI_VideoCtrlPanel::UnActive() {
  MediaStop();
  currentSpeedScale = 1;
  // Index 1 is 1.0 in the default Speeds, so a speed chosen for one video does not carry over to
  // the next.
  OnSpeedScaleClick(1);
  GetNode().SetActive(false);
  ShowIcon(true);
  LockRay = false;
  // Raised last, so listeners find the player stopped and the node already inactive.
  OnPanelExitEvent.Raise();
}

// Pausing also brings up the overlay, while resuming leaves it as it is. The tap count goes back
// to 0 so that the next tap counts as a first one.
void UI_VideoCtrlPanel::OnDoubleClick() {
  clickIndex = 0;
  VideoPlayer* player = Player();
  if (player && player->IsPlaying()) {
    MediaPause();
    ShowCtrlPanel();
  } else {
    MediaPlay();
  }
}

void UI_VideoCtrlPanel::ShowCtrlPanel() {
  Log::Debug("单击了");
  clickIndex = 0;
  if (!contentIsShow) {
    contentIsShow = true;
    ShowContents();
    ShowIcon(true);
  } else {
    // The overlay is up already, so only its idle time starts again.
    lostTime = 0;
  }
}

void UI_VideoCtrlPanel::HideCtrlPanel() {
  lostTime = 0;
  clickIndex = 0;
  // Cleared before the fade ends, so a tap during the fade shows the overlay again. UiChanged
  // waits for the end of the fade, when the group is inactive.
  contentIsShow = false;
  ShowIcon(false);
  FadeOutContents([this] { UiChanged(); });
}

void UI_VideoCtrlPanel::OnShowSpeedScaleClick(bool isShow) {
  // currentSpeedScale is bound from the layout and the button list may be shorter than Speeds,
  // hence the range check before indexing.
  if (isShow && currentSpeedScale >= 0 && currentSpeedScale < static_cast<int>(m_SpeedScalBtns.size())) {
    if (Mirel_Button* b = m_SpeedScalBtns[static_cast<size_t>(currentSpeedScale)].Get()) b->OnFocus(true);
  }
  Show(speedScalePanel, isShow);
}

// `index` is a position in Speeds, not a rate: with the defaults, 2 plays at 1.25. A bad index
// changes nothing, and the loop leaves at most one button focused.
void UI_VideoCtrlPanel::OnSpeedScaleClick(int index) {
  if (index < 0 || index >= static_cast<int>(Speeds.size())) {
    Log::Error("UI_VideoCtrlPanel: no speed {} among {} speeds", index, Speeds.size());
    return;
  }
  currentSpeedScale = index;
  for (size_t i = 0; i < m_SpeedScalBtns.size(); ++i) {
    if (Mirel_Button* b = m_SpeedScalBtns[i].Get()) b->OnFocus(static_cast<int>(i) == index);
  }
  if (VideoPlayer* player = Player()) player->SetPlaybackRate(Speeds[static_cast<size_t>(index)]);
}

void UI_VideoCtrlPanel::OnCloseBoardClick() {
  Show(boradObj, false);
  UiChanged();
}

void UI_VideoCtrlPanel::ManualLock() {
  Log::Debug("111111");
  HideCtrlPanel();
  RaiseLock();
}

void UI_VideoCtrlPanel::SeekToFraction(float fraction) {
  VideoPlayer* player = Player();
  if (!player || !player->HasMediaInfo()) return;
  const MediaTimeRange range = GetTimelineRange();
  // The range start is added back, the reverse of TimeStep: 0.5 of (100, 70) seeks to 135.
  // Fractions outside 0..1 land on the nearest end.
  player->Seek(range.start + std::clamp(fraction, 0.0f, 1.0f) * range.duration);
}

void UI_VideoCtrlPanel::OnPlayStateChanged(MediaPlayerEvent event, int) {
  if (event == MediaPlayerEvent::Opened && pendingSeek_ != 0) {
    // A fraction needs the duration, which is why this waits for Opened: 0.25 of 1200 s seeks to
    // 300 s. Clearing it afterwards keeps later openings from jumping.
    if (VideoPlayer* player = Player()) player->Seek(player->DurationSeconds() * pendingSeek_);
    pendingSeek_ = 0;
    return;
  }
  if (event == MediaPlayerEvent::Error) {
    VideoPlayer* player = Player();
    const std::string why = player && !player->ErrorText().empty() ? player->ErrorText() : "unknown error";
    Log::Error("UI_VideoCtrlPanel: playback failed: {}", why);
    if (OnCannotPlay) OnCannotPlay(why);
    return;
  }
  if (event != MediaPlayerEvent::FinishedPlaying) return;
  // Reported before any rewind or media change, since CurrentTime reads the player's position at
  // this moment.
  if (OnFinishedPlayingEvent) OnFinishedPlayingEvent(CurrentTime());
  Log::Debug("当前视频播放完毕了!!");
  Node* next = nextButton.Get();
  if (next && next->ActiveSelf() && nextBtn) {
    // The next episode replaces the media, so the one that ended is not rewound first: the
    // next-episode step records the episode left at its real progress, not at 0.
    nextBtn->OnClickEvent.Raise(Vec2{0, 0});
    MediaPlay();
    return;
  }
  if (VideoPlayer* player = Player()) player->Rewind();
  MediaPause();
}

void UI_VideoCtrlPanel::ShowIcon(bool show) {
  // A hook set by code replaces the raycaster call instead of adding to it. With neither present
  // nothing happens; UiChanged follows the same rule.
  if (showRayIcon) {
    showRayIcon(show);
  } else if (PortalOf(*this).raycaster) {
    PortalOf(*this).raycaster->ShowRayIcon(show);
  }
}

void UI_VideoCtrlPanel::UiChanged() {
  if (onUiChanged) {
    onUiChanged();
  } else if (PortalOf(*this).raycaster) {
    PortalOf(*this).raycaster->OnUiChanged();
  }
}

}  // namespace mirel
