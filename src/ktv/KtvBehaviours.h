#pragma once
// Registers the karaoke behaviours (the lyric wheel, its bubbles, the line display) with the
// behaviour registry, so that layouts can name them. Call once before loading such layouts.

namespace mirel {

void RegisterKtvBehaviours();

}  // namespace mirel
