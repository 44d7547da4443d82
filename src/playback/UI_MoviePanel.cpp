/*
 * Plays films, bare addresses, songs and web pages on one screen and keeps the watch records in
 * step with what is playing. The entry points settle m_Film, m_Ktv or webMode_ first, since the
 * buttons and records act on them. Video then goes through Play, after a host lookup where the
 * film's channel needs one, or straight to the control panel when full screen is asked for with a
 * known address. An episode switch saves and stops the old episode before currentIndex moves, then
 * starts the new one. OnExit sends the last records before it clears the film and the song.
 */
#include "playback/UI_MoviePanel.h"

#include <fmt/format.h>

#include "core/PortalContext.h"
#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/VideoSurface.h"
#include "platform/scene/Node.h"
#include "playback/MovieRecords.h"
#include "playback/PlaybackArea.h"
#include "shell/UIManager.h"

namespace mirel {

void UI_MoviePanel::DeclareFields(Fields<UI_MoviePanel> f) {
  UI_BasePanel::DeclareFields(Fields<UI_BasePanel>(f));
  // m_ListPanel is not declared as a field: ChooseList points it at one of the two lists when a
  // film is opened.
  f.Field("m_ContentList_Index", &UI_MoviePanel::m_ContentList_Index)
      .Field("m_ContentList_Name", &UI_MoviePanel::m_ContentList_Name)
      .Field("m_Friend", &UI_MoviePanel::m_Friend)
      .Field("Lock", &UI_MoviePanel::Lock)
      .Field("M_Player", &UI_MoviePanel::M_Player)
      .Field("CanvasWeb", &UI_MoviePanel::CanvasWeb)
      .Field("CanvasVideo", &UI_MoviePanel::CanvasVideo)
      .Field("M_CollectBtn", &UI_MoviePanel::M_CollectBtn)
      .Field("showSpeedButton", &UI_MoviePanel::showSpeedButton)
      .Field("messageBox", &UI_MoviePanel::messageBox)
      .Field("messageText", &UI_MoviePanel::messageText);
}

void UI_MoviePanel::Awake() {
  EnterTime = 0.5f;
  Hidelast = true;
  // The two surfaces show the shared player's and the web view's frames.
  for (Node* n : {CanvasVideo.Get(), CanvasWeb.Get()})
    if (n && !n->GetComponent<VideoSurface>()) n->AddComponent<VideoSurface>();
  // A check assigned before Awake is kept. The default asks the panel stack and answers false when
  // there is none, which OnCollectClick treats as not logged in.
  if (!collectAllowed) {
    collectAllowed = [this] {
      UIManager* stack = PortalOf(*this).stack;
      return stack ? stack->OnCollectClick() : false;
    };
  }
}

void UI_MoviePanel::Start() { BindControls(); }

// Reached from both Start and OnEnter, in either order. bound_ makes the wiring happen once, so
// the handlers are not added again each time the screen is entered.
void UI_MoviePanel::BindControls() {
  if (bound_) return;
  bound_ = true;
  // Looks for the click handler on the node itself, then among its children, inactive ones
  // included, because a button may sit in an overlay that is still hidden. A null node or one
  // without a handler is skipped silently.
  auto click = [this](Node* n, std::function<void()> action) {
    auto* button = n ? n->GetComponent<BasePointerHandler>() : nullptr;
    if (!button && n) button = n->GetComponentInChildren<BasePointerHandler>(Inactive::Include);
    if (button) button->OnClickEvent.Add(this, [action = std::move(action)](Vec2) { action(); });
  };
  UI_VideoCtrlPanel* player = M_Player.Get();
  if (player) {
    click(player->nextButton.Get(), [this] { OnNextClick(); });
    click(player->showMoreButton.Get(), [this] { OnShowMoreClick(); });
    // Each button captures its own i by value, so its position in m_SpeedScalBtns is the speed
    // index that reaches the control panel.
    for (size_t i = 0; i < player->m_SpeedScalBtns.size(); ++i) {
      if (Mirel_Button* b = player->m_SpeedScalBtns[i].Get())
        b->OnClickEvent.Add(this, [this, i](Vec2) { OnSpeedScaleClick(static_cast<int>(i)); });
    }
    // The time is filed under currentIndex, so this must run while currentIndex still names the
    // episode that ended.
    player->OnFinishedPlayingEvent = [this](float played) { SaveUserRecord(played); };
    player->OnCannotPlay = [this](const std::string& why) {
      Log::Error("movie screen: the video cannot be played: {}", why);
      ShowMessage("该视频暂时无法播放");
    };
    // The video itself takes the taps (single: the overlay, double: pause / play).
    if (Node* video = CanvasVideo.Get()) {
      if (auto* tap = video->GetComponent<BasePointerHandler>())
        tap->OnClickEvent.Add(this, [this](Vec2) {
          // The control panel is looked up again at each tap instead of being captured, so the
          // handler holds no pointer to it.
          if (UI_VideoCtrlPanel* p = M_Player.Get()) p->OnPanelClick();
        });
      if (auto* surface = video->GetComponent<VideoSurface>()) {
        if (VideoPlayer* shared = player->Player()) surface->SetSource(shared);
      }
    }
  }
  click(showSpeedButton.Get(), [this] { OnShowSpeedScaleClick(); });
  // Each episode list's own return button closes it.
  for (UI_MovieEpisodeList* list : {m_ContentList_Index.Get(), m_ContentList_Name.Get()})
    if (list) click(list->GetNode().FindChild("Return"), [this] { OnReturnClick(); });
  if (M_CollectBtn) M_CollectBtn->OnClickEvent.Add(this, [this](Vec2) { OnCollectClick(); });
}

void UI_MoviePanel::OnEnable() {
  if (Node* lock = Lock.Get()) lock->SetActive(true);
}

void UI_MoviePanel::OnDisable() {
  if (Node* lock = Lock.Get()) lock->SetActive(false);
}

// ---- helpers -------------------------------------------------------------------------------

int UI_MoviePanel::EpisodeCount() const { return m_Film ? static_cast<int>(m_Film->M_Contents.size()) : 0; }

// Guards the direct indexing into M_Contents: false without a film, for an index outside the list
// and for a null entry. With 12 episodes, 0 to 11 can pass and 12 fails.
bool UI_MoviePanel::HasEpisode(int index) const {
  return m_Film && index >= 0 && index < EpisodeCount() && m_Film->M_Contents[static_cast<size_t>(index)];
}

// Reads currentIndex, so it has to run after the index is changed. With showTwoName set the title
// is the episode's name; an index without an episode falls back to the film's name.
void UI_MoviePanel::SetTitle() {
  UI_VideoCtrlPanel* player = M_Player.Get();
  if (!player || !m_Film) return;
  if (m_Film->showTwoName && HasEpisode(currentIndex)) {
    player->FilmName = m_Film->M_Contents[static_cast<size_t>(currentIndex)]->Name;
  } else {
    player->FilmName = m_Film->Name;
  }
}

void UI_MoviePanel::ChooseList() {
  if (!m_Film) return;
  UI_MovieEpisodeList* chosen = m_Film->showTwoName ? m_ContentList_Name.Get() : m_ContentList_Index.Get();
  // When the new film uses the other kind of list, the old one is closed here. Once m_ListPanel is
  // replaced, the close calls elsewhere no longer reach it.
  if (m_ListPanel && m_ListPanel.Get() != chosen) m_ListPanel->OnExit();
  m_ListPanel = chosen;
}

void UI_MoviePanel::Play(const std::string& url, bool last) {
  UI_VideoCtrlPanel* player = M_Player.Get();
  if (!player) {
    Log::Error("movie screen: no video control panel; \"{}\" is not played", url);
    ShowMessage("播放器不可用");
    return;
  }
  if (url.empty()) {
    Log::Error("movie screen: an empty address cannot be played");
    ShowMessage("该视频暂时无法播放");
    return;
  }
  // Without a film, as for PlayUrl and PlayKtv, the panel is told there is one episode. A refusal
  // only shows a message; the film and the index stay as they are.
  if (!player->PlayVideo(url, m_Film ? EpisodeCount() : 1, last, 0)) {
    ShowMessage("该视频暂时无法播放");
  }
}

// Asks the host for an address and returns at once; playback starts from the reply, if one with an
// address comes. The value of last is captured now, since currentIndex may have changed by then.
void UI_MoviePanel::RequestUrl(int index, bool last) {
  if (!m_Film) return;
  PlayHost* playHost = PlayHostOf(*this);
  if (!playHost) {
    Log::Error("movie screen: no playback area; no address for {} episode {}", m_Film->Id, index);
    ShowMessage("获取播放地址失败，请稍后再试");
    return;
  }
  // Held weakly, so a lookup that is still pending does not keep a closed film alive.
  std::weak_ptr<Data_Film> film = m_Film;
  // Only a count of exactly one asks as Single; any other count, zero included, asks as Episode.
  playHost->GetVideoUrl(Owner(), m_Film->Id, index, m_Film->Name,
                        EpisodeCount() == 1 ? VideoKind::Single : VideoKind::Episode,
                        [this, film, last](const std::optional<std::string>& address) {
                          // A film opened since asked for its own address: this one is stale.
                          if (m_Film != film.lock()) return;
                          if (!address || address->empty()) {
                            Log::Error("movie screen: the host found no playable address for {}",
                                       m_Film ? m_Film->Id : std::string("?"));
                            ShowMessage("获取播放地址失败，请稍后再试");
                            return;
                          }
                          // An exception from Play is logged here and does not travel back into
                          // the code that delivers the reply.
                          try {
                            Play(*address, last);
                          } catch (const std::exception& e) {
                            Log::Debug("{}", e.what());
                          }
                        });
}

// ---- entries -------------------------------------------------------------------------------

int UI_MoviePanel::OpenFilm(const std::shared_ptr<Data_Film>& film, int index, RecordFilmAction record) {
  IsFullScreen = true;
  // Film and song exclude each other: OnCollectClick and the collect results act on whichever of
  // the two is set.
  m_Film = film;
  m_Ktv = nullptr;
  RecordEvent = std::move(record);
  // Set before SetTitle, which may take the title from the episode at this index.
  currentIndex = index;
  if (Mirel_Button* b = M_CollectBtn.Get()) b->OnFocus(film->collectStatus);
  ChooseList();
  SetTitle();
  // The episode numbered from 1 that was watched last on this device.
  const std::optional<int> recorded = MovieRecordsOf(*this).GetRecordById(film->recordId);
  // The record counts episodes from 0 and the list from 1: a stored 4 returns 5, while a film
  // without a record returns 1.
  return recorded ? *recorded + 1 : 1;
}

// Needs OpenFilm to have run: m_Film is read here without a check, and the list filled is the one
// ChooseList picked.
void UI_MoviePanel::FillList(int history) {
  if (UI_MovieEpisodeList* list = m_ListPanel.Get())
    list->SetFilmContents(m_Film->M_Contents, [this](const Data_FilmContentPtr& c) { OnFilmItemClick(c); }, m_Film,
                          history);
}

void UI_MoviePanel::PlayFilm(const std::shared_ptr<Data_Film>& film, int index, RecordFilmAction record) {
  if (!film) {
    Log::Error("movie screen: PlayFilm without a film");
    return;
  }
  const int history = OpenFilm(film, index, std::move(record));
  // The index counts from 0, so with 12 episodes index 11 gives 12 == 12 and is the last, while
  // index 10 gives 11 and is not.
  const bool last = EpisodeCount() == currentIndex + 1;
  if (film->channelType == "2") {
    // The list is filled here too: left as it was, it would offer another film's episodes.
    FillList(history);
    if (!HasEpisode(index)) {
      Log::Error("movie screen: {} has no episode {}", film->Id, index);
      ShowMessage("该视频暂时无法播放");
      return;
    }
    // For this channel contentCode is itself the address, so it goes to Play without a host
    // lookup.
    Play(film->M_Contents[static_cast<size_t>(index)]->contentCode, last);
    return;
  }
  RequestUrl(index, last);
  FillList(history);
  SetStartTime(m_Film->Id, currentIndex);
}

// The caller already has the address, so neither RequestUrl nor Play runs: the control panel
// receives it directly, with the episode count and whether this is the last episode.
void UI_MoviePanel::OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index, const std::string& url,
                                      RecordFilmAction record) {
  if (!film) return;
  const int history = OpenFilm(film, index, std::move(record));
  if (UI_VideoCtrlPanel* player = M_Player.Get()) Log::Debug("{}", player->FilmName);
  FillList(history);
  if (UI_VideoCtrlPanel* player = M_Player.Get()) player->OnFullScreenClick(url, EpisodeCount(), EpisodeCount() == index + 1);
  SetStartTime(m_Film->Id, currentIndex);
}

