#include "shell/ShellLayouts.h"

#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"
#include "shell/ShellBehaviours.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {

namespace {

template <typename T>
T* LoadPart(const std::filesystem::path& dir, const char* name, Node* parent) {
  LayoutResult layout = LoadLayoutAsset(dir, name, parent);
  if (!layout) return nullptr;
  T* part = layout.root->GetComponent<T>();
  if (!part) {
    Log::Error("shell layout {} has no {} on its root", name, T::StaticClassName());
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
    if (parts.loginPrompt) manager->tipLoginPanel = parts.loginPrompt;
    if (parts.returnMenu) manager->M_ReturnPanel = parts.returnMenu;
  }
  return parts;
}

}  // namespace mirel
