#pragma once
// One row of the topics entry page: a fixed number of tiles, filled with the row's topics; tile
// k shows topic k with the row's kind and is hidden when there is no topic k.

#include <vector>

#include "controls/SubItemButton.h"
#include "core/AssetType.h"
#include "services/BaseAsset.h"

namespace mirel {

class UI_SpecialAreaLine : public Behaviour {
  MIREL_BEHAVIOUR(UI_SpecialAreaLine)
 public:
  std::vector<Ref<SubItemButton>> M_Btns;
  AssetType M_Type = AssetType::MOVIE;

  static void DeclareFields(Fields<UI_SpecialAreaLine> f) {
    f.Field("M_Btns", &UI_SpecialAreaLine::M_Btns)
        .Enum("M_Type", &UI_SpecialAreaLine::M_Type,
              {{"Null", AssetType::Null}, {"MOVIE", AssetType::MOVIE}, {"READ", AssetType::READ},
               {"KTV", AssetType::KTV}, {"APP", AssetType::APP}, {"HOT", AssetType::HOT}});
  }

  // A null list counts as empty.
  void Init(const BaseAssetList& assets);
};

}  // namespace mirel
