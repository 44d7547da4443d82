// The lyric wheel's layout with its stand-in song clock: loaded by name, the line in the front
// bubble is the one due at the clock shown (the demo lyrics name the second of each line).
#include <gtest/gtest.h>

#include <string>

#include "ktv/GeciRotate.h"
#include "ktv/KtvBehaviours.h"
#include "ktv/UI_LyricClock.h"
#include "platform/engine/Engine.h"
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

}  // namespace
}  // namespace mirel
