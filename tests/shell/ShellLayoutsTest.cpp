// The shell's own layouts load with every reference in place and keep to the glasses' text sizes.
#include <gtest/gtest.h>

#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "shell/ShellBehaviours.h"
#include "shell/ShellLayouts.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {
namespace {

TEST(ShellLayouts, LoadHiddenWithReadableTexts) {
  RegisterShellBehaviours();
  for (const char* name : {"shell/return_menu", "shell/login_prompt"}) {
    // A new scene for each layout, so neither can lean on nodes the other one left.
    Scene scene;
    LayoutResult layout = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", name, &scene.Root(Canvas::Glasses));
    ASSERT_TRUE(layout.ok) << name << ": " << layout.error.message;
    EXPECT_FALSE(layout.root->ActiveSelf()) << name << " starts hidden";
    EXPECT_NE(layout.root->GetComponent<UI_BasePanel>(), nullptr) << name;
    // The root is hidden, so inactive nodes must be included or the texts below it would be
    // missed.
    auto texts = layout.root->GetComponentsInChildren<Text>(Inactive::Include);
    EXPECT_FALSE(texts.empty()) << name;
    // The path in the message names the text that is too small, since one layout can hold several.
    for (Text* t : texts) EXPECT_GE(t->fontSize, 28) << name << ": " << t->GetNode().Path();
  }
}

TEST(ShellLayouts, TheReturnMenuNamesAllItsParts) {
  Scene scene;
  LayoutResult layout = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", "shell/return_menu", &scene.Root(Canvas::Glasses));
  ASSERT_TRUE(layout.ok);
  auto* menu = layout.root->GetComponent<UI_ReturnPanel>();
  ASSERT_NE(menu, nullptr);
  // Checked through pointers to the fields, and with EXPECT, so one run reports every unset
  // reference instead of stopping at the first.
  for (const NodeRef* ref : {&menu->cancel_A, &menu->return_A, &menu->home_A, &menu->HomeRoot, &menu->ReturnRoot})
    EXPECT_TRUE(*ref);
  // Must hold before the next lines read through it, hence ASSERT.
  ASSERT_TRUE(menu->RootMask);
  EXPECT_EQ(menu->RootMask->type, ImageType::Filled);
  EXPECT_EQ(menu->RootMask->fillMethod, FillMethod::Radial360);
  // Each button has to lie below its own root, so that hiding or showing the root takes the button
  // along.
  EXPECT_TRUE(menu->return_A->IsDescendantOf(*menu->ReturnRoot));
  EXPECT_TRUE(menu->home_A->IsDescendantOf(*menu->HomeRoot));
}

TEST(ShellLayouts, StartUpHandsBothOverlaysToTheStackAndTheyOpenOverThePages) {
  Scene scene;
  Node* ui = scene.CreateNode("UIRoot", &scene.Root(Canvas::Glasses));
  auto* manager = ui->AddComponent<UIManager>();
  ShellParts parts = LoadShellLayouts(MIREL_ASSETS_DIR "/layouts", ui, manager);
  // The parts convert to false when loading failed, and the lines below read through both of them.
  ASSERT_TRUE(parts);
  EXPECT_EQ(manager->tipLoginPanel.Get(), parts.loginPrompt);
  EXPECT_EQ(manager->M_ReturnPanel.Get(), static_cast<UI_BasePanel*>(parts.returnMenu));
  Node* page = Node::Create("LatePage", ui);  // a page added after the overlays
  manager->ShowLoginPanel();
  // Later siblings are drawn over earlier ones. The page was added last and so starts above the
  // overlays; opening the prompt has to move it past the page.
  EXPECT_GT(parts.loginPrompt->GetNode().GetSiblingIndex(), page->GetSiblingIndex());
  manager->ShowReturnPanel();
  // Stricter than the check before: the menu must be the very last child, and so also above the
  // prompt that was just raised.
  EXPECT_EQ(parts.returnMenu->GetNode().GetSiblingIndex(), ui->ChildCount() - 1);
}

TEST(ShellLayouts, AMissingLayoutsFolderLeavesThePartsEmpty) {
  Scene scene;
  Node* ui = scene.CreateNode("UIRoot", &scene.Root(Canvas::Glasses));
  // No stack is passed, so the failing load has to give up without needing one.
  ShellParts parts = LoadShellLayouts("/nonexistent/layouts", ui, nullptr);
  EXPECT_FALSE(parts);
  EXPECT_EQ(ui->ChildCount(), 0) << "nothing half-loaded stays on screen";
}

}  // namespace
}  // namespace mirel