void UI_MoviePanel::PlayUrl(const std::string& url) {
  try {
    // With no film set, the next button, the episode list and the watch records do nothing, and
    // with no song either the favourite button does nothing.
    m_Film = nullptr;
    m_Ktv = nullptr;
    if (UI_VideoCtrlPanel* player = M_Player.Get()) player->FilmName.clear();
    Play(url, false);
  } catch (const std::exception& e) {
    Log::Debug("{}", e.what());
  }
}

void UI_MoviePanel::PlayKtv(const std::shared_ptr<Data_Ktv>& song) {
  if (!song) return;
  m_Ktv = song;
  m_Film = nullptr;
  IsFullScreen = true;
  // This node is switched on only for songs; OnExit switches it off again whatever was playing.
  if (Node* f = m_Friend.Get()) f->SetActive(true);
  if (Mirel_Button* b = M_CollectBtn.Get()) b->OnFocus(song->collectStatus);
  if (UI_VideoCtrlPanel* player = M_Player.Get()) player->FilmName = song->Name;
  Play(song->ContentUrl, false);
}

// ---- episodes ------------------------------------------------------------------------------

void UI_MoviePanel::OnNextClick() {
  if (!m_Film) return;
  UI_VideoCtrlPanel* player = M_Player.Get();
  if (!player) return;
  // With 12 episodes and currentIndex 11, index 12 fails the check. The log then says there is
  // none after 12, which is the current episode's number counted from 1.
  if (!HasEpisode(currentIndex + 1)) {
    Log::Info("movie screen: {} has no episode after {}", m_Film->Id, currentIndex + 1);
    player->HideNextButton();
    return;
  }
  // The old episode is closed first: both calls need the old index and the player's current
  // position, and these are lost once currentIndex moves and the next video loads.
  SaveUserRecord(player->CurrentTime());
  SetEndTime(m_Film->Id, currentIndex, player->ProcessString());
  currentIndex += 1;
  if (RecordEvent) RecordEvent(m_Film, currentIndex, player->ProcessString());
  SetTitle();
  // Stands between the stop event and the start event on purpose, as both send getUrlTime: the
  // stop above still carries the old episode's time, and the start below carries the new one.
  StampDirectAddress();
  SetStartTime(m_Film->Id, currentIndex);
  const bool last = EpisodeCount() == currentIndex + 1;
  const Data_FilmContent& episode = *m_Film->M_Contents[static_cast<size_t>(currentIndex)];
  if (m_Film->channelType == "2") {
    Play(episode.contentCode, last);
  } else {
    Log::Debug("Can Play{}", m_Film->Id);
    RequestUrl(episode.M_Index, last);
  }
  if (last) player->HideNextButton();
}

