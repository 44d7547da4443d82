#pragma once
// The detail page of one film or TV series (page "film_detail", a fresh copy per opening,
// destroyed when it leaves the stack). Routing fills it (FilmDetailTarget):
//
//   page->Init(film, 1);                 // texts, favourite state, resume point, episode row
//   page->SetSimilarity(film->M_Tjw);    // the similar-title tiles
//
// What it shows: the title, the facts line ("类型：" first label, year, region, the fixed play
// count), director and cast, the score with one decimal, the synopsis, a preview that plays the
// current episode on the portal's shared video player one second after Init (resuming at the
// stored fraction of the local record), the episode row (by number: 1-7, "more", the last six
// from 15 episodes on, every episode from 2 to 14, none for one; by name: the first six and
// "more"), the favourite and score buttons and the similar titles. "More" opens the paged
// episode list, the score button the star dialog; while one is open the page's TouchMove is off,
// the Touch_Full of the list or the dialog has the focus, and the next "return" closes it instead
// of the page (LockReturn).
//
// Web-page films (channelType "3", "4") show their page in the web view instead of the preview;
// "4" goes to full screen at once. Choosing an episode or the full-screen control hands over to
// the movie screen (CallBackMgr::OnFilmItemClick, FilmArea::OnFullScreenClick).
//
// What it reaches: the film area (FilmArea::detail: resume points, favourites, the web check),
// the playback area's host (PlayHostOf: the play address, the usage records) and the context's
// shared player and web view; none is a global.
//
// Requests (the favourite, the play-address lookup) belong to the page's owner: a reply after
// the page was left or destroyed does nothing. While one is out the loading indicator turns;
// a failure or a refusal is said on the page (`noticeText`) and "return" still leaves.
//
// Its focus: the rows its layout names (focusRows: the similar titles, then the preview, the play
// button, favourite and score, the episode row), handed to the page's TouchMove when routing asks
// the page to build its focus (BuildFocus, 0.1 s after the push), with the detail jump table
// (FilmDetailFocus.h).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/Mirel_Button.h"
#include "controls/SubItemButton.h"
#include "core/ReplyHandle.h"
#include "core/SDKManager.h"
#include "film/FilmDetailLinks.h"
#include "film/UI_AssetScorePanel.h"
#include "film/UI_FilmItemBtn.h"
#include "film/UI_TVItemListPanel.h"
#include "focus/Touch_Full.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/media/WebView.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "services/Data_Film.h"
#include "shell/RouteTargets.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class TouchMove;

// The film area's links on the behaviour's scene (null without a film area).
const FilmDetailLinks* FilmDetailLinksOf(const Behaviour& behaviour);

class UI_FilmContentPanel : public UI_BasePanel, public FilmDetailTarget {
  MIREL_BEHAVIOUR(UI_FilmContentPanel)
 public:
  static inline const std::string kModuleName = "FilmContent";
  static inline const std::string kLoginFirst = "请先登录再进行收藏操作!";
  static inline const std::string kPreviewFailed = "预览暂时无法播放，可按全屏或选集观看";
  static inline const std::string kCollectFailed = "收藏操作未成功";
  static constexpr float kPreviewDelay = 1.0f;
  static constexpr float kNumberButton = 100;
  static constexpr float kNameButtonWidth = 240;

