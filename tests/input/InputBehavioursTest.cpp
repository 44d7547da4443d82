// The input behaviours by name from a layout, with the settings a layout may give them.

#include "input/InputBehaviours.h"

#include <gtest/gtest.h>

#include "input/MirelRaycaster.h"
#include "input/PhonePointerEvents.h"
#include "input/SlideHandleHelper.h"
#include "input/TouchCtrl.h"
#include "input/UI_LongPressButton.h"
#include "input/UI_TouchPad.h"
#include "platform/scene/LayoutLoader.h"

namespace mirel {
namespace {

TEST(InputBehaviours, ALayoutNamesThemAndSetsTheirSettings) {
  // Must run before loading, since the layout refers to the behaviours only by their type names.
  RegisterInputBehaviours();
  Scene scene;
  // References are paths from the layout's root, with a component type after a colon where a
  // component is meant: "Pad/Marker" is a node, "Pad:UI_TouchPad" a component on one. Pad refers
  // to Lock, which stands later in the text, so a reference has to work before its target has been
  // read.
  auto result = LoadLayoutFromString(R"({"root": {"name": "Phone", "children": [
      {"name": "Touch", "components": [{"type": "TouchCtrl", "xDistance": 120, "yDistance": 200,
                                         "durationThreshold": 0.8}]},
      {"name": "Events", "components": [{"type": "PhonePointerEvents"}]},
      {"name": "Pad", "components": [{"type": "UI_TouchPad", "touchPoint": "Pad/Marker",
                                       "lockScreenPanel": "Lock"}],
       "children": [{"name": "Marker"}]},
      {"name": "Lock", "children": [
        {"name": "Unlock", "components": [{"type": "UI_LongPressButton", "ActiveTime": 1.5,
                                            "m_FilledImage": "Lock/Unlock/Fill:Image",
                                            "m_GifAnimation": "Lock/Unlock/Gif"}],
         "children": [{"name": "Fill", "components": [{"type": "Image"}]}, {"name": "Gif"}]}]},
      {"name": "Bar", "children": [{"name": "Handle", "components": [{"type": "SlideHandleHelper", "mPanel": "Bar"}]}]},
      {"name": "Ray", "components": [{"type": "MirelRaycaster", "IsLockScreen": false, "LongPressTime": 0.7,
                                       "M_TouchPad": "Pad:UI_TouchPad"}]}
    ]}})",
                                     "input.json", &scene.Root(Canvas::Phone));
  // Stops the test here on a failed load and prints the loader's error, because all that follows
  // goes through result.root.
  ASSERT_TRUE(result) << result.error.Text();
  Node* root = result.root;
  auto* touch = root->FindChild("Touch")->GetComponent<TouchCtrl>();
  ASSERT_NE(touch, nullptr);
  EXPECT_FLOAT_EQ(touch->xDistance, 120);
  EXPECT_FLOAT_EQ(touch->yDistance, 200);
  EXPECT_FLOAT_EQ(touch->durationThreshold, 0.8f);
  EXPECT_NE(root->FindChild("Events")->GetComponent<PhonePointerEvents>(), nullptr);
  auto* pad = root->FindChild("Pad")->GetComponent<UI_TouchPad>();
  EXPECT_EQ(pad->touchPoint.Get(), root->FindChild("Pad/Marker"));
  EXPECT_EQ(pad->lockScreenPanel.Get(), root->FindChild("Lock"));
  auto* button = root->FindChild("Lock/Unlock")->GetComponent<UI_LongPressButton>();
  EXPECT_FLOAT_EQ(button->ActiveTime, 1.5f);
  // Get turns the reference into the component itself, so comparing pointers proves that the path
  // led to this very Image and not just to one like it.
  EXPECT_EQ(button->m_FilledImage.Get(), root->FindChild("Lock/Unlock/Fill")->GetComponent<Image>());
  EXPECT_EQ(button->m_GifAnimation.Get(), root->FindChild("Lock/Unlock/Gif"));
  EXPECT_EQ(root->FindChild("Bar/Handle")->GetComponent<SlideHandleHelper>()->mPanel.Get(), root->FindChild("Bar"));
  auto* ray = root->FindChild("Ray")->GetComponent<MirelRaycaster>();
  EXPECT_FALSE(ray->IsLockScreen);
  // IsLockScreen is false in the layout, so isRayModel, its negation, is true. This holds only if
  // the loader applies the settings before Awake runs.
  EXPECT_TRUE(ray->isRayModel) << "set on Awake from the layout's starting mode";
  EXPECT_FLOAT_EQ(ray->LongPressTime, 0.7f);
  EXPECT_EQ(ray->M_TouchPad.Get(), pad);
}

}  // namespace
}  // namespace mirel
