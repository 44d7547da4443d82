#pragma once
// The filter page: one content kind (films, fiction, karaoke, apps) browsed through filter lines
// above a grid of result tiles. Routing opens it with Init(kind, levelType, typeTwo):
//
//   page->Init(1, "5", "1");   // films; category 5 on line 1, its second sub-category on line 2
//
// Lines, top to bottom (each a child of the filter area "Panel/Content/Items"; a line that the
// kind does not use is hidden):
//   Line1     the level-1 categories (an "all" button first), from the kind's category request
//   Line2     the level-2 categories of the chosen level-1 category; categories that would take
//             the line past 1600 px (20 px a character + 75 a button) are left out
//   Alphabet  karaoke: initials that filter the singers (toggle names are the letters, "all")
//   Singers   karaoke: the singers of the chosen category and initial; a singer opens its page
//             through the search area (SearchArea::openSinger)
//   Area, Year, Cost   films (cost also fiction and karaoke): toggle lines whose toggle names are
//             the values sent; "all" sends none. Year names are "A-B" (from A to B), "Yago" (up
//             to Y) or a single year.
// Every change reloads page 1 of the results; area, year and cost changes before line 2 exists
// are ignored. Reaching the end of the grid (the focus manager's RefreshData) appends the next
// page, one at a time: a further page is asked for only after the list service said "over" for
// the last one. Apps always reload page 1.
//
// The grid ("Panel/Content/content") holds pooled tiles (template_Item), 6 to a row of 340 px;
// an empty result shows NullObj. After every placement the page's focus manager (Touch_Full)
// takes the rows its layout names: the visible lines are its title rows, then the grid.
//
// While a request has been out for more than kLoadingDelay seconds, the page's spinner shows. A
// request that fails (no answer, or an answer that does not decode) shows the page's failure line
// (UI_BasePanel; in the grid, with the retry button and a way back, both in the grid's rows); a page-1 request sent while another is out replaces it, so a
// slower earlier answer never overwrites a newer choice. A request cut off because the page was
// hidden (a detail page opened over it) is sent again when the page shows again.
//
// Entering reports the module opened (SDKManager::OnPanelEvent with M_PanelName), leaving that
// it was left.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/Mirel_Toggle.h"
#include "controls/Mirel_ToggleGroup.h"
#include "controls/Mirel_TypeButton.h"
#include "controls/SubItemButton.h"
#include "core/AssetType.h"
#include "core/ReplyHandle.h"
#include "platform/bus/EventBus.h"
#include "services/CatalogueRequest.h"
#include "search/SearchArea.h"
#include "services/ktv/Search_Singer.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class Text;

class UI_SelectPanel : public UI_BasePanel, public SelectTarget {
  MIREL_BEHAVIOUR(UI_SelectPanel)
 public:
  static constexpr float kLoadingDelay = 0.5f;
  static constexpr float kLineBudget = 1600;  // px of line 2
  static constexpr int kColumns = 6;          // tiles to a grid row
  static constexpr float kRowHeight = 340;    // px of a grid row
  static constexpr float kEmptyHeight = 500;  // px of the grid when nothing matches
  static constexpr float kLineHeight = 96;    // px of a filter line
  static constexpr const char* kFailedText = "加载失败，请检查网络后重试";
  static constexpr const char* kMoreFailedText = "更多内容加载失败，请稍后再试";
  static constexpr float kSingerChipBase = 90, kSingerChipPerChar = 30, kSingerChipGap = 12;

  // ---- fields, in the documented order ---------------------------------------------------------
  NodeRef root_level_1, root_level_2;
  NodeRef template_TypeButton;       // a node with a Mirel_TypeButton, copied for each category
  Ref<Text> m_Title;
  AssetType M_Type = AssetType::MOVIE;
  std::string currentTypeId;
  bool inited = false;
  std::string M_PanelName;
  std::string TypeTow;
  Ref<Mirel_TypeButton> btn_All_1;
  std::vector<Weak<Mirel_TypeButton>> Line1_Buttons;
  NodeRef singerItem;                // a node with a Mirel_Button, copied for each singer
  Ref<Mirel_Toggle> line_1AllToggle;
  Ref<Mirel_ToggleGroup> mirel_1ToggleGroup;
  std::vector<NodeHandle> singerItems;
  Ref<Mirel_TypeButton> btn_All_2;
  std::vector<Weak<Mirel_TypeButton>> Line2_Buttons;
  bool isToRefresh = false;
  int PageIndex = 1;
  int c_Line1Index = -1, c_Line2Index = -1;
  Ref<Mirel_ToggleGroup> Line3_Area;
  std::optional<std::string> currentArea;
  Ref<Mirel_ToggleGroup> Line4_Year;
  std::optional<std::string> currentYear, starYear, endYear;
  Ref<Mirel_ToggleGroup> Line5_Cost;
  std::optional<std::string> currentCost;
  NodeRef root_Content;
  NodeRef template_Item;             // a node with a SubItemButton, taken from the pool per result
  NodeRef NullObj;
  float titleHight = 0;
  std::vector<Weak<SubItemButton>> m_Btns;
  bool toRefresh = false;

