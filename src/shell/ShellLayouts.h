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

class NamedPictures;
class UI_MainPanel;

struct ShellParts {
  UI_ReturnPanel* returnMenu = nullptr;
  UI_BasePanel* loginPrompt = nullptr;
  explicit operator bool() const { return returnMenu && loginPrompt; }
};

// `manager` may be null (the parts are then only loaded). A layout that does not load is logged
// by the loader; the part stays null and the other is still loaded.
ShellParts LoadShellLayouts(const std::filesystem::path& layoutsDir, Node* parent, UIManager* manager);

// Loads the home page ("home/main_panel", hidden until the home records arrive) under `parent`
// (the pages' parent) and makes it the stack's home panel (`manager` may be null). `pictures`
// resolves the layout's picture names; null: the pictures under assets/. Null when the layout
// does not load (logged by the loader).
//
//   UI_MainPanel* home = LoadHomeLayout(MIREL_ASSETS_DIR "/layouts", pages, manager, &pictures);
UI_MainPanel* LoadHomeLayout(const std::filesystem::path& layoutsDir, Node* parent, UIManager* manager,
                             NamedPictures* pictures = nullptr);

}  // namespace mirel