void UI_MoviePanel::OnFilmItemClick(const std::shared_ptr<Data_FilmContent>& content) {
  UI_VideoCtrlPanel* player = M_Player.Get();
  if (!content || !player) return;
  // Position and progress are read before anything else changes, while the player still holds the
  // old episode and currentIndex still points at it.
  SaveUserRecord(player->CurrentTime());
  if (m_Film) SetEndTime(m_Film->Id, currentIndex, player->ProcessString());
  LockReturn = false;
  if (UI_MovieEpisodeList* list = m_ListPanel.Get()) list->OnExit();
  player->LockRay = false;
  // The playing episode was picked again: playback is resumed and no address is loaded a second
  // time.
  if (content->M_Index == currentIndex) {
    player->MediaPlay();
    return;
  }
  // M_Index serves as a position in the film's contents, counted from 0 like currentIndex. An
  // entry that does not fit the open film is dropped before currentIndex changes.
  if (!m_Film || !HasEpisode(content->M_Index)) return;
  currentIndex = content->M_Index;
  if (RecordEvent) RecordEvent(m_Film, content->M_Index, player->ProcessString());
  StampDirectAddress();
  SetStartTime(m_Film->Id, currentIndex);
  SetTitle();
  const bool last = EpisodeCount() == currentIndex + 1;
  if (m_Film->channelType == "2") {
    Play(content->contentCode, last);
  } else {
    RequestUrl(content->M_Index, last);
  }
}

