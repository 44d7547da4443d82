#pragma once
// The overlay of the karaoke player screen: play / pause, replay from the start, elapsed and total
// time with a timeline, the number of songs waiting on the request list, the request desk button
// and, when a song cannot be played, the next-song button. It hides after `hideTime` idle seconds
// (a cursor resting on another control or a finger on the touchpad is not idle; paused counts as
// idle), and after twice that the lock screen comes up.
//
// End of a song: the first waiting entry is marked sung on the server and the next one starts
// (its own record, media and lyrics are fetched); with no entry waiting the player pauses at the
// end.
//
// Taps on the screen (VideoOverlay.h): a single tap (after 0.4 s without a second) shows or hides
// the overlay, a double tap toggles play and pause; a tap counts as activity for the idle time.

#include <optional>
#include <string>
#include <vector>

#include "controls/Mirel_Button.h"
#include "platform/scene/Image.h"
#include "playback/VideoOverlay.h"
#include "services/ktv/MusicClick.h"

namespace mirel {

class MirelRaycaster;
class UI_KtvPanel;
class VideoPlayer;

class UI_VideoCtrlKtv : public VideoOverlay {
  MIREL_BEHAVIOUR(UI_VideoCtrlKtv)
 public:
  Ref<Mirel_Button> btnPlay, btnPause, btnReplay, btnOrder, btnNext;
  Ref<Text> textTimeCurrent, textSongCount, message;
  Ref<Image> slider;  // the timeline's fill
  bool getSongListSucceed = false;
  std::optional<std::vector<JsonDataDecode::MusicClickPtr>> listData;

  UI_VideoCtrlKtv() { contentIsShow = true; }

  static void DeclareFields(Fields<UI_VideoCtrlKtv> f) {
    VideoOverlay::DeclareFields(f);
    f.Field("btnPlay", &UI_VideoCtrlKtv::btnPlay)
        .Field("btnPause", &UI_VideoCtrlKtv::btnPause)
        .Field("btnReplay", &UI_VideoCtrlKtv::btnReplay)
        .Field("btnOrder", &UI_VideoCtrlKtv::btnOrder)
        .Field("btnNext", &UI_VideoCtrlKtv::btnNext)
        .Field("textTimeCurrent", &UI_VideoCtrlKtv::textTimeCurrent)
        .Field("textSongCount", &UI_VideoCtrlKtv::textSongCount)
        .Field("message", &UI_VideoCtrlKtv::message)
        .Field("slider", &UI_VideoCtrlKtv::slider);
  }

  // The screen the overlay belongs to (set by the screen).
  void SetScreen(UI_KtvPanel* screen) { screen_ = screen; }

  void PlayVideoKTV();
  void PauseVideoKTV();
  void MediaPlay();
  void MediaPause();
  void RePlay();
  void NextVideoKTV();
  void OpenOrder();
  void Active();
  void UnActive();
  void OnPanelClick() override;
  void OnDoubleClick() override;
  void ShowCtrlPanel() override;
  void HideCtrlPanel() override;
  void GetSongListClick(std::optional<std::vector<JsonDataDecode::MusicClickPtr>> list);
  // Asks for the waiting list (GetSongListClick on the reply).
  void RequestWaitingList();
  void CheckLockScreen(float dt);
  // The end of the song reached: the chain, or a pause when nothing waits.
  void OnFinished();
  // The song cannot be played: a short message, and the next-song button when songs wait.
  void ShowCannotPlay(const std::string& text);
  void HideMessage();
  void UpdateTime();

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  VideoPlayer* Player() const;
  MirelRaycaster* Ray() const;
  // Back to focus mode with the cursor hidden (unless the portal runs in ray mode).
  void LockCursor();
  void SetVisible(Mirel_Button* button, bool visible);
  void Bind(Mirel_Button* button, void (UI_VideoCtrlKtv::*fn)());
  UI_KtvPanel* screen_ = nullptr;
};

}  // namespace mirel
