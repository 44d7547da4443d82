#include "ktv/UI_KtvPanel.h"

#include "core/PortalContext.h"
#include "input/BasePointerHandler.h"
#include "ktv/KtvArea.h"
#include "platform/log/Log.h"
#include "services/LoadWebFile.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

void UI_KtvPanel::DeclareFields(Fields<UI_KtvPanel> f) {
  UI_BasePanel::DeclareFields(f);
  f.Field("m_Geci", &UI_KtvPanel::m_Geci)
      .Field("screen", &UI_KtvPanel::screen)
      .Field("Lock", &UI_KtvPanel::Lock)
      .Field("VideoCtrlKtv", &UI_KtvPanel::VideoCtrlKtv);
}

VideoPlayer* UI_KtvPanel::Player() const {
  MediaDevices* media = PortalOf(*this).media;
  return media ? &media->Player() : nullptr;
}

void UI_KtvPanel::Awake() {
  // The overlay gets a pointer back to this panel.
  if (UI_VideoCtrlKtv* ctrl = VideoCtrlKtv.Get()) ctrl->SetScreen(this);
  if (Image* image = screen.Get()) {
    surface_ = image->GetNode().AddComponent<VideoSurface>();
    // Taps on the picture: one shows or hides the overlay, two toggle play and pause.
    if (auto* taps = image->GetNode().GetComponent<BasePointerHandler>()) {
      Weak<UI_KtvPanel> self(this);
      taps->OnClickEvent.Add(this, [self](Vec2) {
        if (UI_KtvPanel* panel = self.Get())
          if (UI_VideoCtrlKtv* ctrl = panel->VideoCtrlKtv.Get()) ctrl->OnPanelClick();
      });
    }
  }
  if (GeciRotate* wheel = m_Geci.Get()) wheel->GetNode().SetActive(false);
}

void UI_KtvPanel::OnEnable() {
  if (Node* lock = Lock.Get()) lock->SetActive(true);
}

void UI_KtvPanel::OnDisable() {
  // The Lock node follows the panel: active while the panel is enabled, inactive otherwise.
  if (Node* lock = Lock.Get()) lock->SetActive(false);
}

void UI_KtvPanel::OnDestroy() {
  Unsubscribe();
  if (Image* image = screen.Get())
    if (auto* taps = image->GetNode().GetComponent<BasePointerHandler>()) taps->OnClickEvent.Remove(this);
  // The wheel lets go of position_ before it is destroyed below; the other order would leave it
  // with a dangling pointer. The same teardown as in OnExit covers a panel destroyed without
  // leaving first.
  if (GeciRotate* wheel = m_Geci.Get()) wheel->SetPlayer(nullptr);
  if (surface_) surface_->SetSource(nullptr);
  position_.reset();
}

void UI_KtvPanel::Update(float) {
  if (Image* image = screen.Get()) image->color.a = image->sprite ? 1.0f : 0.0f;
  // With playWanted_ off there is no player to look at, so a song already seen playing, or paused
  // by the user, is left alone.
  VideoPlayer* player = playWanted_ ? Player() : nullptr;
  if (!player || !player->HasMediaInfo()) return;
  // The flag drops only after 0.2 seconds of playback. A pause reported at 0.1 seconds is still
  // undone by the branch below, while one at 5 seconds stays. A finished song is excluded there,
  // or it would start over.
  if (player->IsPlaying() && player->CurrentTimeSeconds() > 0.2) {
    playWanted_ = false;
  } else if (player->IsPaused() && !player->IsFinished()) {
    Log::Info("UI_KtvPanel: {} was opened to play but is paused; playing it", m_Ktv ? m_Ktv->Name : "the song");
    player->Play();
  }
}

bool UI_KtvPanel::LyricsShown() const {
  const GeciRotate* wheel = m_Geci.Get();
  return wheel && wheel->GetNode().ActiveSelf();
}

// ---- the song -------------------------------------------------------------------------------------

void UI_KtvPanel::Init(const std::shared_ptr<Data_Ktv>& song) {
  m_Ktv = song;
  // Cleared before the lyrics are prepared, so a file that arrives early does not start the wheel
  // ahead of the song.
  started_ = false;
  PrepareLyrics();
}

void UI_KtvPanel::PrepareLyrics() {
  lyricsReady_ = false;
  lyricDownload_.Cancel();
  GeciRotate* wheel = m_Geci.Get();
  if (wheel) {
    wheel->SetLrcUrl("");
    wheel->GetNode().SetActive(false);
  }
  if (!m_Ktv || m_Ktv->LyricUrl.empty()) {
    Log::Info("UI_KtvPanel: {} has no lyrics; it plays without the wheel", m_Ktv ? m_Ktv->Name : "the song");
    return;
  }
  LoadWebFile* files = PortalOf(*this).files;
  if (!files) {
    Log::Error("UI_KtvPanel: no file download; the lyrics of {} are not shown", m_Ktv->Name);
    return;
  }
  const Data_KtvPtr song = m_Ktv;
  // The reply gate guards the screen; the song check stays: a next song started meanwhile
  // supersedes this one's lyrics.
  lyricDownload_ = files->LoadAssetsForServer(Owner(), m_Ktv->LyricUrl, m_Ktv->Name + ".lrc",
                                              [this, song](const std::filesystem::path& file) {
                                                if (m_Ktv == song) RestGeci(file.string());
                                              });
}