// ---- records -------------------------------------------------------------------------------

void UI_MoviePanel::StampDirectAddress() {
  // A direct address is taken the moment the episode starts: its play record carries that time
  // (a looked-up address keeps the time the detail page asked the host).
  if (m_Film && m_Film->channelType == "2") m_Film->getUrlTime = TimeText::LocalDateTime(Now());
}

void UI_MoviePanel::SaveUserRecord(float cTime) {
  // Songs and bare addresses have no film and therefore leave no local record. The index is stored
  // from 0; OpenFilm adds the 1 when it reads it back.
  if (!m_Film || !HasEpisode(currentIndex)) return;
  MovieRecordsOf(*this).SetFilmRecord(m_Film->recordId, currentIndex,
                                        m_Film->M_Contents[static_cast<size_t>(currentIndex)]->Name, cTime);
}

// The host counts episodes from 1, so index 0 is sent as "1". Without a playback area the event is
// skipped silently.
void UI_MoviePanel::SetStartTime(const std::string& dataId, int index) {
  if (PlayHost* playHost = PlayHostOf(*this))
    playHost->OnFilmPlayEvent(dataId, m_Film ? m_Film->getUrlTime : "", std::to_string(index + 1));
}

// The stop event takes the address time before the film id, the reverse of the start event. Both
// are text, so a swapped pair would still compile.
void UI_MoviePanel::SetEndTime(const std::string& dataId, int index, const std::string& schedule) {
  if (PlayHost* playHost = PlayHostOf(*this))
    playHost->OnFilmStopEvent(m_Film ? m_Film->getUrlTime : "", dataId, std::to_string(index + 1), schedule);
}

