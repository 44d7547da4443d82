#include "ktv/KtvBehaviours.h"

#include "ktv/GeciCtrl.h"
#include "ktv/GeciRotate.h"
#include "ktv/QipaoItem.h"
#include "ktv/UI_LyricClock.h"
#include "ktv/UI_LyricVideo.h"
#include "ktv/UI_SingTex.h"

namespace mirel {

void RegisterKtvBehaviours() {
  BehaviourRegistry::Register<QipaoItem>();
  BehaviourRegistry::Register<GeciRotate>();
  BehaviourRegistry::Register<UI_SingTex>();
  BehaviourRegistry::Register<GeciCtrl>();
  BehaviourRegistry::Register<UI_LyricClock>();
  BehaviourRegistry::Register<UI_LyricVideo>();
}

}  // namespace mirel
