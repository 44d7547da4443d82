#pragma once
// Registers the playback behaviours (the movie screen, the video control panel and its widgets,
// the lock screen and the text input adapter) so that layouts can name them.

namespace mirel {

void RegisterPlaybackBehaviours();

}  // namespace mirel
