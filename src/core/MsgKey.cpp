#include "core/MsgKey.h"

#include "platform/log/Log.h"

namespace mirel {

const EventKey<>* MsgKey::AssetsLoadKeyFor(AssetType type) {
  switch (type) {
    case AssetType::MOVIE: return &AssetsLoad_MOVIE;
    case AssetType::READ: return &AssetsLoad_Read;
    case AssetType::KTV: return &AssetsLoad_KTV;
    case AssetType::APP: return &AssetsLoad_App;
    case AssetType::HOT: return nullptr;
    default: break;
  }
  Log::Error("未处理资源类型>{}", AssetTypeName(type));
  return nullptr;
}

}  // namespace mirel
