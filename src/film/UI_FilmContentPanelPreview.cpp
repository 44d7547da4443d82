// The preview of the film detail page: the current episode on the portal's shared player (or a
// web-page film in the web view) one second after Init, and the resume at the stored fraction.

#include "core/HttpUtility.h"
#include "core/PortalContext.h"
#include "film/FilmArea.h"
#include "core/ProjectConfig.h"
#include "film/UI_FilmContentPanel.h"
#include "platform/http/FormEncoding.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/media/MediaDevices.h"
#include "playback/PlaybackArea.h"
#include "shell/UIManager.h"

namespace mirel {

// ---- the preview ------------------------------------------------------------------------------------

const FilmDetailLinks* FilmDetailLinksOf(const Behaviour& behaviour) {
  FilmArea* film = PortalOf(behaviour).Area<FilmArea>();
  return film ? &film->detail : nullptr;
}

VideoPlayer* UI_FilmContentPanel::Player() {
  if (const FilmDetailLinks* links = FilmDetailLinksOf(*this); links && links->player) return links->player();
  MediaDevices* media = PortalOf(*this).media;
  return media ? &media->Player() : nullptr;
}

WebView* UI_FilmContentPanel::SharedWeb(bool start) {
  if (const FilmDetailLinks* links = FilmDetailLinksOf(*this); links && links->web) return links->web();
  MediaDevices* media = PortalOf(*this).media;
  if (!media || (!start && !media->HasWeb())) return nullptr;
  return &media->Web();
}

void UI_FilmContentPanel::WatchPlayer(VideoPlayer* player) {
  // PlayMinVideo calls this for each preview, so the early return keeps one listener on a player
  // instead of adding another each time. A different player first loses the old listener, and null
  // only detaches.
  if (watched_ == player) return;
  if (watched_ && listener_) watched_->RemoveListener(listener_);
  watched_ = player;
  listener_ = 0;
  if (!player) return;
  // A player listener, not a reply: the page removes it when it goes (OnDestroy).
  Weak<UI_FilmContentPanel> self(this);
  listener_ = player->AddListener([self](MediaPlayerEvent event, int) {
    if (UI_FilmContentPanel* page = self.Get()) page->OnPlayerEvent(event);
  });
}

void UI_FilmContentPanel::OnPlayerEvent(MediaPlayerEvent event) {
  if (previewUrl_.empty() || !watched_) return;
  // Hidden (under the movie screen, which plays on the same player), the page has no preview
  // showing: what the player reports then is the movie screen's.
  if (!GetNode().ActiveInHierarchy()) return;
  // Only the preview's own media counts (a failing media is already closed when it is reported).
  const std::string& path = watched_->MediaPath();
  if (path != previewUrl_ && !(event == MediaPlayerEvent::Error && path.empty())) return;
  if (event == MediaPlayerEvent::Opened || event == MediaPlayerEvent::Started) {
    SetLoading(collectReply_.Pending());
  } else if (event == MediaPlayerEvent::Error) {
    SetLoading(collectReply_.Pending());
    Log::Error("UI_FilmContentPanel: the preview {} cannot play: {}", previewUrl_, watched_->ErrorText());
    ShowNotice(kPreviewFailed);
  }
}

void UI_FilmContentPanel::StopSharedPlayer(bool close) {
  // Without a watched player the linked one is stopped, which covers a page whose preview never
  // started.
  VideoPlayer* player = watched_ ? watched_ : Player();
  if (!player) return;
  player->Stop();
  if (close) player->CloseMedia();
}

void UI_FilmContentPanel::InvokCheckFilm() {
  Data_FilmContentPtr episode = CurrentEpisode();
  if (!episode) return;
  UIManager* ui = PortalOf(*this).stack;
  if (ui) ui->isWebView = false;
  const std::string& channel = m_Film->channelType;
  if (channel == "2") {
    // The play and stop records of the film carry this as the moment its address was taken:
    // a direct address is taken now (it is not a time itself).
    m_Film->getUrlTime = TimeText::LocalDateTime(Now());
    GetVideoUrlResult(episode->contentCode);
  } else if (channel == "3" || channel == "4") {
    if (ui) ui->isWebView = true;
    if (Image* screen = M_Screen.Get()) screen->GetNode().SetActive(false);
    WebView* web = SharedWeb(true);
    if (Image* canvas = CanvasWeb.Get()) {
      canvas->GetNode().SetActive(true);
      if (web) {
        auto* surface = canvas->GetNode().GetComponent<VideoSurface>();
        if (!surface) surface = canvas->GetNode().AddComponent<VideoSurface>();
        surface->SetSource(web);
      }
    }
    if (web) {
      if (!web->ErrorText().empty()) ShowNotice(web->ErrorText());
      // The content code as a query value: it cannot add parameters or a fragment to the address.
      else ShowWebPreview(*web, ProjectConfig::WebViewIp + FormEncoding::EscapeComponent(episode->contentCode));
    } else {
      Log::Error("UI_FilmContentPanel: no web view for {}", m_Film->Name);
      ShowNotice(kPreviewFailed);
    }
    if (channel == "4") OnFullScreenClick();
  } else {
    const VideoKind kind = m_Film->M_Contents.size() == 1 ? VideoKind::Single : VideoKind::Episode;
    // Asked for the page's owner: the gate drops the answer once the page is gone.
    VideoUrlCallback done = [this](const std::optional<std::string>& address) {
      waitingAddress_ = false;
      SetLoading(collectReply_.Pending());
      if (address && !address->empty()) {
        GetVideoUrlResult(*address);
      } else {
        Log::Error("UI_FilmContentPanel: no play address for {}", m_Film ? m_Film->Name : "");
        ShowNotice(kPreviewFailed);
      }
    };
    waitingAddress_ = true;
    SetLoading(true);
    if (PlayHost* host = PlayHostOf(*this)) {
      m_Film->getUrlTime = host->GetVideoUrl(Owner(), m_Film->Id, episode->M_Index, m_Film->Name, kind, done);
    } else {
      waitingAddress_ = false;
      SetLoading(false);
      Log::Error("UI_FilmContentPanel: no playback area to ask for the play address of {}", m_Film->Name);
      ShowNotice(kPreviewFailed);
    }
  }
}

void UI_FilmContentPanel::ShowWebPreview(WebView& web, const std::string& address) {
  web.LoadUrl(address);
  // Sent for the page's owner: the gate drops the answer once the page is gone.
  auto done = [this, address](bool answered) {
    if (!answered) OnWebPageFailed(address);
  };
  webCheck_.Cancel();
  if (const FilmDetailLinks* links = FilmDetailLinksOf(*this); links && links->checkWebPage) {
    webCheck_ = links->checkWebPage(Owner(), address, done);
  } else if (HttpUtility* http = PortalOf(*this).http) {
    webCheck_ = http->GetPublic(
        Owner(), address, [done](const std::string&) { done(true); }, [done] { done(false); });
  }
}

void UI_FilmContentPanel::OnWebPageFailed(const std::string& address) {
  Log::Error("UI_FilmContentPanel: the web player page {} does not answer; the preview of {} shows the failure line",
             address, m_Film ? m_Film->Name : "");
  // No blank (or browser error) page in the preview: its dark screen and the line instead.
  if (Image* canvas = CanvasWeb.Get()) canvas->GetNode().SetActive(false);
  ShowNotice(kPreviewFailed);
}

void UI_FilmContentPanel::GetVideoUrlResult(const std::string& url) {
  if (Data_FilmContentPtr episode = CurrentEpisode()) episode->ShortUrl = url;
  PlayMinVideo(url);
}

void UI_FilmContentPanel::PlayMinVideo(const std::string& url) {
  VideoPlayer* player = Player();
  if (!player) {
    Log::Error("UI_FilmContentPanel: no shared player; the preview of {} does not start", url);
    return;
  }
  WatchPlayer(player);
  player->Stop();
  player->CloseMedia();
  // Set before OpenMedia, because OnPlayerEvent and Update compare the player's media path with it
  // to recognise this preview.
  previewUrl_ = url;
  if (!player->OpenMedia(url, true)) {
    Log::Error("UI_FilmContentPanel: the player refused {}", url);
    ShowNotice(kPreviewFailed);
    return;
  }
  // OnPlayerEvent ends this on Opened, Started or Error.
  SetLoading(true);
}

void UI_FilmContentPanel::Update(float) {
  // The preview screen shows nothing (not a white rectangle) until its source has a picture.
  for (Image* surfaceImage : {M_Screen.Get(), CanvasWeb.Get()})
    if (surfaceImage) surfaceImage->color.a = surfaceImage->sprite ? 1.0f : 0.0f;
  // Resume where the user stopped: once the preview's length is known, seek to its fraction.
  if (M_Process == 0 || !watched_ || previewUrl_.empty()) return;
  // Checked each frame until the length is known. With a duration of 0 the seek would go to 0 and
  // use up the resume point.
  if (watched_->MediaPath() != previewUrl_ || !watched_->HasMediaInfo() || watched_->DurationSeconds() == 0) return;
  if (watched_->IsPaused()) watched_->Play();
  // A stored fraction of 0.25 in a preview of 2400 seconds seeks to second 600.
  watched_->Seek(watched_->DurationSeconds() * M_Process);
  // Zero marks the resume as done; otherwise each frame would pull playback back to the same
  // place.
  M_Process = 0;
}

}  // namespace mirel
