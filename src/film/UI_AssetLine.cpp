/*
 * Fills a line's fixed tiles from its zone: spare tiles are hidden and records beyond the last
 * tile are not shown.
 */
#include "film/UI_AssetLine.h"

namespace mirel {

void UI_AssetLine::Init(const Data_AssetKindPtr& kind) {
  if (!kind) return;
  if (Text* title = m_NameTex.Get()) title->text = kind->M_Name;
  const BaseAssetList& assets = kind->M_Assets;
  for (size_t k = 0; k < M_Btns.size(); ++k) {
    SubItemButton* tile = M_Btns[k].Get();
    if (!tile) continue;
    const bool shown = k < assets.size();
    tile->GetNode().SetActive(shown);
    if (shown) tile->Init(assets[k], M_Type);
  }
  // The height follows the record count: 4 records give 295, 5 give 520.
  if (M_Type != AssetType::READ && M_Type != AssetType::APP)
    GetNode().sizeDelta = {GetNode().sizeDelta.x, assets.size() >= 5 ? kTwoRows : kOneRow};
  IsBuilt = true;
}

// A line already filled stays visible.
void UI_AssetLine::GiveUp() {
  if (IsBuilt) return;
  givenUp_ = true;
  GetNode().SetActive(false);
}

}  // namespace mirel
