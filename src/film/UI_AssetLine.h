#pragma once
// One zone line of a category list page: a title and a row of fixed tiles showing the zone's
// records. Film and karaoke lines are one row of tiles high for fewer than 5 records and two
// rows for 5 or more (295 or 520 high; the width stays the layout's, the page's content width);
// fiction and app lines keep their layout size.
// A line whose zone could not be fetched is given up (hidden), so the focus manager, which waits
// for lines whose items are not made yet, does not wait for it.

#include <vector>

#include "controls/SubItemButton.h"
#include "film/IContentLine.h"
#include "services/Data_AssetKind.h"

namespace mirel {

class UI_AssetLine : public Behaviour, public IContentLine {
  MIREL_BEHAVIOUR(UI_AssetLine)
 public:
  static constexpr float kOneRow = 295, kTwoRows = 520;

  Ref<Text> m_NameTex;
  std::vector<Ref<SubItemButton>> M_Btns;
  AssetType M_Type = AssetType::MOVIE;
  // Set once Init ran: the line's tiles show its zone (the focus manager waits for this).
  bool IsBuilt = false;

  static void DeclareFields(Fields<UI_AssetLine> f) {
    f.Field("m_NameTex", &UI_AssetLine::m_NameTex).Field("M_Btns", &UI_AssetLine::M_Btns);
  }

  void Init(const Data_AssetKindPtr& kind);
  // The zone's contents never came: the line hides and counts as made.
  void GiveUp();
  bool ItemsMade() const override { return IsBuilt || givenUp_; }

 private:
  bool givenUp_ = false;
};

}  // namespace mirel
