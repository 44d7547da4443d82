// The lyric bubble's animation: its first frame when the line shows, played from the start of the
// wipe at the line's duration / 58 a frame; an empty line changes nothing.
#include <gtest/gtest.h>

#include "ktv/QipaoItem.h"
#include "platform/engine/Engine.h"
#include "platform/image/Picture.h"
#include "platform/scene/Node.h"
#include "widgets/GifHelper.h"

namespace mirel {
namespace {

TEST(QipaoItemGif, TheBubbleShowsItsFirstFrameAndPlaysOverTheLine) {
  GifHelper::FrameLoader = [](const std::string&) {
    FramePictures f;
    for (int i = 0; i < 58; ++i) f.push_back(Picture::Filled(2, 2, 0xFFFFFFFF, ""));
    return f;
  };
  Engine engine;
  Node* node = Node::Create("Bubble", &engine.GetScene().Root(Canvas::Glasses));
  node->SetActive(false);
  auto* text = Node::Create("Text", node)->AddComponent<Text>();
  auto* mask = Node::Create("Mask", node)->AddComponent<Image>();
  Node* anim = Node::Create("Gif", node);
  auto* frame = anim->AddComponent<Image>();
  auto* gif = anim->AddComponent<GifHelper>();
  gif->spritePath = "ui/gif/bubble";
  gif->AutoPlay = false;
  gif->loop = false;
  auto* bubble = node->AddComponent<QipaoItem>();
  bubble->m_tex = Ref<Text>(text);
  bubble->mask = Ref<Image>(mask);
  bubble->gif = Ref<GifHelper>(gif);
  node->SetActive(true);
  engine.Step(1.0f / 60);

  bubble->SetString("", 5.8f, 1.0f);
  EXPECT_TRUE(frame->spriteName.empty()) << "an empty line changes nothing";
  bubble->SetString("月亮代表我的心", 5.8f, 1.0f);
  EXPECT_EQ(frame->spriteName, "ui/gif/bubble#0");
  for (int i = 0; i < 54; ++i) engine.Step(1.0f / 60);  // 0.9 s: before the wipe
  EXPECT_FALSE(gif->Playing());
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);  // 1.4 s: 0.4 s into the wipe
  EXPECT_TRUE(gif->Playing());
  EXPECT_NEAR(gif->m_Interval, 0.1f, 1e-5f) << "5.8 s over 58 frames";
  EXPECT_GE(gif->index, 3);
  EXPECT_LE(gif->index, 5);
  GifHelper::FrameLoader = nullptr;
}

}  // namespace
}  // namespace mirel
