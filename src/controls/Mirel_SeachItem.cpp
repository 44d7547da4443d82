/*
 * Fills the two labels of a search result and adds the click listener that opens its record.
 * Either label may be absent, and the listener is added all the same.
 */
#include "controls/Mirel_SeachItem.h"

#include "core/CallBackMgr.h"
#include "platform/log/Log.h"

namespace mirel {

std::string Mirel_SeachItem::FirstCategory(const std::string& categoryName) {
  // Without a comma find gives npos, which substr takes as the whole text; "a,b" gives "a".
  return categoryName.substr(0, categoryName.find(','));
}

void Mirel_SeachItem::Init(BaseAssetPtr asset) {
  if (!asset) {
    Log::Error("Mirel_SeachItem {}: Init without a record; the item is left as it was", GetNode().Name());
    return;
  }
  if (Text* name = tex_1.Get()) name->text = asset->name;
  if (Text* category = tex_2.Get()) category->text = FirstCategory(asset->categoryName);
  // The lambda captures the asset pointer itself, so it reads no member of the item at click time.
  OnClickEvent.Add(this, [asset](Vec2) {
    CallBackMgr::Invoke(CallBackMgr::ShowAssetContentPanel, "ShowAssetContentPanel", asset);
  });
}

}  // namespace mirel
