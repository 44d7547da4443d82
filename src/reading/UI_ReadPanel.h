#pragma once
// The reader (page "reader", kept for the whole run, filled anew by ReaderTarget::Init): one
// chapter's plain text, bright on black, scrolled by the touchpad, chapter by chapter.
//
//   reader->Init(fiction, 3);   // chapter position 3 (from 0), at the place left in it
//
// - A chapter is the file "File/" + fiction code + "_" + chapter name + ".txt" under the data
//   folder (chapter names repeat from book to book). A missing one is
//   downloaded first (LoadWebFile) while the spinner turns; a download that fails keeps no file
//   and shows "章节下载失败" with "重试" (try again) and "返回" (back); the page keeps what it showed.
// - Scrolling: each touchpad step (TouchY) moves the text 300 units over 0.2 s (the scroller
//   `Movehandler`, clamped at both ends). A step further at the end of a chapter turns to the next,
//   one further at its top back to the previous.
// - The bar under the text ("上一章", "目录", "下一章") holds the page's one highlight ("下一章"
//   first); a swipe left or right moves it. A tap, once no second tap followed within 0.3 s,
//   clicks the highlighted control: the next or previous chapter with the page sliding (0.4 s),
//   or the chapter list; a double tap opens the chapter list. The bar hides "上一章" on the
//   first chapter and "下一章" on the last, so nothing turns past either end.
// - Every chapter switch writes the reading record (the reading area's RecodeReadHistory) and the
//   chapter read (PlayerHistory); leaving the page and stopping the portal write the chapter and
//   the place in it (PlayerHistory::SetReadPlace, a fraction of the chapter's height), which Init
//   restores when that chapter is opened again.
// - While the chapter list is open the return gesture closes it first (LockReturn).

#include <filesystem>
#include <string>

#include "core/ReplyHandle.h"
#include "focus/Touch_Full.h"
#include "platform/math/Vector.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"
#include "reading/ReadingArea.h"
#include "reading/UI_ReadItemListPanel.h"
#include "services/Data_Read.h"
#include "shell/UI_BasePanel.h"
#include "widgets/UI_Verticalpanel.h"

namespace mirel {

class UI_ReturnPanel;

class UI_ReadPanel : public UI_BasePanel, public ReaderTarget {
  MIREL_BEHAVIOUR(UI_ReadPanel)
 public:
  static inline const std::string kDownloadFailed = "章节下载失败，请检查网络后重试";
  static inline const std::string kEmptyChapter = "（本章没有内容）";
  static constexpr float kDoubleTapSeconds = 0.3f;
  static constexpr float kTurnSeconds = 0.4f;
  static constexpr float kPageWidth = 1920;
  static constexpr float kPageY = -45;

  Ref<Text> M_Title, changedReadTitle, M_Content, changedReadContent;
  Ref<UI_ReadItemListPanel> M_ListPanel;
  Ref<UI_Verticalpanel> Movehandler;
  Data_ReadPtr M_data;
  int currentIndex = 0;
  Ref<Touch_Full> touch_Full;
  NodeRef moveRect, changedRead, maskRect;
  Vec2 pressPos{0, 0};
  bool isPointerDown = false;
  UI_ReturnPanel* uI_ReturnPanel = nullptr;
  int clickIndex = 0;
  Tween tweener;
  // Layout extras: the spinner, the failure box (its text, try-again and back buttons, its
  // focus manager and rows).
  NodeRef loading;
  NodeRef failBox;
  Ref<Text> failBoxText;
  Ref<BasePointerHandler> retryBtn, backBtn;
  Ref<Touch_Full> failBoxFocus;
  std::vector<NodeRef> failBoxRows;
  Ref<BasePointerHandler> prevBtn, listBtn, nextBtn;  // the bar, left to right

  static void DeclareFields(Fields<UI_ReadPanel> f);

  UI_ReadPanel() {
    EnterTime = 0.5f;
    Hidelast = true;
  }

  // ---- ReaderTarget -----------------------------------------------------------------------------
  void Init(const std::shared_ptr<Data_Read>& data, int index) override;

  // ---- operations -------------------------------------------------------------------------------
  void OnItemClick(const Data_ReadContentPtr& content);
  void OnShowMorClick();
  void OnReturnClick() override;
  void OnEnter() override;
  void OnExit() override;
  // One tap of the touchpad at phone x `x` (the double-tap test included).
  void OnTap(float x);
  // One touchpad step (y: +1 the finger went up, -1 down).
  void OnStep(int y);
  // The next / previous chapter with the page turn (nothing at the last / first).
  void TurnNext();
  void TurnPrevious();
  // Loads the chapter shown again (the failure box's "try again").
  void Retry();
  // A swipe along the bar (x: +1 right, -1 left).
  void OnBarMove(int x);
  // The bar's control holding the highlight (null while the list or the failure box has it).
  BasePointerHandler* BarFocus() const;

  // ---- what tests and the tour read -------------------------------------------------------------
  bool Downloading() const { return download_.Pending(); }
  bool DownloadFailed() const;
  bool ListShown() const;
  bool Turning() const { return tweener.IsActive(); }
  // Where the text is: the fraction of the chapter's height above the window (0 at its top).
  float Place() const;
  // The stored name of a chapter: the fiction's code, "_", the chapter's name and ".txt".
  static std::string ChapterFileName(const Data_Read& fiction, const Data_ReadContent& content);
  std::filesystem::path ChapterFile(const Data_Read& fiction, const Data_ReadContent& content) const;
  const std::string& ShownText() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update(float dt) override;

 private:
  void Bind();
  void Listen();
  void StopListening();
  // Loads chapter `content` into the page (downloading it first when missing), at `place`.
  void ResetText(const Data_ReadContentPtr& content, float place);
  void Fill(const std::string& text, float place);
  // Loads the chapter into the turning page when its file is here; false when it is not.
  bool SetChangedRead(const Data_ReadContentPtr& content);
  void ShowFailBox(bool shown);
  void ShowLoading(bool shown);
  void StorePlace();
  void SetPlace(float fraction);
  Node* PageNode() const;
  Node* TurnNode() const;
  bool ReturnMenuShown() const;
  std::filesystem::path Folder() const;
  // Shows the bar's controls the chapter allows and puts the highlight on `focus` (or the
  // nearest one shown); with `lit` false the highlight is off.
  void UpdateBar(bool lit);
  std::vector<BasePointerHandler*> BarControls() const;

  bool bound_ = false;
  bool listening_ = false;
  ReplyHandle download_;
  Data_ReadContentPtr waitingFor_;  // the chapter being downloaded
  float waitingPlace_ = 0;
  bool downloadStored_ = false;
  TimerHandle tapTimer_;
  float tapX_ = 0;
  std::string shown_;
  int barFocus_ = 2;         // 0 previous, 1 list, 2 next
  bool swallowTap_ = false;  // a tap already handled by an overlay this frame
};

}  // namespace mirel
