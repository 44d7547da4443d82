/*
 * Enters the component types of the playback screens into the shared BehaviourRegistry, one
 * Register call for each type.
 */
#include "playback/PlaybackBehaviours.h"

#include "input/BasePointerHandler.h"
#include "playback/UI_LockScreenPanel.h"
#include "playback/UI_MinVideoPanel.h"
#include "playback/UI_MovieContentPanel.h"
#include "playback/UI_MovieEpisodeList.h"
#include "playback/UI_MoviePanel.h"
#include "playback/UI_MySlider.h"
#include "playback/UI_PlayProgressBarPanel.h"
#include "playback/UI_VideoCtrlButtons.h"
#include "playback/UI_VideoCtrlPanel.h"
#include "playback/UI_VideoTapArea.h"
#include "playback/WebViewClick.h"

namespace mirel {

// Call this before a layout that uses one of these types is loaded, because its name can be
// resolved only once it is registered.
void RegisterPlaybackBehaviours() {
  // The lock screen, the episode list and the movie panel look for this type on their nodes to
  // receive clicks.
  BehaviourRegistry::Register<BasePointerHandler>();
  BehaviourRegistry::Register<UI_VideoCtrlPanel>();
  BehaviourRegistry::Register<UI_MySlider>();
  BehaviourRegistry::Register<UI_VideoCtrlButtons>();
  BehaviourRegistry::Register<UI_PlayProgressBarPanel>();
  BehaviourRegistry::Register<UI_LockScreenPanel>();
  BehaviourRegistry::Register<UI_MovieEpisodeList>();
  BehaviourRegistry::Register<UI_MoviePanel>();
  BehaviourRegistry::Register<UI_MovieContentPanel>();
  BehaviourRegistry::Register<UI_MinVideoPanel>();
  BehaviourRegistry::Register<UI_VideoTapArea>();
  BehaviourRegistry::Register<WebViewClick>();
}

}  // namespace mirel