void UI_KtvPanel::RestGeci(const std::string& file) {
  lyricsReady_ = true;
  GeciRotate* wheel = m_Geci.Get();
  if (!wheel) return;
  wheel->GetNode().SetActive(true);
  wheel->SetLrcUrl(file);
  // If the song is already running, its Started event has passed and the wheel must be started
  // here; otherwise that event does it.
  if (started_) wheel->StartRotate();
}

// Relies on what OnEnter set up: the surface, the position and the listener stay attached to the
// shared player, and only the media changes. The resolved address is also written into the song's
// record.
void UI_KtvPanel::PlayNext(const Data_KtvPtr& song, const std::string& address) {
  if (!song) return;
  m_Ktv = song;
  m_Ktv->ContentUrl = address;
  started_ = false;
  PrepareLyrics();
  if (VideoPlayer* player = Player()) {
    Log::Info("UI_KtvPanel: next song {} ({})", song->Name, address);
    // Set before opening, so that a late pause left over from the previous song is undone by
    // Update.
    playWanted_ = true;
    if (!player->OpenMedia(address, /*autoPlay=*/true)) VideoCtrlKtv->ShowCannotPlay(kCannotPlay);
  }
}

// ---- player events --------------------------------------------------------------------------------

void UI_KtvPanel::Subscribe() {
  VideoPlayer* player = Player();
  // The flag keeps the panel to a single listener; a second one would handle every event twice and
  // overwrite the id needed to remove the first.
  if (!player || subscribed_) return;
  Weak<UI_KtvPanel> self(this);
  listener_ = player->AddListener([self](MediaPlayerEvent event, int code) {
    if (UI_KtvPanel* panel = self.Get()) panel->OnMediaPlayerEvent(static_cast<int>(event), code);
  });
  subscribed_ = true;
}

void UI_KtvPanel::Unsubscribe() {
  if (!subscribed_) return;
  if (VideoPlayer* player = Player()) player->RemoveListener(listener_);
  subscribed_ = false;
}

void UI_KtvPanel::OnMediaPlayerEvent(int eventNumber, int code) {
  const auto event = static_cast<MediaPlayerEvent>(eventNumber);
  // Indexed directly by the event number, so the names must follow the order of MediaPlayerEvent,
  // and a new event needs a name here.
  static constexpr const char* kNames[] = {"Opened", "Started", "Paused", "FinishedPlaying", "Closed", "Error"};
  Log::Debug("ktv player event {}", kNames[eventNumber]);
  UI_VideoCtrlKtv* ctrl = VideoCtrlKtv.Get();
  switch (event) {
    case MediaPlayerEvent::Started:
      // Only the first Started of a song counts; a later one, for example after a pause, must not
      // restart the wheel.
      if (!started_) {
        started_ = true;
        if (ctrl) ctrl->HideMessage();
        // Without the lyric file yet, the wheel is left to RestGeci, which sees started_ when the
        // file arrives.
        if (GeciRotate* wheel = m_Geci.Get(); wheel && lyricsReady_) wheel->StartRotate();
      }
      break;
    case MediaPlayerEvent::FinishedPlaying:
      if (ctrl) ctrl->OnFinished();
      break;
    case MediaPlayerEvent::Error: {
      VideoPlayer* player = Player();
      Log::Error("UI_KtvPanel: {} cannot be played ({}): {}", m_Ktv ? m_Ktv->Name : "", code,
                 player ? player->ErrorText() : "");
      if (ctrl) ctrl->ShowCannotPlay(kCannotPlay);
      if (GeciRotate* wheel = m_Geci.Get()) wheel->GetNode().SetActive(false);
      break;
    }
    default:
      break;
  }
}

// ---- entering and leaving -------------------------------------------------------------------------

void UI_KtvPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  IsFullScreen = true;
  UI_VideoCtrlKtv* ctrl = VideoCtrlKtv.Get();
  if (ctrl) ctrl->Active();
  PlayTime = 0;
  if (!m_Ktv || m_Ktv->ContentUrl.empty()) {
    Log::Error("UI_KtvPanel: the song has no playable address; nothing plays");
    if (ctrl) ctrl->ShowCannotPlay(kCannotPlay);
    return;
  }
  VideoPlayer* player = Player();
  if (!player) {
    Log::Error("UI_KtvPanel: no shared video player");
    if (ctrl) ctrl->ShowCannotPlay(kCannotPlay);
    return;
  }
  if (surface_) surface_->SetSource(player);
  position_ = std::make_unique<VideoPlayPosition>(*player);
  if (GeciRotate* wheel = m_Geci.Get()) wheel->SetPlayer(position_.get());
  Subscribe();
  started_ = false;
  playWanted_ = true;
  if (!player->OpenMedia(m_Ktv->ContentUrl, /*autoPlay=*/true) && ctrl) ctrl->ShowCannotPlay(kCannotPlay);
}

void UI_KtvPanel::OnExit() {
  if (m_Ktv)
    DataHeader_NewKTV::SetPlayNum(Owner(), "2", m_Ktv->Id, PlayTime / 60 + 1);
  if (UI_VideoCtrlKtv* ctrl = VideoCtrlKtv.Get()) ctrl->UnActive();
  UI_BasePanel::OnExit();
  Unsubscribe();
  playWanted_ = false;
  lyricDownload_.Cancel();
  if (VideoPlayer* player = Player()) player->Stop();
  if (GeciRotate* wheel = m_Geci.Get()) {
    wheel->GetNode().SetActive(false);
    wheel->SetPlayer(nullptr);
  }
  if (surface_) surface_->SetSource(nullptr);
  position_.reset();
}

}  // namespace mirel
