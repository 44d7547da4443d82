#pragma once
// Loads the shell's own layouts (the return menu and the login prompt, both hidden) under the
// glasses' UI root and hands them to the panel stack, so that start-up needs one call:
//
//   ShellParts parts = LoadShellLayouts(MIREL_ASSETS_DIR "/layouts", uiRoot, manager);
//   if (!parts) return;   // already logged
//
// Both overlays come to the front of their siblings whenever they open, so they draw over the
// pages.

#include <filesystem>

namespace mirel {

class Node;
class UIManager;
class UI_BasePanel;
class UI_ReturnPanel;

struct ShellParts {
  UI_ReturnPanel* returnMenu = nullptr;
  UI_BasePanel* loginPrompt = nullptr;
  explicit operator bool() const { return returnMenu && loginPrompt; }
};

// `manager` may be null (the parts are then only loaded). A layout that does not load is logged
// by the loader; the part stays null and the other is still loaded.
ShellParts LoadShellLayouts(const std::filesystem::path& layoutsDir, Node* parent, UIManager* manager);

}  // namespace mirel
