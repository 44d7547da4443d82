#pragma once
// The karaoke home: the karaoke kind of the category page. From top to bottom the search button
// (the karaoke search page) beside the request-list badge (the number of waiting songs; a click
// opens a fresh request desk), a row of hot singers
// (a click opens the singer's page), a row of up to five singer-category buttons (each opens the
// karaoke filter page), a grid of recommended songs (a tap plays the song through the routing
// slot) and one zone line per karaoke zone.
//
// Routing opens it like the other kinds (one kept page, CreatTypeBtn once, then the zones and
// recommendations asked with no category id); later openings only show it again. Every showing
// refreshes the badge. The singer slots start hidden in the layout: the page wakes on its first
// showing, after routing filled it.

#include <string>
#include <vector>

#include "controls/Mirel_Button.h"
#include "film/UI_AssetListPanel.h"
#include "ktv/SingerItem.h"

namespace mirel {

class UI_AssetListPanelKtv : public UI_AssetListPanel {
  MIREL_BEHAVIOUR(UI_AssetListPanelKtv)
 public:
  static constexpr int kHotSingers = 1;  // hotSort of the hot row's request

  Ref<Mirel_Button> searchButton;  // opens the karaoke search page
  Ref<Mirel_Button> orderList;
  Ref<Text> orderListText;
  std::vector<Ref<SingerItem>> Items;

  static void DeclareFields(Fields<UI_AssetListPanelKtv> f);

  void SetKind(AssetType) override { M_Type = AssetType::KTV; }
  void CreatTypeBtn(const AssetKindList& kinds) override;
  void OnAssetTypeBtnClick(const std::string& targetId) override;
  // The singer categories arrived: the singer-category row.
  void test(const AssetKindList& obj) override;
  void OnClick_OrderList();

  void Awake() override;
  void OnEnter() override;

  // The hot singers arrived (null counts as none).
  void ShowSingers(const std::optional<std::vector<JsonDataDecode::Search_SingerPtr>>& singers);

 private:
  ReplyHandle singersReply_;
  ReplyHandle countReply_;
};

}  // namespace mirel
