#pragma once
// The movie screen: the full-screen page on which a film or an episode plays on the glasses.
// It chooses the video source of each episode (the episode's own address for channelType "2",
// the host's address lookup otherwise, a web page for "3" and "4"), switches episodes (next
// button, episode list, the end of an episode), toggles the favourite, and records the progress
// locally, on the content server (the caller's RecordFilmAction) and as the host's play / stop
// events on every episode switch and on exit. The playback controls belong to its video control
// panel (M_Player), on the portal's one shared player.
//
// Its host calls go to the playback area's PlayHost (PlayHostOf); the player and the web view are
// the context's shared ones (PortalContext::media).
//
// When an address cannot be played, or the host's address lookup fails, a short message shows
// on the glasses for a few seconds (and the log says why); the screen stays open and usable.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/Mirel_Button.h"
#include "core/ReplyHandle.h"
#include "platform/scene/Text.h"
#include "playback/UI_MovieEpisodeList.h"
#include "playback/UI_VideoCtrlPanel.h"
#include "services/Data_Ktv.h"
#include "shell/RouteTargets.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class WebView;

class UI_MoviePanel : public UI_BasePanel, public MovieScreenTarget {
  MIREL_BEHAVIOUR(UI_MoviePanel)
 public:
  static constexpr const char* kWebUserAgent =
      "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/43.0.2357.134 "
      "Safari/537.36";
  static constexpr float kMessageSeconds = 4.0f;

  Ref<UI_MovieEpisodeList> m_ListPanel;
  Ref<UI_MovieEpisodeList> m_ContentList_Index;
  Ref<UI_MovieEpisodeList> m_ContentList_Name;
  RecordFilmAction RecordEvent;
  std::shared_ptr<Data_Film> m_Film;
  int currentIndex = 0;
  NodeRef m_Friend;
  NodeRef Lock;
  Ref<UI_VideoCtrlPanel> M_Player;
  std::shared_ptr<Data_Ktv> m_Ktv;
  NodeRef CanvasWeb;
  NodeRef CanvasVideo;
  std::string webViewURL;
  Ref<Mirel_Button> M_CollectBtn;
  NodeRef showSpeedButton;   // opens the speed chooser
  NodeRef messageBox;        // the short message on the glasses: its box
  Ref<Text> messageText;     // … and its text

  static void DeclareFields(Fields<UI_MoviePanel> f);

  // The favourite change's login check (the stack's OnCollectClick when unset): false when
  // nobody is logged in. Its host calls (play addresses, play and stop records) go to the
  // playback area's PlayHost.
  std::function<bool()> collectAllowed;

  // MovieScreenTarget
  void PlayFilm(const std::shared_ptr<Data_Film>& film, int index, RecordFilmAction record) override;
  void OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index, const std::string& url,
                         RecordFilmAction record) override;
  void PlayUrl(const std::string& url) override;
  void PlayKtv(const std::shared_ptr<Data_Ktv>& song) override;
  void WebViewOpen(const std::string& url) override;

  void OnNextClick();
  void OnFilmItemClick(const std::shared_ptr<Data_FilmContent>& content);
  void SaveUserRecord(float cTime);
  // Sets the film's address time to now for a direct-address film (channel "2").
  void StampDirectAddress();
  void SetStartTime(const std::string& dataId, int index);
  void SetEndTime(const std::string& dataId, int index, const std::string& schedule);
  void OnShowMoreClick();
  void OnReturnClick() override;
  void OnShowSpeedScaleClick();
  void OnSpeedScaleClick(int index);
  void OnCollectClick();
  void OnAddCollectResult(bool result, const std::string& info);
  void OnDelCollectResult(bool result, const std::string& info);

  void OnEnter() override;
  void OnExit() override;

  // The short message on the glasses (hidden again after kMessageSeconds).
  void ShowMessage(const std::string& text);
  const std::string& MessageShown() const { return message_; }
  bool WebShown() const;

  // The web view the screen uses (the context's shared one when set).
  WebView* web = nullptr;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int EpisodeCount() const;
  bool HasEpisode(int index) const;
  void SetTitle();
  void ChooseList();
  // PlayFilm's and OnFullScreenClick's first steps; returns the episode (from 1) watched last.
  int OpenFilm(const std::shared_ptr<Data_Film>& film, int index, RecordFilmAction record);
  void FillList(int history);
  void PlayEpisode(int index, int requestIndex);
  void Play(const std::string& url, bool last);
  void RequestUrl(int index, bool last);
  WebView* Web();
  void LoadWeb();
  void OnIniWebView();
  void BindControls();

  // A web-page film is shown here (mirrored in UIManager::isWebView while the stack exists).
  bool webMode_ = false;
  std::string message_;
  TimerHandle messageTimer_;
  bool bound_ = false;
};

}  // namespace mirel
