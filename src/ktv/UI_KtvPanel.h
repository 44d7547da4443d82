#pragma once
// The karaoke player screen: one song's video on the portal's shared player (never a player of
// its own), its lyric wheel and the overlay of controls (UI_VideoCtrlKtv). Routing fetches the song
// record, resolves its media into ContentUrl, calls Init and pushes the screen.
//
//   Init(song)   keeps the song and prepares its lyrics: a song without lyrics plays with the
//                wheel hidden; otherwise the lyric file is downloaded into the data folder and the
//                wheel shown with it (RestGeci).
//   OnEnter      shows the overlay, opens ContentUrl with auto-play and follows the player's events:
//                started starts the wheel, finished runs the end-of-song chain, an error shows a
//                short message and offers the next waiting song.
//   OnExit       reports the play length (whole minutes + 1), hides the overlay, stops the player
//                and lets go of it.
//
// The player is the portal's one (PortalContext::media); the lyric file comes through the
// portal's downloads (PortalContext::files) and is read as the karaoke area says (KtvArea).

#include <memory>
#include <string>

#include "core/ReplyHandle.h"
#include "ktv/GeciRotate.h"
#include "ktv/UI_VideoCtrlKtv.h"
#include "ktv/VideoPlayPosition.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/VideoSurface.h"
#include "platform/scene/Image.h"
#include "services/Data_Ktv.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_KtvPanel : public UI_BasePanel {
  MIREL_BEHAVIOUR(UI_KtvPanel)
 public:
  static inline const std::string kCannotPlay = "该歌曲暂时无法播放";

  Ref<GeciRotate> m_Geci;
  Ref<Image> screen;  // shows the video
  NodeRef Lock;
  Data_KtvPtr m_Ktv;
  Ref<UI_VideoCtrlKtv> VideoCtrlKtv;

  static void DeclareFields(Fields<UI_KtvPanel> f);

  void Init(const std::shared_ptr<Data_Ktv>& song);
  // A next song of the chain: its record replaces the current one, its lyrics are prepared and
  // its media (resolved) is opened.
  void PlayNext(const Data_KtvPtr& song, const std::string& address);
  void RestGeci(const std::string& file);
  void OnMediaPlayerEvent(int event, int code);
  void OnEnter() override;
  void OnExit() override;

  // The portal's player (null while the portal has none).
  VideoPlayer* Player() const;
  // Seconds of the song played so far (the overlay's clock), reported when the screen is left.
  int PlayTime = 0;
  bool LyricsShown() const;
  // The user paused: a song opened to play is no longer held to playing.
  void OnUserPause() { playWanted_ = false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The picture shows only once the player has drawn a frame (no white area before).
  void Update(float dt) override;

 private:
  void PrepareLyrics();
  void Subscribe();
  void Unsubscribe();
  std::unique_ptr<VideoPlayPosition> position_;
  VideoSurface* surface_ = nullptr;
  uint64_t listener_ = 0;
  bool subscribed_ = false;
  bool started_ = false;      // the player reported the song started
  bool lyricsReady_ = false;  // the lyric file is there
  // A song opened with auto-play has not been seen playing yet: a pause reported by the player
  // before that (a late pause of the song before it) is undone.
  bool playWanted_ = false;
  ReplyHandle lyricDownload_;
};

}  // namespace mirel
