#pragma once
// The video control panel of films and episodes: it wraps the portal's shared video player and
// lays an overlay of controls over the picture (title, elapsed / total time, timeline, play,
// pause, next, episode list, speed chooser, lock).
//
// - Taps on the video (OnPanelClick, VideoOverlay.h): a single tap toggles the overlay, a double
//   tap toggles play / pause. Every single tap, double tap, show and hide resets the count.
// - Idle time (VideoOverlay.h): nothing holds the controls while LockRay (a pause or an overlay)
//   is off; hideTime seconds of idleness hide the overlay, and more than twice that lock the
//   phone's screen (released by unlocking).
// - The time text and the timeline follow the player each frame; a live stream (no usable
//   duration) shows its seekable range instead.
// - At the end of the media the played fraction is reported (OnFinishedPlayingEvent), the player
//   goes back to the start and pauses, and when the next button is showing the next episode
//   starts by itself.
//
// The player is the portal's shared one (PortalContext::media) unless code sets mediaPlayer.

#include <functional>
#include <string>
#include <vector>

#include "controls/Mirel_Button.h"
#include "input/MulticastEvent.h"
#include "platform/media/VideoPlayer.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "playback/VideoOverlay.h"

namespace mirel {

class UI_MySlider;

class UI_VideoCtrlPanel : public VideoOverlay {
  MIREL_BEHAVIOUR(UI_VideoCtrlPanel)
 public:
  // A duration at or beyond this many seconds is a live stream's: its seekable range is shown.
  static constexpr double kLiveDuration = 2e10;

  VideoPlayer* mediaPlayer = nullptr;  // set by code; the shared player when unset
  Ref<UI_MySlider> mProcessSlider;
  Ref<Image> sliderTime;          // the timeline's fill, 0..1
  NodeRef showMoreButton;
  NodeRef playButton;
  NodeRef pauseButton;
  NodeRef nextButton;
  NodeRef speedScalePanel;
  NodeRef boradObj;               // the board shown while paused
  NodeRef boardCloseButton;       // its own close button
  NodeRef lockButton;             // locks the screen at once
  Ref<Text> Tex_FilmName;
  NodeRef titleBar;               // the title's bar, shown only with a title
  NodeRef loadingPanel;           // shown while the media loads
  std::string FilmName;
  bool LockRay = false;
  MulticastEvent<> OnPanelExitEvent;
  std::function<void(float played)> OnFinishedPlayingEvent;
  // The media could not be played (the player's reason); the movie screen shows a message.
  std::function<void(const std::string& why)> OnCannotPlay;
  Ref<Mirel_Button> nextBtn;      // found in nextButton at start (inactive children included)
  std::vector<float> Speeds{0.5f, 1.0f, 1.25f, 1.5f, 2.0f};
  std::vector<Ref<Mirel_Button>> m_SpeedScalBtns;
  int currentSpeedScale = 1;

  static void DeclareFields(Fields<UI_VideoCtrlPanel> f);

  // The cursor hooks (the context's raycaster when unset).
  std::function<void(bool)> showRayIcon;
  std::function<void()> onUiChanged;

  // ---- derived values ----------------------------------------------------------------------
  // The played fraction 0..1 (current time / duration; 0 without a duration).
  float CurrentTime() const;
  // CurrentTime x 100 with two decimals and "%": "50.00%".
  std::string ProcessString() const;
  static std::string FormatProcess(float fraction);
  // The timeline's (start, length) in seconds: (0, duration) for ordinary media, the seekable
  // ranges for a live stream.
  MediaTimeRange GetTimelineRange() const;
  static MediaTimeRange TimelineRange(double duration, const std::vector<MediaTimeRange>& seekable);
  // The timeline value shown now (0..1).
  float SliderValue() const { return sliderValue_; }
  const std::string& TimeText() const { return timeText_; }

  // ---- operations --------------------------------------------------------------------------
  // Opens and plays `url` (resumes only when it is open already); `content` is the episode
  // count, `lastone` the playing episode is the last, `process` a fraction to start at. False
  // (and logged) when the address cannot be opened at all.
  bool PlayVideo(const std::string& url, int content, bool lastone, float process);
  void OnFullScreenClick(const std::string& url, int content, bool lastone);
  void HideNextButton();
  void MediaPlay();
  void MediaPause();
  void MediaStop();
  void Active();
  void UnActive();
  void OnDoubleClick() override;
  void ShowCtrlPanel() override;
  void HideCtrlPanel() override;
  void OnShowSpeedScaleClick(bool isShow);
  void OnSpeedScaleClick(int index);
  void OnCloseBoardClick();
  void ManualLock();
  // Seeks to `fraction` (0..1) of the timeline (the slider's drag).
  void SeekToFraction(float fraction);
  void OnPlayStateChanged(MediaPlayerEvent event, int errorCode);

  VideoPlayer* Player();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void TimeStep();
  void ShowIcon(bool show);
  void UiChanged();
  static void Show(const NodeRef& node, bool show);
  void BindButton(const NodeRef& node, std::function<void()> action);
  void ShowTitle();

  float pendingSeek_ = 0;  // a start fraction to seek to once the media has loaded
  float sliderValue_ = 0;
  std::string timeText_;
  VideoPlayer::ListenerId listener_ = 0;
  VideoPlayer* listenedPlayer_ = nullptr;
};

}  // namespace mirel
