#pragma once
// The callback registry: one callback per slot, set once by the panel stack when the main stage
// starts (to its routing operations) and invoked by items deep in a list that hold no reference
// to the stack.
//
//   CallBackMgr::ShowAssetContentPanel = [&](std::shared_ptr<BaseAsset> a) { ui.ShowAssetContentPanel(a); };
//   CallBackMgr::Invoke(CallBackMgr::ShowAssetContentPanel, "ShowAssetContentPanel", asset);
//
// Records are shared values; they are declared by the content services.

#include <functional>
#include <memory>
#include <string>

#include "core/AssetType.h"
#include "platform/log/Log.h"

namespace mirel {

class BaseAsset;
class Data_Film;
class Data_Read;

class CallBackMgr {
 public:
  static inline std::function<void(std::shared_ptr<BaseAsset>)> ShowAssetContentPanel;
  // Content kind, target id.
  static inline std::function<void(AssetType, const std::string&)> OnAssetTypeClick;
  // List ordering, target id.
  static inline std::function<void(ActiveType, const std::string&)> OnHotMovieActiveTypeClick;
  // Film, episode index.
  static inline std::function<void(std::shared_ptr<Data_Film>, int)> OnFilmItemClick;
  static inline std::function<void(std::shared_ptr<Data_Film>)> OnWebView;
  // Fiction, chapter index.
  static inline std::function<void(std::shared_ptr<Data_Read>, int)> RecodeReadHistory;
  static inline std::function<void(std::shared_ptr<Data_Read>, int)> StartReadPanel;

  // Calls the slot; an empty slot is logged (naming it) instead of failing. False when empty.
  template <typename... Params, typename... Args>
  static bool Invoke(const std::function<void(Params...)>& slot, const char* name, Args&&... args) {
    if (!slot) {
      Log::Error("CallBackMgr: slot {} is not set; the call is dropped", name);
      return false;
    }
    slot(std::forward<Args>(args)...);
    return true;
  }

  // Empties every slot (a fresh start of the main stage; tests).
  static void ClearAll();
};

}  // namespace mirel
