/*
 * Sends clip and volume to ControlHooks, ignoring a dropped call.
 */
#include "controls/FocusSound.h"

#include "controls/ControlHooks.h"

namespace mirel {

void FocusSound::Play() const { ControlHooks::Play(clip, volume); }

}  // namespace mirel
