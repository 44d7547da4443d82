#pragma once
// The hot films ("热门大片", ordering HOT) and high-score films ("高分好评", PRAISE) page: a title,
// a bar of film categories and a grid of film tiles, four to a row. Routing loads one page per
// ordering and keeps it (HotListTarget): it sets the ordering and the title, hands over the
// film categories (SetTypes builds the bar and selects the first) and the films of the selected
// category (ResetContent). A category button asks for its films through the
// OnHotMovieActiveTypeClick slot; choosing the category already selected does nothing.
//
// Paging: the grid shows the first page; when the focus runs past the last tile the page asks
// for the next page of the same list and appends it, until a page comes back short or empty.
// The focus manager (Touch_Full on the page's root) takes the rows the layout names 0.1 s after
// each change: title row = the category bar ("Item_1/Content"), content = the tiles ("content (1)").
//
// While a request is out for more than half a second the status line says so; a request that
// ends without an answer leaves the tiles as they were and shows the failure and the way back.

#include <optional>
#include <string>
#include <vector>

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

class UI_HotMoviePanel : public UI_BasePanel, public HotListTarget {
  MIREL_BEHAVIOUR(UI_HotMoviePanel)
 public:
  static constexpr int kPageSize = 24;
  // Seconds the page waits for routing's answer to a category before it shows the failure.
  static constexpr float kRoutingAnswerBound = 8.0f;
  static inline const std::string kHotTitle = "热门大片";
  static inline const std::string kPraiseTitle = "高分好评";

  NodeRef typeBtnTemplate;  // the category button copied into the bar (a Mirel_TypeButton)
  NodeRef root_Type;
  Ref<Text> Titile;
  std::vector<Ref<Mirel_TypeButton>> m_TypeBtns;
  ActiveType M_Type = ActiveType::HOT;
  std::optional<std::string> currentTypeId;
  Ref<GridLayoutGroup> M_GridGroup;
  NodeRef tileTemplate;  // the film tile copied into the grid (a SubItemButton)
  NodeRef root_RightContent;
  std::vector<Ref<SubItemButton>> rightContentButtons;
  Ref<Touch_Full> touch_Full;
  Ref<Text> status;  // the loading / failure / empty line

  static void DeclareFields(Fields<UI_HotMoviePanel> f) {
    UI_BasePanel::DeclareFields(f);
    f.Field("typeBtnTemplate", &UI_HotMoviePanel::typeBtnTemplate)
        .Field("root_Type", &UI_HotMoviePanel::root_Type)
        .Field("Titile", &UI_HotMoviePanel::Titile)
        .Field("M_GridGroup", &UI_HotMoviePanel::M_GridGroup)
        .Field("tileTemplate", &UI_HotMoviePanel::tileTemplate)
        .Field("root_RightContent", &UI_HotMoviePanel::root_RightContent)
        .Field("touch_Full", &UI_HotMoviePanel::touch_Full)
        .Field("status", &UI_HotMoviePanel::status);
  }

  // ---- HotListTarget ----------------------------------------------------------------------------
  void SetOrdering(ActiveType ordering) override;
  void SetTitle(const std::string& title) override;
  void SetTypes(const AssetKindList& kinds) override { CreatTypeBtn(kinds); }
  void ResetContent(const BaseAssetList& assets) override;

  void CreatTypeBtn(const AssetKindList& kinds);
  void OnAssetTypeBtnClick(const std::string& targetId);

  void OnEnter() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

  // The film list of the selected category (for paging): the hot list body of `playType`.
  std::string PlayType() const { return M_Type == ActiveType::PRAISE ? "2" : "1"; }
  const PagedList& List() const { return list_; }

 private:
  void LoadMore();
  void AddTiles(const BaseAssetList& assets);
  void AnnounceLayout();

  PagedList list_;
  ReplyWatch watch_;
  ReplyHandle more_;
  TimerHandle announce_;
  bool empty_ = false;
  std::optional<float> awaiting_;  // seconds since routing was asked for a category's films
};

}  // namespace mirel
