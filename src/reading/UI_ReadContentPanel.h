#pragma once
// The detail page of one fiction (page "read_detail", a fresh copy per opening, destroyed when it
// leaves the stack). The reading area fills it (ReadDetailTarget):
//
//   page->Init(fiction, 1);               // texts, cover, favourite state, chapter list
//   page->SetSimilarity(fiction->M_Tjw);  // the similar-title tiles
//
// What it shows: the cover, the title, the facts line ("类型：" first second-level category,
// author, the fixed reading count), the fixed score 7.50, the synopsis, the start button (the
// reader at the chapter read last, else the first), the chapter list button (the paged list,
// the chapter read last highlighted), the favourite button (kind 2) and the similar titles.
// While the chapter list or the star dialog is open the page's TouchMove lets go, the list's or
// dialog's Touch_Full has the focus, and the next "return" closes it instead of the page
// (LockReturn).
//
// Its focus: the page's TouchMove takes the rows the layout names (`focusRows`, `focusStart`,
// `focusJumps`) when the reading area's detail broadcast reaches it, 0.1 s after the push;
// coming back to the page keeps the place of the focus.
//
// Favourite requests belong to the page's owner: an answer after the page was left calls nothing.
// A failure or a refusal is said on the page (`noticeText`).

#include <string>
#include <vector>

#include "controls/Mirel_Button.h"
#include "controls/SubItemButton.h"
#include "core/ReplyHandle.h"
#include "film/UI_AssetScorePanel.h"
#include "focus/FocusLayout.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "reading/ReadingArea.h"
#include "reading/UI_ReadItemListPanel.h"
#include "services/Data_Read.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class TouchMove;

class UI_ReadContentPanel : public UI_BasePanel, public ReadDetailTarget {
  MIREL_BEHAVIOUR(UI_ReadContentPanel)
 public:
  static inline const std::string kModuleName = "ReadContent";
  static inline const std::string kLoginFirst = "请先登录再进行收藏操作!";
  static inline const std::string kCollectFailed = "收藏操作未成功";
  static constexpr float kScore = 7.5f;

  Ref<Text> tex_Name, tex_Lin1, tex_Score, tex_Introduce;
  Ref<Image> m_postImage;
  std::vector<Ref<SubItemButton>> SimilarityBtns;
  Ref<UI_ReadItemListPanel> m_ListPanel;
  Ref<UI_AssetScorePanel> m_ScorePanel;
  Ref<Mirel_Button> m_CollectBtn;
  Data_ReadPtr M_data;
  // Layout extras: the start, chapter list and score buttons, the favourite's label and mark,
  // the notice line and the page's focus manager (its rows are the page base's focus fields).
  Ref<BasePointerHandler> startBtn, listBtn, scoreBtn;
  Ref<Text> collectLabel;
  NodeRef collectMark;
  Ref<Text> noticeText;
  Ref<TouchMove> touchMove;

  static void DeclareFields(Fields<UI_ReadContentPanel> f);

  UI_ReadContentPanel() {
    EnterTime = 0.5f;
    Hidelast = true;
  }

  // ---- ReadDetailTarget -------------------------------------------------------------------------
  void Init(const std::shared_ptr<Data_Read>& data, int history) override;
  void SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) override;

  // ---- operations -------------------------------------------------------------------------------
  void OnStartClick();
  void OnShowMoreClick();
  void OnItemClick(const Data_ReadContentPtr& content);
  void OnCollectClick();
  void OnAddCollectResult(bool result, const std::string& info);
  void OnDelCollectResult(bool result, const std::string& info);
  void OnScoreClick();
  void OnScoreCanfirm(const std::string& mName, float score);
  void OnScoreCancel();
  void OnReturnClick() override;
  void OnEnter() override;
  void OnExit() override;

  // The chapter the start button opens: the one read last of this fiction, else the first.
  int RememberedChapter() const;
  bool ListShown() const;
  std::string Notice() const;

  void BuildFocus(AssetType kind) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind();
  void ShowCollectState();
  void ShowNotice(const std::string& text);
  void SetGridFocus(bool on);
  void ReportPanel(int action);

  bool bound_ = false;
  bool focusTaken_ = false;
  ReplyHandle collectReply_;
};

}  // namespace mirel
