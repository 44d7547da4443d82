// The page base's focus rows: what a page's layout names (focusRows, focusStart, focusJumps,
// focusTitleRows) turned into a FocusLayout and handed to the page's focus manager.
//
//   {"type": "UI_HotMoviePanel", "focusRows": ["Body/Item_1/Content", "Body/content (1)"],
//    "focusTitleRows": 1}
//   ...
//   ApplyPageFocus(touch_Full.Get());   // after the tiles were made

#include "focus/Touch_Full.h"
#include "focus/TouchMove.h"
#include "platform/log/Log.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

FocusLayout UI_BasePanel::PageFocus() const { return FocusLayoutFrom(focusRows, focusStart.Get(), focusJumps); }

FocusLayout UI_BasePanel::PageFocus(int columnCount) const {
  return FocusLayoutFrom(focusRows, focusStart.Get(), focusJumps, focusTitleRows, columnCount);
}

bool UI_BasePanel::ApplyPageFocus(TouchMove* manager) const {
  if (!manager || !NamesFocus()) return false;
  manager->SetLayout(PageFocus());
  return true;
}

bool UI_BasePanel::ApplyPageFocus(Touch_Full* manager, bool fromTop) const {
  // The list manager takes rows only while it listens: shown in focus mode.
  if (!manager || !NamesFocus()) return false;
  return manager->Rebuild(PageFocus(manager->columnCount), fromTop);
}

void UI_BasePanel::BuildFocus(AssetType) {
  if (!NamesFocus()) return;
  for (TouchMove* touch : GetNode().GetComponentsInChildren<TouchMove>(Inactive::Exclude))
    if (ApplyPageFocus(touch)) return;
  for (Touch_Full* touch : GetNode().GetComponentsInChildren<Touch_Full>(Inactive::Exclude))
    if (ApplyPageFocus(touch)) return;
}

}  // namespace mirel