// ---- overlays ------------------------------------------------------------------------------

void UI_MoviePanel::OnShowMoreClick() {
  if (!m_Film) return;
  // LockReturn and the player's LockRay are set while the list is open. OnReturnClick and
  // OnFilmItemClick clear both again, and another way of closing the list would have to do the
  // same.
  LockReturn = true;
  if (UI_MovieEpisodeList* list = m_ListPanel.Get()) {
    list->OnEnter();
    list->SetPage(currentIndex);
  }
  if (UI_VideoCtrlPanel* player = M_Player.Get()) player->LockRay = true;
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->ShowRayIcon(true);
}

// Closes the episode list and the speed chooser alike, without asking which one was open.
void UI_MoviePanel::OnReturnClick() {
  LockReturn = false;
  if (UI_MovieEpisodeList* list = m_ListPanel.Get()) list->OnExit();
  if (UI_VideoCtrlPanel* player = M_Player.Get()) {
    player->LockRay = false;
    player->OnShowSpeedScaleClick(false);
  }
}

void UI_MoviePanel::OnShowSpeedScaleClick() {
  LockReturn = true;
  if (UI_VideoCtrlPanel* player = M_Player.Get()) player->OnShowSpeedScaleClick(true);
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->ShowRayIcon(true);
}

void UI_MoviePanel::OnSpeedScaleClick(int index) {
  if (UI_VideoCtrlPanel* player = M_Player.Get()) {
    player->OnSpeedScaleClick(index);
    LockReturn = false;
    player->OnShowSpeedScaleClick(false);
  }
  // Comes after the chooser is hidden, so the raycaster is told once the controls are in their new
  // state.
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->OnUiChanged();
}

// ---- favourite -----------------------------------------------------------------------------

