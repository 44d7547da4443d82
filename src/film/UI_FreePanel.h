#pragma once
// The newest releases ("最新上线", zone NEWEST) and free zone ("免费专区", FREE) page: a title,
// three title lines (the kinds: films, fiction, karaoke; "全部" and the kind's categories; the
// cost filters of the newest zone) over a grid of tiles. Routing loads one page per zone and
// keeps it (FreeZoneTarget): LoadDefault(kind, zone) shows the kind's default list, SetTitle
// names the zone.
//
// Each kind's default list is fetched once and kept, so switching back to a kind shows it at
// once. A category shows that category's newest or free list; "全部" the default list again; a
// cost filter narrows the list shown to free or paid titles. Fiction shows 7 columns of
// 225 × 300 cells, the other kinds 4 of 400 × 225.
//
// Paging, status line and focus as on the hot page: the focus manager (Touch_Full on the page's
// root) takes the rows the layout names (the three category lines, then the tiles) after the
// tiles and the category line are laid out; running past the last tile appends the next page.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/Mirel_ToggleGroup.h"
#include "controls/Mirel_TypeButton.h"
#include "controls/SubItemButton.h"
#include "core/AssetType.h"
#include "film/PagedList.h"
#include "film/ReplyWatch.h"
#include "focus/Touch_Full.h"
#include "platform/scene/GridLayoutGroup.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "services/Data_AssetKind.h"
#include "shell/RouteTargets.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_FreePanel : public UI_BasePanel, public FreeZoneTarget {
  MIREL_BEHAVIOUR(UI_FreePanel)
 public:
  static inline const std::string kNewestTitle = "最新上线";
  static inline const std::string kFreeTitle = "免费专区";

  Ref<Text> Title;
  AssetType CurrentAssetType = AssetType::MOVIE;
  ActiveType CurrentActiveType = ActiveType::NEWEST;
  std::map<AssetType, BaseAssetList> mDefaultAssets;
  Ref<GridLayoutGroup> M_GridGroup;
  BaseAssetList CurrentList;
  NodeRef root_RightContent;
  NodeRef tileTemplate, readTileTemplate;  // film and karaoke tiles; fiction tiles
  std::vector<Ref<SubItemButton>> rightContentButtons;
  Ref<Touch_Full> touch_Full;
  Ref<Mirel_ToggleGroup> line1;
  Ref<Mirel_TypeButton> btn_All_2;
  NodeRef root_Line2;
  NodeRef typeBtnTemplate;
  std::vector<Ref<Mirel_TypeButton>> Line2_Buttons;
  std::optional<std::string> currentTypeId;
  Ref<Mirel_ToggleGroup> line3;
  NodeRef line3Root;  // the cost line, shown in the newest zone only
  Ref<Text> status;

  static void DeclareFields(Fields<UI_FreePanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("Title", &UI_FreePanel::Title)
        .Field("M_GridGroup", &UI_FreePanel::M_GridGroup)
        .Field("root_RightContent", &UI_FreePanel::root_RightContent)
        .Field("tileTemplate", &UI_FreePanel::tileTemplate)
        .Field("readTileTemplate", &UI_FreePanel::readTileTemplate)
        .Field("touch_Full", &UI_FreePanel::touch_Full)
        .Field("line1", &UI_FreePanel::line1)
        .Field("btn_All_2", &UI_FreePanel::btn_All_2)
        .Field("root_Line2", &UI_FreePanel::root_Line2)
        .Field("typeBtnTemplate", &UI_FreePanel::typeBtnTemplate)
        .Field("line3", &UI_FreePanel::line3)
        .Field("line3Root", &UI_FreePanel::line3Root)
        .Field("status", &UI_FreePanel::status);
  }

  // ---- FreeZoneTarget ---------------------------------------------------------------------------
  void LoadDefault(AssetType kind, ActiveType zone) override { GetDefaultData(kind, zone); }
  void SetTitle(const std::string& title) override;

  void GetDefaultData(AssetType assetType, ActiveType active);
  void SetDefaultResults(AssetType kind, const BaseAssetList& assets);
  void RestLocalData(AssetType aType, const BaseAssetList& assets);
  void RestLin2Type(AssetType assetType);
  void ResetOneType(const AssetKindList& kinds);
  void OnOneTypeClick(int index);
  void SelectAssets(const BaseAssetList& assets);
  void ResetRightContent(AssetType aType, const BaseAssetList& assets);
  void OnAssetTypeClick(const std::string& index);
  // A cost filter: "0" all, "1" free, "2" paid.
  void OnCostClick(const std::string& cost);

  // The default request body of a zone.
  static std::string DefaultBody(ActiveType zone);
  // The body of the list shown for a category (none: the default list) and cost filter.
  std::string ListBody(AssetType kind, const std::optional<std::string>& typeId) const;
  const PagedList& List() const { return list_; }
  int Columns() const { return CurrentAssetType == AssetType::READ ? 7 : 4; }

  void Awake() override;
  void OnEnter() override;
  void OnExit() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void Bind();
  void LoadMore();
  void AddTiles(const BaseAssetList& assets);
  void Announce(AssetType kind);
  int PageSize() const { return CurrentActiveType == ActiveType::FREE ? 50 : 24; }

  PagedList list_;
  ReplyWatch watch_;
  ReplyHandle kinds_;
  ReplyHandle select_;
  TimerHandle announce_;
  std::string cost_ = "0";
  bool bound_ = false;
  bool answered_ = false;  // the list shown came back (empty or not)
};

}  // namespace mirel
