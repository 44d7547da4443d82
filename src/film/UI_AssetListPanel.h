#pragma once
// The category page of one content kind (films, fiction, apps; karaoke joins with its own page):
// from top to bottom a bar of first-level category buttons, on the film page a row of up to five
// second-level buttons (each opens the filter page), a rotating banner with a grid of
// recommendation tiles, and one zone line (a title and a row of tiles) per zone of the chosen
// category. Content routing (ListAreaRoute) keeps one page per kind, sets its kind, hands it the
// categories once (CreatTypeBtn) and, for each chosen category, its zones (CreatAreaItem) and
// recommendations (Init), then shows it.
//
// The page asks the service of its kind for the second-level categories and for each zone's
// contents; every finished load is counted on the stack's request counter and the last one
// announces AssetsLoadSucceed with the kind, on which the page's focus rows are made
// (AssetListFocus beside its TouchMove on root_AssetLine) from the page's blocks in order: the
// category bar, the type row, the banner with its grid, the second-level row, the zone lines.
//
// Look and state: the page's spinner (its loading line) shows while a requested category has not
// answered; a request that ended without an answer shows the failure line with the way back and
// a retry that asks for the category again (UI_BasePanel's waiting and failing).
//
// The kind-specific parts (services, second-level row, banner rule, module name) are in the
// small functions at the top of UI_AssetListPanel.cpp; the karaoke home (UI_AssetListPanelKtv)
// overrides the category step and the second-level row.

#include <functional>
#include <string>
#include <vector>

#include "controls/SubItemButton.h"
#include "core/ReplyHandle.h"
#include "services/CatalogueRequest.h"
#include "shell/RouteTargets.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class UI_AssetLine;
class UI_ItemTypeBtn;
class UI_LoopIcon;
class Mirel_TypeButton;

class UI_AssetListPanel : public UI_BasePanel, public CategoryListTarget {
  MIREL_BEHAVIOUR(UI_AssetListPanel)
 public:
  // Second-level looks by the film category's name.
  enum class TypeName { 电影 = 0, 电视剧 = 1, 少儿 = 2, 电竞 = 3 };
  static constexpr int kMaxTypeTow = 5;

  // ---- fields, in order -----------------------------------------------------------------------
  NodeRef template_AssetLine;
  NodeRef root_AssetLine;
  Ref<UI_LoopIcon> m_Loops;
  std::vector<Ref<SubItemButton>> m_Buttons;
  NodeRef template_TypeBtn;
  NodeRef root_Type;
  NodeRef TotalButton;
  AssetType M_Type = AssetType::MOVIE;
  bool IsInited = false;
  std::vector<Weak<UI_ItemTypeBtn>> m_TypeBtns;
  TypeName CurrentName = TypeName::电影;
  std::optional<std::string> currentTypeId;
  NodeRef template_TypeTow;
  NodeRef Type_tow;
  std::vector<Weak<Mirel_TypeButton>> TypeTowBtn;
  // [0] the highlight of a second-level button, [1]..[4] its background for TypeName 0..3: nodes
  // of the layout whose image is copied.
  std::vector<NodeRef> TypeSprite;
  std::vector<Weak<UI_AssetLine>> m_Lines;

  static void DeclareFields(Fields<UI_AssetListPanel> f);

  // ---- what routing hands over (CategoryListTarget) -----------------------------------------
  void SetKind(AssetType kind) override;
  void CreatTypeBtn(const AssetKindList& kinds) override;
  void Init(const MaybeAssets& assets) override;
  void CreatAreaItem(const MaybeKinds& kinds) override;
  void LoadFailed(const std::string& why) override;

  // ---- the page's own steps -------------------------------------------------------------------
  virtual void OnAssetTypeBtnClick(const std::string& targetId);
  // The second-level categories arrived.
  virtual void test(const AssetKindList& obj);
  void InitLine(UI_AssetLine* line, const Data_AssetKindPtr& zone);
  void OnShowAllClick(const std::string& index);
  std::string GetPanelName() const;

  void OnEnter() override;
  void OnExit() override;
  void Update(float dt) override;

  bool LoadingShown() const { return Waiting(); }

 protected:
  void SendLoadSucceed(float delay);
  // Replaces the second-level buttons with one copy of the template for each of the first five
  // categories: `dress` gives the copy its label and look; a click runs `click` with the
  // button's position and category (by default OnShowAllClick with the position).
  using TypeTowClick = std::function<void(size_t index, const Data_AssetKindPtr& kind)>;
  void RebuildTypeTow(const AssetKindList& obj, const std::function<void(Mirel_TypeButton&, const Data_AssetKind&)>& dress,
                      TypeTowClick click = nullptr);

 private:
  void WatchCategory(ReplyHandle handle);
  void MarkBar(const std::string& targetId);

  struct PendingLine {
    Weak<UI_AssetLine> line;
    ReplyHandle reply;
  };
  std::vector<PendingLine> pendingLines_;
  ReplyHandle typeTowReply_;
};

}  // namespace mirel