void UI_MoviePanel::OnCollectClick() {
  if (!m_Film && !m_Ktv) return;
  // An unset check counts as a refusal. The video is paused and the button is put back to the not
  // collected look; nothing is sent.
  if (!collectAllowed || !collectAllowed()) {
    if (UI_VideoCtrlPanel* player = M_Player.Get()) player->MediaPause();
    if (Mirel_Button* b = M_CollectBtn.Get()) b->OnFocus(false);
    return;
  }
  const bool collected = m_Film ? m_Film->collectStatus : m_Ktv->collectStatus;
  // Films go by recordId with type 1 and songs by Id with type 3. Adding and deleting use the same
  // pair.
  const std::string id = m_Film ? m_Film->recordId : m_Ktv->Id;
  const int type = m_Film ? 1 : 3;
  if (collected) {
    MovieRecordsOf(*this).DelUserCollect(Owner(), id, type, [this](bool result, const std::string& info) {
      OnDelCollectResult(result, info);
    });
  } else {
    MovieRecordsOf(*this).AdduserCollect(Owner(), id, type, [this](bool result, const std::string& info) {
      OnAddCollectResult(result, info);
    });
  }
}

void UI_MoviePanel::OnAddCollectResult(bool result, const std::string&) {
  // A failed add arrives as false, which is also the state before the click, so the result can be
  // copied as it is.
  if (m_Film) m_Film->collectStatus = result;
  if (m_Ktv) m_Ktv->collectStatus = result;
  if (Mirel_Button* b = M_CollectBtn.Get()) b->OnFocus(result);
}

void UI_MoviePanel::OnDelCollectResult(bool result, const std::string& info) {
  // A failed delete changes nothing: the item still counts as collected and the button stays as it
  // was.
  if (!result) {
    Log::Debug("{}", info);
    return;
  }
  if (Mirel_Button* b = M_CollectBtn.Get()) b->OnFocus(false);
  if (m_Film) m_Film->collectStatus = false;
  if (m_Ktv) m_Ktv->collectStatus = false;
}

// ---- web page films ------------------------------------------------------------------------

WebView* UI_MoviePanel::Web() {
  // Through the devices each time: a browser that died is started afresh there.
  if (MediaDevices* media = PortalOf(*this).media) web = &media->Web();
  // Without media devices this is whatever `web` held before, possibly null, so callers check the
  // result.
  return web;
}

bool UI_MoviePanel::WebShown() const {
  Node* n = CanvasWeb.Get();
  return n && n->ActiveSelf();
}

void UI_MoviePanel::WebViewOpen(const std::string& url) {
  webViewURL = url;
  Log::Debug("{}", webViewURL);
  // Set before the web view is checked, so OnEnter takes the web branch even when the browser is
  // unavailable and does not start the video controls.
  webMode_ = true;
  if (UIManager* stack = PortalOf(*this).stack) stack->isWebView = true;
  if (Node* w = CanvasWeb.Get()) w->SetActive(true);
  if (Node* v = CanvasVideo.Get()) v->SetActive(false);
  WebView* view = Web();
  if (!view || !view->ErrorText().empty()) {
    Log::Error("movie screen: no web view for {}: {} (install it with: {})", url,
               view ? view->ErrorText() : std::string("none"), WebView::kInstallHint);
    ShowMessage(view && !view->ErrorText().empty() ? view->ErrorText() : "网页播放器不可用");
    return;
  }
  // The surface may not exist yet: a page opened before this screen was first shown comes
  // before its Awake.
  if (Node* w = CanvasWeb.Get()) {
    auto* surface = w->GetComponent<VideoSurface>();
    if (!surface) surface = w->AddComponent<VideoSurface>();
    surface->SetSource(view);
  }
  // A browser that dies under the page says so on the screen; return still leaves it, and the
  // next web film starts a fresh browser.
  Weak<UI_MoviePanel> self(this);
  view->OnFailure([self](const std::string& text) {
    UI_MoviePanel* p = self.Get();
    // A failure that arrives after the panel is gone, or after OnExit has cleared webMode_, is
    // dropped because the page is no longer on show.
    if (!p || !p->webMode_) return;
    Log::Error("movie screen: the web page \"{}\" is gone: {}", p->webViewURL, text);
    p->ShowMessage(text);
  });
  // Set before the load, so that the page request is made under this user agent.
  view->SetUserAgent(kWebUserAgent);
  if (view->IsInitialised()) {
    LoadWeb();
  } else {
    // Loads asked for before the browser is up are kept and sent in order once it is.
    LoadWeb();
    view->OnInitialised([self] {
      if (UI_MoviePanel* p = self.Get()) p->OnIniWebView();
    });
  }
}