  // ---- fields ---------------------------------------------------------------------------------
  Ref<Text> tex_Name, tex_Line1, tex_Line2, tex_Score, tex_Introduce;
  std::vector<Ref<SubItemButton>> SimilarityBtns;
  NodeRef root_Items;
  Ref<UI_FilmItemBtn> itemTemplate;   // the episode-button template (an inactive node)
  Ref<Mirel_Button> moreBtn;
  UI_TVItemListPanel* m_ListPanel = nullptr;
  Ref<UI_TVItemListPanel> m_ContentList_Index, m_ContentList_Name;
  Ref<UI_AssetScorePanel> m_ScorePanel;
  Ref<Image> CanvasWeb;
  Data_FilmPtr m_Film;
  Ref<Image> M_Screen;
  Ref<Mirel_Button> M_CollectBtn;
  int M_History = 1;
  float M_Process = 0;
  std::vector<Ref<Mirel_Button>> listBtn;
  // Layout extras: the full-screen controls (the preview itself and the play button), the
  // score button, the notice line and the page's focus manager.
  std::vector<Ref<BasePointerHandler>> fullScreenBtns;
  Ref<BasePointerHandler> scoreBtn;
  Ref<Text> noticeText;
  Ref<Text> collectLabel;
  NodeRef collectMark;  // shown while the film is a favourite
  Ref<TouchMove> touchMove;
  NodeRef similarityRoot;

  static void DeclareFields(Fields<UI_FilmContentPanel> f);

  UI_FilmContentPanel() {
    EnterTime = 0.5f;
    Hidelast = true;
  }

  // ---- FilmDetailTarget -----------------------------------------------------------------------
  void Init(const std::shared_ptr<Data_Film>& film, int history) override;
  void SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) override;

  // ---- operations -------------------------------------------------------------------------------
  void InvokCheckFilm();
  void GetVideoUrlResult(const std::string& url);
  void PlayMinVideo(const std::string& url);
  void OnFullScreenClick();
  void OnFilmItemClick(const Data_FilmContentPtr& content);
  void OnShowMoreClick();
  void OnCollectClick();
  void OnAddCollectResult(bool result, const std::string& info);
  void OnDelCollectResult(bool result, const std::string& info);
  void OnScoreClick();
  void OnScoreCanfirm(const std::string& mName, float score);
  void OnScoreCancel();
  void OnReturnClick() override;
  void BuildFocus(AssetType kind) override;
  void OnEnter() override;
  void OnExit() override;

  // ---- what tests and the focus read ------------------------------------------------------------
  // The episode buttons of the row, in order (the "more" button not included).
  std::vector<UI_FilmItemBtn*> EpisodeButtons() const;
  // The labels along the row, "more" as "…".
  std::vector<std::string> RowLabels() const;
  // The episode the preview plays (from M_History), null without episodes.
  Data_FilmContentPtr CurrentEpisode() const;
  bool ListShown() const;
  bool ScoreShown() const;
  bool Loading() const;
  std::string Notice() const;
  const std::string& PreviewUrl() const { return previewUrl_; }
  // The focus manager of the open list or dialog, null while the page's own TouchMove has it.
  Touch_Full* OverlayFocus();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void Bind();
  void BindSimilarClick(Mirel_Button& button);
  void ResetBottomList();
  void ResetBottomListByName();
  // The paged list in use gets every episode (after the row is built).
  void PrepareList();
  void ClearRow();
  UI_FilmItemBtn* CreatButton(const Data_FilmContentPtr& content, bool showTwoName);
  void ShowCollectState();
  void ShowNotice(const std::string& text);
  void SetLoading(bool shown);
  VideoPlayer* Player();
  // The shared web view; with `start` false only one already made (no browser is started).
  WebView* SharedWeb(bool start);
  void WatchPlayer(VideoPlayer* player);
  void OnPlayerEvent(MediaPlayerEvent event);
  void StopSharedPlayer(bool close);
  // Shows a web-hosted film's page in the preview and, should the page not answer, the failure
  // line instead of a blank picture.
  void ShowWebPreview(WebView& web, const std::string& address);
  void OnWebPageFailed(const std::string& address);
  void CloseOverlays();
  void SetGridFocus(bool on);
  void ReportPanel(UsageAction action);

  bool bound_ = false;
  std::string previewUrl_;
  TimerHandle previewTimer_;
  ReplyHandle collectReply_;
  ReplyHandle webCheck_;
  VideoPlayer* watched_ = nullptr;
  VideoPlayer::ListenerId listener_ = 0;
  bool waitingAddress_ = false;
};

}  // namespace mirel
