/*
 * Loads the shell's and the home page's layouts, finds the panel component on each root and stores
 * it in the panel stack's fields. Both entry points register the behaviours first, because a
 * layout names its classes, and both go through LoadPart, which turns a failure into a null part.
 */
#include "shell/ShellLayouts.h"

#include "platform/image/NamedPictures.h"
#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"
#include "shell/ShellBehaviours.h"
#include "shell/UIManager.h"
#include "shell/UI_LoopIcon.h"
#include "shell/UI_MainPanel.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

namespace {

// Returns the T on the layout's root node, or null when the layout did not load or its root has no
// such component.
template <typename T>
T* LoadPart(const std::filesystem::path& dir, const char* name, Node* parent, const LayoutOptions& options = {}) {
  LayoutResult layout = LoadLayoutAsset(dir, name, parent, options);
  if (!layout) return nullptr;
  T* part = layout.root->GetComponent<T>();
  if (!part) {
    Log::Error("shell layout {} has no {} on its root", name, T::StaticClassName());
    // Takes the whole loaded tree away again, so no unusable nodes stay under the parent; the null
    // part is still returned below.
    layout.root->Destroy();
  }
  return part;
}

}  // namespace

ShellParts LoadShellLayouts(const std::filesystem::path& layoutsDir, Node* parent, UIManager* manager) {
  RegisterShellBehaviours();
  ShellParts parts;
  if (!parent) {
    Log::Error("shell layouts: no parent node to load them under");
    return parts;
  }
  parts.loginPrompt = LoadPart<UI_BasePanel>(layoutsDir, "shell/login_prompt", parent);
  parts.returnMenu = LoadPart<UI_ReturnPanel>(layoutsDir, "shell/return_menu", parent);
  if (manager) {
    // Only a part that loaded is stored, so a failure leaves the manager's earlier value in place.
    if (parts.loginPrompt) manager->tipLoginPanel = parts.loginPrompt;
    if (parts.returnMenu) manager->M_ReturnPanel = parts.returnMenu;
  }
  return parts;
}

UI_MainPanel* LoadHomeLayout(const std::filesystem::path& layoutsDir, Node* parent, UIManager* manager,
                             NamedPictures* pictures) {
  // The home page's behaviours, for layouts loaded before anything else named them.
  RegisterShellBehaviours();
  if (!parent) {
    Log::Error("home layout: no parent node to load it under");
    return nullptr;
  }
  NamedPictures assets({MIREL_ASSETS_DIR});
  NamedPictures* names = pictures ? pictures : &assets;
  LayoutOptions options;
  // `names` may point at the local `assets`, so this function must not be used after
  // LoadHomeLayout returns.
  options.pictures = [names](const std::string& name) { return names->Find(name); };
  UI_MainPanel* home = LoadPart<UI_MainPanel>(layoutsDir, "home/main_panel", parent, options);
  if (home) {
    home->GetNode().SetActive(false);
    if (manager) manager->mainPanel = home;
  }
  return home;
}

}  // namespace mirel
