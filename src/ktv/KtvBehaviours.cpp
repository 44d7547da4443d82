/*
 * Enters the karaoke page classes into the shared behaviour registry, one Register call per class,
 * in a plain list that runs straight through. Nothing is computed, returned or remembered here;
 * what is left afterwards sits in BehaviourRegistry. A further behaviour needs both its header
 * among the includes and its own line in the list.
 */
#include "ktv/KtvBehaviours.h"

#include "focus/SearchFocusMgr.h"
#include "focus/Touch_FullMgrKTVSearch.h"
#include "focus/Touch_FullMgrSearch.h"
#include "ktv/GeciCtrl.h"
#include "ktv/GeciRotate.h"
#include "ktv/QipaoItem.h"
#include "ktv/SingerItem.h"
#include "ktv/SongItem.h"
#include "ktv/UI_AssetListPanelKtv.h"
#include "ktv/UI_KtvPanel.h"
#include "ktv/UI_LyricClock.h"
#include "ktv/UI_LyricVideo.h"
#include "ktv/UI_SearchKTV.h"
#include "ktv/UI_Shipindg.h"
#include "ktv/UI_SingTex.h"
#include "ktv/UI_SingerContents.h"
#include "ktv/UI_VideoCtrlKtv.h"

namespace mirel {

// The class itself is the template argument, so its header has to be included above. The list has
// no conditions: a call registers the whole set or, if it is left out, none of it.
void RegisterKtvBehaviours() {
  BehaviourRegistry::Register<QipaoItem>();
  BehaviourRegistry::Register<GeciRotate>();
  BehaviourRegistry::Register<UI_SingTex>();
  BehaviourRegistry::Register<GeciCtrl>();
  BehaviourRegistry::Register<UI_LyricClock>();
  BehaviourRegistry::Register<UI_LyricVideo>();
  // The search focus managers live with the focus managers; the karaoke search page is their
  // first user, so they are registered with the karaoke pages.
  BehaviourRegistry::Register<Touch_FullMgrKTVSearch>();
  BehaviourRegistry::Register<Touch_FullMgrSearch>();
  BehaviourRegistry::Register<SongItem>();
  BehaviourRegistry::Register<SingerItem>();
  BehaviourRegistry::Register<UI_Shipindg>();
  BehaviourRegistry::Register<UI_SearchKTV>();
  BehaviourRegistry::Register<UI_SingerContents>();
  BehaviourRegistry::Register<UI_VideoCtrlKtv>();
  BehaviourRegistry::Register<UI_KtvPanel>();
  BehaviourRegistry::Register<UI_AssetListPanelKtv>();
}

}  // namespace mirel