void UI_MoviePanel::LoadWeb() {
  WebView* view = Web();
  if (!view) return;
  if (!view->LoadUrl(webViewURL)) {
    Log::Error("movie screen: the web page \"{}\" cannot be loaded", webViewURL);
    ShowMessage("该网页无法打开");
  }
}

void UI_MoviePanel::OnIniWebView() {
  Log::Debug("初始化回调成功!");
  if (WebView* view = Web()) view->SetUserAgent(kWebUserAgent);
}

// ---- the panel stack -----------------------------------------------------------------------

void UI_MoviePanel::OnEnter() {
  UI_BasePanel::OnEnter();
  GetNode().localRotation = {0, 0, 0};
  BindControls();
  UIManager* stack = PortalOf(*this).stack;
  // A web page needs the cursor but not the video controls, so this branch returns before the
  // control panel is activated. OnExit turns the three raycaster settings back.
  if (webMode_ || (stack && stack->isWebView)) {
    // The page beneath may have blanked the shared web view as it was hidden (the film detail
    // page does, after this screen asked for its page): the page is asked for again.
    if (WebView* view = web; webMode_ && view && view->ErrorText().empty() && !webViewURL.empty() &&
                             view->RequestedUrl() != webViewURL)
      LoadWeb();
    if (MirelRaycaster* ray = PortalOf(*this).raycaster) {
      ray->IsLockScreen = false;
      ray->ShowORHideNewCursor(true);
      ray->OnReturnPanelChanged(true);
    }
    return;
  }
  if (UI_VideoCtrlPanel* player = M_Player.Get()) {
    player->Active();
    player->MediaPlay();
  }
}

void UI_MoviePanel::OnExit() {
  if (Node* w = CanvasWeb.Get()) w->SetActive(false);
  if (Node* v = CanvasVideo.Get()) v->SetActive(true);
  // The web view is shared and outlives this screen; without the blank page the film's page could
  // go on running unseen. A view that has failed is left alone.
  if (WebView* view = web; view && view->ErrorText().empty()) view->LoadUrl("about:blank");
  webMode_ = false;
  if (UIManager* stack = PortalOf(*this).stack) stack->isWebView = false;
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) {
    ray->IsLockScreen = true;
    ray->ShowORHideNewCursor(false);
    ray->OnReturnPanelChanged(false);
  }
  UI_VideoCtrlPanel* player = M_Player.Get();
  // Saved before the base exit and UnActive, while the player can still tell its position. m_Film
  // is cleared at the very end because these records read it.
  if (player) SaveUserRecord(player->CurrentTime());
  if (m_Film && player) {
    if (RecordEvent) RecordEvent(m_Film, currentIndex, player->ProcessString());
    SetEndTime(m_Film->Id, currentIndex, player->ProcessString());
  }
  UI_BasePanel::OnExit();
  if (player) player->UnActive();
  if (Node* f = m_Friend.Get()) f->SetActive(false);
  if (UI_MovieEpisodeList* list = m_ListPanel.Get()) list->OnExit();
  m_Ktv = nullptr;
  m_Film = nullptr;
}

void UI_MoviePanel::ShowMessage(const std::string& text) {
  message_ = text;
  if (Text* label = messageText.Get()) label->text = text;
  if (Node* box = messageBox.Get()) box->SetActive(true);
  // Restarts the countdown: with messages at 0 s and 3 s, the first timer would hide the second
  // message at 4 s, whereas now it stays until 7 s.
  messageTimer_.Cancel();
  if (TimerService* timers = Services().timers) {
    messageTimer_ = timers->After(Owner(), kMessageSeconds, [this] {
      message_.clear();
      if (Node* box = messageBox.Get()) box->SetActive(false);
    });
  }
}

}  // namespace mirel
