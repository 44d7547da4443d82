/*
 * Resets the static slots, which also releases whatever the stored callbacks had captured.
 */
#include "core/CallBackMgr.h"

namespace mirel {

void CallBackMgr::ClearAll() {
  ShowAssetContentPanel = nullptr;
  OnAssetTypeClick = nullptr;
  OnHotMovieActiveTypeClick = nullptr;
  OnFilmItemClick = nullptr;
  OnWebView = nullptr;
  RecodeReadHistory = nullptr;
  StartReadPanel = nullptr;
}

}  // namespace mirel
