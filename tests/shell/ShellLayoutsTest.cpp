// The shell's own layouts load with every reference in place and keep to the glasses' text sizes.
#include <gtest/gtest.h>

#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "shell/ShellBehaviours.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {
namespace {

TEST(ShellLayouts, LoadHiddenWithReadableTexts) {
  RegisterShellBehaviours();
  for (const char* name : {"shell/return_menu", "shell/login_prompt"}) {
    Scene scene;
    LayoutResult layout = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", name, &scene.Root(Canvas::Glasses));
    ASSERT_TRUE(layout.ok) << name << ": " << layout.error.message;
    EXPECT_FALSE(layout.root->ActiveSelf()) << name << " starts hidden";
    EXPECT_NE(layout.root->GetComponent<UI_BasePanel>(), nullptr) << name;
    auto texts = layout.root->GetComponentsInChildren<Text>(Inactive::Include);
    EXPECT_FALSE(texts.empty()) << name;
    for (Text* t : texts) EXPECT_GE(t->fontSize, 28) << name << ": " << t->GetNode().Path();
  }
}

TEST(ShellLayouts, TheReturnMenuNamesAllItsParts) {
  Scene scene;
  LayoutResult layout = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", "shell/return_menu", &scene.Root(Canvas::Glasses));
  ASSERT_TRUE(layout.ok);
  auto* menu = layout.root->GetComponent<UI_ReturnPanel>();
  ASSERT_NE(menu, nullptr);
  for (const NodeRef* ref : {&menu->cancel_A, &menu->return_A, &menu->home_A, &menu->HomeRoot, &menu->ReturnRoot})
    EXPECT_TRUE(*ref);
  ASSERT_TRUE(menu->RootMask);
  EXPECT_EQ(menu->RootMask->type, ImageType::Filled);
  EXPECT_EQ(menu->RootMask->fillMethod, FillMethod::Radial360);
  EXPECT_TRUE(menu->return_A->IsDescendantOf(*menu->ReturnRoot));
  EXPECT_TRUE(menu->home_A->IsDescendantOf(*menu->HomeRoot));
}

}  // namespace
}  // namespace mirel
