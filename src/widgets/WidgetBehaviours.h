#pragma once

namespace mirel {

// Registers the common widgets (UI_ErrorPanel, UI_LoadPanel, UI_CountDownImage, GifHelper,
// GifCtrl, UI_Message) and the shell's classes, so layouts can name them.
void RegisterWidgetBehaviours();

}  // namespace mirel
