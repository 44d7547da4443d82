#pragma once
// The search page (page "search", kept): films, fiction or karaoke singers found by typing their
// initials or their title on an on-screen keyboard. The search area opens it with ShowDefault().
//
// Left, the keyboard: its keys append their letter to the typed text (`tex_SearchLaber`; the hint
// `tipStr` shows while nothing is typed), "删除" drops the last letter, "清空" empties the text.
// Each change sends the text as the "spell" condition of the kind's list (films, fiction) or of the
// singer list (karaoke); the server matches it against the pinyin initials and the title.
// Answers are kept per search key (`dicResults`, kind name + "_" + text) for the life of the
// page, so a text typed again shows its first answer with no request. Only the answer to the last
// request shown counts: a slower answer for an older text is kept in the cache but never replaces
// what the newer text found.
//
// Right, the content-kind line (影视 小说 K歌) and the cost line, then the results: the centre
// column of result names (`Mirel_SeachItem`) and the grid of result cards (`SubItemButton`, or a
// singer card for karaoke). An empty answer says so (`NullObj`). Choosing a card or a name opens
// it through routing (a film's or a fiction's detail page, a singer's page).
//
// With no typed text the page shows the kind's list filtered by the cost line, a page of
// kPageSize at a time: the grid's end (the focus manager's RefreshData, or the cursor pushed past
// the grid's bottom, `v_rightPanel`) appends the next page, one request at a time, until a page
// comes back short.
//
// Focus: `Touch_FullMgrSearch` over the keyboard, the centre column and the result area (its
// title rows are the kind and cost lines); the page broadcasts SearchRefresh after every rebuild.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/Mirel_SeachItem.h"
#include "controls/Mirel_ToggleGroup.h"
#include "controls/SubItemButton.h"
#include "core/AssetType.h"
#include "core/ReplyHandle.h"
#include "search/SearchArea.h"
#include "services/BaseAsset.h"
#include "shell/UI_BasePanel.h"
#include "widgets/UI_Verticalpanel.h"

namespace mirel {

class Text;
class Touch_FullMgrSearch;

class UI_SearchPanel : public UI_BasePanel, public SearchTarget {
  MIREL_BEHAVIOUR(UI_SearchPanel)
 public:
  static constexpr int kPageSize = 20;
  static constexpr int kSearchPageSize = 1000;
  static constexpr const char* kNothingFound = "没有找到相关内容";
  static constexpr const char* kFailed = "搜索失败，请稍后再试";

  // ---- fields --------------------------------------------------------------------------------------
  Ref<Text> tex_SearchLaber;
  NodeRef tipStr;
  std::map<std::string, BaseAssetList> dicResults;
  AssetType CurrentAssetType = AssetType::MOVIE;
  BaseAssetList CurrentList;
  NodeRef root_CenterContent, template_CenterItem;
  std::vector<Weak<Mirel_SeachItem>> CenterButtons;
  NodeRef root_RightContent, template_SubItem, singerItem;
  std::vector<Weak<BasePointerHandler>> rightContentButtons;
  NodeRef NullObj;
  Ref<Text> nullText;
  int PageIndex = 1;
  Ref<Mirel_ToggleGroup> line1;  // content kind: "1" films, "2" fiction, "3" karaoke
  Ref<Mirel_ToggleGroup> line3;  // cost: "all", "1", "2"
  std::optional<std::string> currentCost;
  Ref<UI_Verticalpanel> v_centerPanel, v_rightPanel;
  Ref<Touch_FullMgrSearch> focus;
  NodeRef keyboard;                            // its buttons' names are the letters they type
  Ref<BasePointerHandler> backspaceKey, clearKey;

  static void DeclareFields(Fields<UI_SearchPanel> f);

  UI_SearchPanel() {
    EnterTime = 0.5f;
    Hidelast = true;
  }

  // ---- SearchTarget ---------------------------------------------------------------------------------
  void ShowDefault() override;

  // ---- operations ---------------------------------------------------------------------------------------
  void GetDefaultData(AssetType kind);
  void OnAssetTypeClick(const std::string& index);
  void OnKeyboardChanged(const std::string& mKeycode);
  void OnBackspaceClick();
  void OnClearClick();
  void OnCostClick(const std::string& cost);
  void SearchString(const std::string& text);
  void SetSearchContents(const std::string& key, const BaseAssetList& assets, bool shown);
  void RestLocalData(AssetType aType, const BaseAssetList& assets);
  void ToRefreshSearchData();

  // The typed text, the key of a search, what shows.
  std::string SearchText() const;
  static std::string SearchKey(AssetType kind, const std::string& text);
  std::vector<std::string> ResultNames() const;  // the cards of the grid, in order
  std::vector<std::string> CenterNames() const;  // the centre column, in order
  bool ShowsNothingFound() const;
  bool Waiting() const { return reply_.Pending(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnEnter() override;
  void OnExit() override;
  void OnDestroy() override;
  void Update(float dt) override;

 private:
  void Bind();
  void SetText(const std::string& text);
  // Sends the kind's list request; `done` gets the list (empty on failure: `failed` set).
  void Request(AssetType kind, const std::string& body, std::function<void(const BaseAssetList&, bool failed)> done);
  void SendPage(bool append);
  std::string ListBody(int page) const;
  void ResetCenterContent(const BaseAssetList& assets);
  void ResetRightContent(AssetType aType, const BaseAssetList& assets, bool append);
  void ShowNull(bool shown, const char* text);
  void AnnounceRefresh();

  bool bound_ = false;
  bool listening_ = false;
  std::string text_;
  uint64_t serial_ = 0;   // the request whose answer may show
  ReplyHandle reply_;
  bool morePages_ = false;  // the list shown is paged and its last page was full
  bool paging_ = false;     // a next page is on its way
  bool refreshPending_ = false;
};

}  // namespace mirel
