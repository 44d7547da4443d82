#pragma once

namespace mirel {

// Registers the common widgets (UI_ErrorPanel, UI_LoadPanel, UI_CountDownImage, GifHelper,
// GifCtrl, UI_Message) and the shell's classes, so layouts can name them; also the scrollers
// UI_Verticalpanel and UI_VerMovePanel.
void RegisterWidgetBehaviours();

}  // namespace mirel
