// The lyric wheel's layout with its stand-in song clock: loaded by name, the line in the front
// bubble is the one due at the clock shown (the demo lyrics name the second of each line).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ktv/GeciRotate.h"
#include "ktv/KtvBehaviours.h"
#include "ktv/UI_LyricClock.h"
#include "platform/engine/Engine.h"
#include "ktv/QipaoItem.h"
#include "platform/scene/Image.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

TEST(LyricWheelLayout, TheLineShownIsTheOneDueAtTheClockShown) {
  RegisterKtvBehaviours();
  Engine engine;
  LayoutResult layout =
      LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", "ktv/lyric_wheel", &engine.GetScene().Root(Canvas::Glasses));
  ASSERT_TRUE(layout) << layout.error.Text();
  auto* wheel = layout.root->FindChild("Wheel")->GetComponent<GeciRotate>();
  auto* clock = layout.root->FindChild("Clock")->GetComponent<Text>();
  ASSERT_NE(wheel, nullptr);
  int frames = 0;
  for (int second = 1; second <= 7; ++second) {
    // A third into the second, at 60 frames a second.
    for (; frames < second * 60 + 20; ++frames) engine.Step(1.0f / 60);
    SCOPED_TRACE(clock->text);
    const QipaoItem* sung = (second % 2 == 0 ? wheel->curText : wheel->nexText).Get();
    ASSERT_NE(sung, nullptr);
    EXPECT_EQ(clock->text, "00:0" + std::to_string(second));
    EXPECT_TRUE(sung->Line().starts_with("第" + std::to_string(second) + "秒")) << sung->Line();
  }
}

// The lyrics are read while singing, over any picture: every layout with the wheel shows its lines
// large, on a dark solid backing, its other texts readable, and nothing of the wheel itself (it
// only turns; drawn, it was a hairline across the screen).
TEST(LyricWheelLayout, EveryLyricLayoutShowsLargeLinesOnASolidBackingAndNoLineOfTheWheel) {
  RegisterKtvBehaviours();
  for (const char* name : {"ktv/lyric_wheel", "ktv/lyric_video", "ktv/ktv_player"}) {
    SCOPED_TRACE(name);
    Engine engine;
    LayoutResult layout = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", name, &engine.GetScene().Root(Canvas::Glasses));
    ASSERT_TRUE(layout) << layout.error.Text();
    const auto wheels = layout.root->GetComponentsInChildren<GeciRotate>(Inactive::Include);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0]->GetNode().GetComponent<Image>(), nullptr);
    const auto bubbles = layout.root->GetComponentsInChildren<QipaoItem>(Inactive::Include);
    ASSERT_EQ(bubbles.size(), 2u);
    for (const QipaoItem* bubble : bubbles) {
      SCOPED_TRACE(bubble->GetNode().Name());
      ASSERT_NE(bubble->m_tex.Get(), nullptr);
      EXPECT_GE(bubble->m_tex->fontSize, 56.0f);
      // The text fits its bubble: one line of that size, inside the central part of the display.
      EXPECT_GE(bubble->GetNode().sizeDelta.y, bubble->m_tex->fontSize * 1.5f);
      EXPECT_LE(bubble->GetNode().sizeDelta.x, 1920 * 0.8f);
      const Image* backing = bubble->GetNode().GetComponent<Image>();
      ASSERT_NE(backing, nullptr);
      EXPECT_GE(backing->color.a, 0.9f);
      EXPECT_LT(std::max({backing->color.r, backing->color.g, backing->color.b}), 0.2f);
      ASSERT_NE(bubble->mask.Get(), nullptr);
      EXPECT_GE(bubble->mask->GetNode().sizeDelta.y, 8.0f);  // the remaining-time bar is no hairline
    }
    Node* stage = wheels[0]->GetNode().Parent();
    for (const Text* text : stage->GetComponentsInChildren<Text>(Inactive::Include)) {
      SCOPED_TRACE(text->GetNode().Name());
      EXPECT_GE(text->fontSize, 28.0f);
    }
  }
}

}  // namespace
}  // namespace mirel
