/*
 * Fills a row's tiles by position and hides those whose topic is absent or null.
 */
#include "film/UI_SpecialAreaLine.h"

namespace mirel {

void UI_SpecialAreaLine::Init(const BaseAssetList& assets) {
  for (size_t k = 0; k < M_Btns.size(); ++k) {
    SubItemButton* tile = M_Btns[k].Get();
    if (!tile) continue;
    const bool shown = k < assets.size() && assets[k];
    if (shown) tile->Init(assets[k], M_Type);
    // Runs for filled tiles too, so one hidden by an earlier, shorter list comes back.
    tile->GetNode().SetActive(shown);
  }
}

}  // namespace mirel