  // ---- the page's own parts ----------------------------------------------------------------------
  NodeRef contentRoot;               // the scrolled content: the filter area above the grid
  NodeRef filterArea;                // the lines
  Ref<BasePointerHandler> backButton;  // the failure line's way back (its retry: retryButton)
  Ref<Text> noticeText;              // a one-line notice (a further page that failed)

  static void DeclareFields(Fields<UI_SelectPanel> f);

  // ---- SelectTarget -------------------------------------------------------------------------------
  void Init(int kind, const std::string& levelType, const std::string& typeTwo) override;
  void Init(AssetType aType, const std::string& levelType, const std::string& index);

  // ---- the lines ----------------------------------------------------------------------------------
  void ResetTypesLevel1(const AssetKindList& kinds);
  void ResetTypesLevel2(const AssetKindList& kinds);
  void OnLeve1Changed(int index);
  void OnLevel2Changed(int index);
  void OnAreaChanged(const std::string& areaName);
  void OnYearChanged(const std::string& year);
  void OnCostChanged(const std::string& cost);
  void OnClick_alphabet(const std::string& name);
  void OnReceiveDataSinger(const std::optional<std::vector<JsonDataDecode::Search_SingerPtr>>& list);

  // The lines a kind shows, by their names under the filter area.
  static const std::vector<std::string>& LinesOf(AssetType kind);

  // ---- the results --------------------------------------------------------------------------------
  void LoadFirstPage();
  void RefreshData();
  void ToRefresh();
  void RestContent(const BaseAssetList& assets);
  void SetRefreshData(const BaseAssetList& assets);

  // The request body of the kind for the current filters (absent values as JSON null).
  std::string ListBody() const;
  // The level-1 and level-2 keys: the element name of the selected button, or none for "all".
  std::optional<std::string> Level1Key() const;
  std::optional<std::string> Level2Key() const;
  // Year filter values of a toggle name: {showEpoch, startShowEpoch, endShowEpoch}.
  struct YearFilter {
    std::optional<std::string> current, start, end;
  };
  static YearFilter ParseYear(const std::string& name);
  // The kind's title and module name ("影视", "ListPanel_Film", ...).
  static std::string TitleFor(AssetType kind);
  static std::string PanelNameFor(AssetType kind);

  bool Loading() const;          // the loading indicator shows
  bool ShowsError() const;       // the failure view shows
  const std::vector<Weak<SubItemButton>>& Tiles() const { return m_Btns; }

  void OnEnter() override;
  void OnExit() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  // One request the page waits for: its handle, whether its answer came, and what to do when
  // it failed or was cut off by the page being hidden.
  struct Tracked {
    ReplyHandle handle;
    bool active = false;
    bool answered = false;
    float waited = 0;
    std::function<void()> send;    // sends it (again)
    std::function<void()> failed;  // shows the failure
  };
  void Track(Tracked& t, std::function<void()> send, std::function<void()> failed);
  void CheckTracked(Tracked& t, float dt);
  void SendTypes1();
  void SendTypes2();
  void SendList();
  void SendSingers(const std::optional<std::string>& spell);
  // The base's failure line in place of the tiles.
  void ShowFailure(const std::string& text, std::function<void()> retry);
  void Notice(const std::string& text);
  void ApplyKindLines();
  void LayoutLines();
  void BindOnce();
  void ClearLine(std::vector<Weak<Mirel_TypeButton>>& buttons);
  Mirel_TypeButton* AddTypeButton(Node* parent, const Data_AssetKindPtr& kind, std::function<void()> click);
  void MarkLine(Mirel_TypeButton* all, const std::vector<Weak<Mirel_TypeButton>>& buttons, int index);
  void RecoverTiles();
  void AddTiles(const BaseAssetList& assets);
  void SetContentHeight(float height);
  void AnnounceLoaded(AssetType kind);
  EventBus* Bus() const;

  Tracked types_, list_, singers_;
  bool listAppends_ = false;     // the list request in flight appends (isToRefresh at its sending)
  float noticeLeft_ = 0;
  bool bound_ = false;
  bool listening_ = false;
};

}  // namespace mirel
